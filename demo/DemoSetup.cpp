/*
 * Gathers the demo's start settings from the command line, falls back to the stored QSettings
 * values and then to folders under the platform's writable app data and config locations. It makes
 * sure the data folder exists and that the sample database is present. The result carries the
 * chosen database, the file to open and, when the sample could not be made, the reason.
 */
#include "DemoSetup.h"

#include <QCommandLineParser>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "SampleDatabase.h"

namespace dravel::demo {

QString DefaultDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/databases";
}

TDemoStart PrepareDemo(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription("SQL Dravel demo: design SELECT statements visually.");
  parser.addHelpOption();
  const QCommandLineOption dataDir("data-dir", "Lists the SQLite files of FOLDER.", "FOLDER");
  const QCommandLineOption connections("connections", "Reads PostgreSQL connections from FILE.",
                                       "FILE");
  const QCommandLineOption database("database", "Opens the database NAME at start.", "NAME");
  parser.addOptions({dataDir, connections, database});
  parser.addPositionalArgument("file", "Opens the SQL file FILE.", "[FILE]");
  // With the help option added, process() prints the help and ends the program for --help, and
  // does the same with an error for an unknown option.
  parser.process(arguments);

  QSettings settings;
  const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  const QString appConfig = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  TDemoStart start;
  // The command line wins over the settings, and the settings over the default: with --data-dir
  // given, a stored "dataFolder" is never read.
  start.Setup.DataFolder = parser.isSet(dataDir)
                               ? parser.value(dataDir)
                               : settings.value("dataFolder", DefaultDataFolder()).toString();
  start.Setup.ConnectionsFile =
      parser.isSet(connections)
          ? parser.value(connections)
          : settings.value("connectionsFile", appConfig + "/connections.ini").toString();
  // Both stay empty when not given.
  start.Database = parser.value(database);
  start.File = parser.positionalArguments().value(0);
  start.Setup.RecoveryFile = appData + "/recovery.sql";
  // mkpath also makes any missing parent folders, so the folder exists before the window lists it.
  QDir().mkpath(start.Setup.DataFolder);

  const QString sample = appData + "/sample.sqlite";
  start.Error = EnsureSampleDatabase(sample);
  // SamplePath is set only when EnsureSampleDatabase reported no error.
  if (start.Error.isEmpty()) start.Setup.SamplePath = sample;
  return start;
}

}  // namespace dravel::demo

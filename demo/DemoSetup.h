// Where the demo keeps its files, from the command line and the settings.
#pragma once

#include <QStringList>

#include "MainForm.h"

namespace dravel::demo {

struct TDemoStart {
  TDemoSetup Setup;
  QString Database;  // chosen at start when given
  QString File;      // an SQL file opened at start when given
  QString Error;     // why the command line or the sample database failed; empty when fine
};

// The data folder when neither the command line nor the settings name one.
QString DefaultDataFolder();

// Reads the options --data-dir DIR, --connections FILE and --database NAME (settings
// "dataFolder" and "connectionsFile" stand in for the first two) and an SQL file to open, and
// makes the sample database on first start. The recovery file lives beside the sample.
TDemoStart PrepareDemo(const QStringList& arguments);

}  // namespace dravel::demo

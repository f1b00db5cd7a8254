// Where the demo keeps its files, from the command line and the settings.
#pragma once

#include <QStringList>

#include "MainForm.h"

namespace dravel::demo {

struct TDemoStart {
  TDemoSetup Setup;
  QString Database;  // chosen at start when given
  QString Error;     // why the command line or the sample database failed; empty when fine
};

// The data folder when neither the command line nor the settings name one.
QString DefaultDataFolder();

// Reads the options --data-dir DIR, --connections FILE and --database NAME (settings
// "dataFolder" and "connectionsFile" stand in for the first two) and makes the sample
// database on first start.
TDemoStart PrepareDemo(const QStringList& arguments);

}  // namespace dravel::demo

// The main window's links from foreign keys, made when a table is added from the list.
#include <QComboBox>

#include "DVSQLDravel.h"
#include "ForeignKeyLinks.h"
#include "MainForm.h"

namespace dravel::demo {

void TfmMain::LinkByForeignKeys(const QString& tableName, const QString& alias) {
  std::vector<TDemoForeignKey> keys;
  try {
    keys = engine_->ForeignKeys(cbDatabase->currentText(), TableNamed(tableName));
  } catch (const TDemoEngineError& error) {
    // The table stays on the diagram; only the links are not made.
    ReportEngineError(error);
    return;
  }
  dravel::demo::LinkByForeignKeys(*Dravel, alias, keys);
}

}  // namespace dravel::demo

// The main window's links from foreign keys, made when a table is added from the list.
#include <QComboBox>

#include "DVFloatTable.h"
#include "DVSQLDravel.h"
#include "ForeignKeyLinks.h"
#include "MainForm.h"

namespace dravel::demo {

void TfmMain::LinkByForeignKeys(TDVTable* table) {
  std::vector<TDemoForeignKey> keys;
  try {
    keys = engine_->ForeignKeys(cbDatabase->currentText(), table->TableName);
  } catch (const TDemoEngineError& error) {
    // The table stays on the diagram; only the links are not made.
    ReportEngineError(error);
    return;
  }
  dravel::demo::LinkByForeignKeys(*Dravel->WorkArea(), *table, keys);
}

}  // namespace dravel::demo

// The table list's items and the filter box above it. A database may hold tens of thousands of
// tables: typing narrows the list at once, and Enter adds the only or first match.
#include <QComboBox>
#include <QLineEdit>

#include "MainForm.h"

namespace dravel::demo {

namespace {

// Where an item keeps its table's schema and name, which its text alone cannot tell apart.
constexpr int kSchemaRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

}  // namespace

QWidget* TfmMain::CreateTableFilter(QWidget* parent) {
  edTableFilter = new QLineEdit(parent);
  edTableFilter->setObjectName("edTableFilter");
  edTableFilter->setPlaceholderText("Filter tables");
  edTableFilter->setClearButtonEnabled(true);
  connect(edTableFilter, &QLineEdit::textChanged, this, &TfmMain::FilterTables);
  connect(edTableFilter, &QLineEdit::returnPressed, this, &TfmMain::AddFirstMatch);
  return edTableFilter;
}

QTreeWidgetItem* TfmMain::NewTableItem(const TDemoTable& table, const QIcon& icon) {
  auto* item = new QTreeWidgetItem(QStringList{table.Text()});
  item->setIcon(0, icon);
  item->setData(0, kSchemaRole, table.Schema);
  item->setData(0, kNameRole, table.Name);
  return item;
}

TDemoTable TfmMain::TableOfItem(const QTreeWidgetItem* item) {
  if (!item) return {};
  return {item->data(0, kSchemaRole).toString(), item->data(0, kNameRole).toString()};
}

TDemoTable TfmMain::TableNamed(const QString& name) const {
  // A table of another schema comes from the list under the text it shows there.
  const QList<QTreeWidgetItem*> listed = lvTables->findItems(name, Qt::MatchExactly);
  for (const QTreeWidgetItem* item : listed)
    if (item->text(0) == name) return TableOfItem(item);
  // One the list does not show: on a server the query names a table of another schema by the
  // schema, a point and its own name.
  const int point = name.indexOf('.');
  if (point > 0 && point + 1 < name.size() && engine_->IsServer(cbDatabase->currentText()))
    return {name.left(point), name.mid(point + 1)};
  return {QString(), name};
}

void TfmMain::FilterTables(const QString& text) {
  const QString wanted = text.trimmed();
  QTreeWidgetItem* current = lvTables->currentItem();
  QTreeWidgetItem* first = nullptr;
  lvTables->setUpdatesEnabled(false);
  for (int i = 0, n = lvTables->topLevelItemCount(); i < n; ++i) {
    QTreeWidgetItem* item = lvTables->topLevelItem(i);
    const bool shown = wanted.isEmpty() || item->text(0).contains(wanted, Qt::CaseInsensitive);
    if (item->isHidden() == shown) item->setHidden(!shown);
    if (shown && !first) first = item;
  }
  lvTables->setUpdatesEnabled(true);
  // The current item stays when it is still shown; else the first match takes its place, so
  // that what Enter adds is what the list marks.
  if (!wanted.isEmpty() && first && (!current || current->isHidden()))
    lvTables->setCurrentItem(first);
}

void TfmMain::AddFirstMatch() {
  QTreeWidgetItem* chosen = nullptr;
  for (int i = 0, n = lvTables->topLevelItemCount(); i < n && !chosen; ++i)
    if (!lvTables->topLevelItem(i)->isHidden()) chosen = lvTables->topLevelItem(i);
  if (!chosen) return;
  lvTables->setCurrentItem(chosen);
  chosen->setSelected(true);
  lvTablesDblClick();
}

}  // namespace dravel::demo

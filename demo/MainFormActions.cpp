// The main window's handlers: the designer's events, page changes, running statements, files.
#include <QApplication>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "AboutForm.h"
#include "DVGlyphs.h"
#include "DVOptionsForm.h"
#include "DVSQLDravel.h"
#include "DemoDialogs.h"
#include "DemoQuery.h"
#include "LayoutBlock.h"
#include "MainForm.h"
#include "SqlEditor.h"
#include "SqlTextMapping.h"
#include "TextFileDecoding.h"

namespace dravel::demo {

namespace {

// Shows the hourglass until the scope ends, errors included.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

bool IsPlainName(const QString& name) {
  if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == '_')) return false;
  for (QChar c : name)
    if (!(c.isLetterOrNumber() || c == '_')) return false;
  return true;
}

}  // namespace

void TfmMain::ShowError(const QString& message) {
  dialogs_->ShowError(this, windowTitle(), message);
}

void TfmMain::CreateDesigner() {
  auto* layout = new QVBoxLayout(tsBuilder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  laNotRead = new QLabel(tsBuilder);
  laNotRead->setObjectName("laNotRead");
  laNotRead->setWordWrap(true);
  laNotRead->setTextFormat(Qt::PlainText);
  laNotRead->setContentsMargins(6, 4, 6, 4);
  laNotRead->setVisible(false);
  layout->addWidget(laNotRead);
  Dravel = new TSQLDravel(tsBuilder);
  Dravel->setObjectName("Dravel");
  Dravel->SetDialogs(std::make_unique<TForwardDialogs>(dialogs_.get()));
  layout->addWidget(Dravel);

  Dravel->OnDragOver = [this](QDragMoveEvent* event, QPoint) {
    const QObject* source = event->source();
    return event->mimeData()->hasFormat(TTableListView::MimeType()) &&
           (!source || source == lvTables || source == lvTables->viewport());
  };
  Dravel->OnDragDrop = [this](QDropEvent* event, QPoint point) {
    if (!event->mimeData()->hasFormat(TTableListView::MimeType())) return;
    AddSelectedTable(point);
  };
  Dravel->OnGetTableFields = [this](TCustomDravel*, const QString& name, TDVFieldList& fields) {
    // What a refused statement left in the model is dropped after the read; its tables are not
    // worth a probe, nor a second message when one of them does not exist.
    if (readingPage_ && !parseError_.isEmpty()) return false;
    return GetTableFields(TableNamed(name), fields);
  };
  Dravel->SetOnParserError([this](TDVSelectParser* sender, const std::string& message,
                                  const std::string& token, int, int) {
    ParserError(sender, QString::fromStdString(message), QString::fromStdString(token));
  });
}

QString TfmMain::QuoteTableName(const QString& name) const {
  const QChar quote = QChar::fromLatin1(Dravel->Parser().Scanner()->IdentQuoteChar());
  QString inner = name;
  inner.replace(quote, QString(2, quote));
  return quote + inner + quote;
}

QString TfmMain::FieldProbeOf(const QString& tableName) const {
  return FieldProbeOf(TDemoTable{QString(), tableName});
}

QString TfmMain::FieldProbeOf(const TDemoTable& table) const {
  const QString schema = table.Schema.isEmpty() ? QString() : QuoteTableName(table.Schema) + '.';
  return QString("SELECT * FROM %1%2 WHERE 0 = 1").arg(schema, QuoteTableName(table.Name));
}

bool TfmMain::GetTableFields(const TDemoTable& table, TDVFieldList& fields) {
  // A statement that failed to parse may leave a table without a name in the model.
  if (table.Name.isEmpty()) return false;
  TWaitCursor wait;
  fieldQuery_->Close();
  fieldQuery_->DatabaseName = cbDatabase->currentText();
  fieldQuery_->SQL = FieldProbeOf(table);
  try {
    try {
      fieldQuery_->Open();
    } catch (const TDemoEngineError& error) {
      // A server folds a name written without quotes to lower case; so does the probe then.
      if (error.Cancelled() || !engine_->IsServer(fieldQuery_->DatabaseName) ||
          !table.Schema.isEmpty() || !IsPlainName(table.Name))
        throw;
      fieldQuery_->SQL = FieldProbeOf(table.Name.toLower());
      fieldQuery_->Open();
    }
  } catch (const TDemoEngineError& error) {
    ReportEngineError(error);
    return false;
  }
  fields = fieldQuery_->FieldDefs();
  return true;
}

void TfmMain::AddSelectedTable(QPoint at) {
  QTreeWidgetItem* item = lvTables->currentItem();
  if (!item || !item->isSelected() || item->isHidden()) return;
  TDVFieldList fields;
  const TDemoTable listed = TableOfItem(item);
  if (!GetTableFields(listed, fields)) return;
  fieldQuery_->Close();
  // The table, its place and the links its keys make are one step of the designer's history.
  const std::optional<QPoint> place =
      at.x() != 0 && at.y() != 0 ? std::optional<QPoint>(at) : std::nullopt;
  const QString name = item->text(0);
  // A table of another schema is known by its own name in the query, FROM sales.orders.
  Dravel->AddTable(
      name, fields, place,
      [&](const QString& alias) {
        if (foreignKeyLinks_) LinkByForeignKeys(name, alias);
      },
      listed.Schema);
  NoteDesignerChange();
}

void TfmMain::lvTablesDblClick() {
  AddSelectedTable(QPoint(0, 0));
}

void TfmMain::ChooseDatabase(const QString& name) {
  const int index = cbDatabase->findText(name);
  if (!CanChooseDatabase(index)) return;
  cbDatabase->setCurrentIndex(index);
  cbDatabaseChange();
}

void TfmMain::cbDatabaseChange() {
  if (!SettleChanges()) {
    // The combo box has already moved; it goes back to the database in use.
    cbDatabase->setCurrentIndex(cbDatabase->findText(query_->DatabaseName));
    return;
  }
  query_->Close();
  query_->DatabaseName = cbDatabase->currentText();
  // The designer reads and writes names as the chosen engine means them.
  Dravel->setDialect(engine_->IsServer(query_->DatabaseName) ? dvdPostgreSQL : dvdSQLite);
  // A database whose file went while it was in use leaves the list once it is left.
  RefreshDatabaseList();
  RefreshTableList();
  ClearQuery();
  KeepSettings();
}

void TfmMain::RefreshTableList() {
  std::vector<TDemoTable> tables;
  if (!cbDatabase->currentText().isEmpty()) {
    try {
      tables = engine_->Tables(cbDatabase->currentText(), miShowSystem->isChecked());
    } catch (const TDemoEngineError& error) {
      ReportEngineError(error);
    }
  }
  lvTables->setUpdatesEnabled(false);
  lvTables->clear();
  const QIcon icon = TDVGlyphs::Icon(dvgTable);
  // Added in one step: one by one, a database of many tables would take the view's work for
  // each of them.
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(tables.size()));
  for (const TDemoTable& table : tables) items << NewTableItem(table, icon);
  lvTables->addTopLevelItems(items);
  lvTables->setUpdatesEnabled(true);
  FilterTables(edTableFilter->text());
}

void TfmMain::miShowSystemClick() {
  RefreshTableList();
  KeepSettings();
}

void TfmMain::miQuoteIdentsClick() {
  KeepingChangeState([this] { Dravel->setQuoteIdentifiers(miQuoteIdents->isChecked()); });
  KeepSettings();
}

void TfmMain::miDVOptionsClick() {
  bool accepted = false;
  KeepingChangeState([this, &accepted] {
    accepted = ShowDravelOptions(Dravel, dialogs_.get(), &foreignKeyLinks_);
  });
  if (accepted) KeepSettings();
}

void TfmMain::miAboutClick() {
  ShowAboutBox(this, dialogs_.get());
}

void TfmMain::ShowResultTab(bool show) {
  Pages->setTabVisible(Pages->indexOf(tsResult), show);
}

void TfmMain::tbClearClick() {
  if (SettleChanges()) ClearQuery();
}

void TfmMain::ClearQuery() {
  Dravel->SetSQL(QString());
  Dravel->StartNewHistory();
  mmSQL->setPlainText(QString());
  mmSQL->setModified(false);
  parseError_.clear();
  SetDesignerHoldsText(true);
  query_->Close();
  ShowResultTab(false);
  MarkUnchanged();
  NoteChangeForRecovery();
}

bool TfmMain::LoadFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(QString("Cannot read %1: %2").arg(fileName, file.errorString()));
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    ShowError(QString("Cannot read %1: %2").arg(fileName, file.errorString()));
    return false;
  }
  const TDecodedText decoded = DecodeTextFile(bytes);
  if (decoded.Encoding == TDecodedText::NotText) {
    ShowError(QString("%1 is not a text file.").arg(fileName));
    return false;
  }
  // The layout block is the designer's, not the page's: the page shows the statement alone.
  const TLayoutSplit split = SplitLayoutBlock(decoded.Text);
  mmSQL->setPlainText(EditorTextOf(split.Statement));
  // Whatever page is showing, the file's query is the designer's too, or the Builder page says
  // why it is not; no message box, since the user asked for a file, not for the designer.
  ReadSqlPage(false, split.Layout);
  Dravel->StartNewHistory();
  FileUsed(fileName);
  NoteChangeForRecovery();
  if (decoded.Encoding == TDecodedText::Latin1)
    statusBar()->showMessage(
        QString("%1 is not UTF-8: it was read as Latin-1, and is saved as UTF-8.").arg(fileName));
  return true;
}

bool TfmMain::WriteFile(const QString& fileName, const TAtomicFile::TProducer& produce) {
  QString reason;
  if (TAtomicFile::Write(fileName, produce, &reason, writeCall_)) return true;
  ShowError(QString("Cannot save %1: %2").arg(fileName, reason));
  return false;
}

void TfmMain::ShowNotice(const QString& message) {
  statusBar()->showMessage(message, kNoticeMs);
}

bool TfmMain::SaveFile(const QString& fileName) {
  // The file keeps the diagram's layout after the statement when the designer holds the page's
  // statement; a page changed since the designer last read or wrote it, or one the designer
  // could not read, is saved as it stands, with the block it came with, if any.
  QString text = mmSQL->toPlainText();
  const QString statement = SplitLayoutBlock(text).Statement;
  if (DesignerHasQuery() && statement == designerPageText_ && !Dravel->DiagramIsEmpty())
    text = JoinLayoutBlock(statement, Dravel->LayoutJson());
  if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
  const QByteArray bytes = text.toUtf8();
  if (!WriteFile(fileName, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }))
    return false;
  FileUsed(fileName);
  return true;
}

void TfmMain::tbLoadClick() {
  if (!SettleChanges()) return;
  const QString name = dialogs_->OpenFileName(this, "Open SQL File", FileFilter(), "sql");
  if (!name.isEmpty()) LoadFile(name);
}

void TfmMain::tbSaveClick() {
  SaveQueryAs();
}

bool TfmMain::SaveQueryAs() {
  // On the Builder page the SQL page holds the text of the last visit; what is saved is the
  // query as it stands: the designer's, unless it could not read the page's statement and has
  // not been changed since.
  if (Pages->currentWidget() == tsBuilder) PagesChanging(tsBuilder);
  const QString name = dialogs_->SaveFileName(this, "Save As", FileFilter(), "sql");
  return !name.isEmpty() && SaveFile(name);
}

void TfmMain::miSaveClick() {
  SaveQuery();
}

bool TfmMain::SaveQuery() {
  if (fileName_.isEmpty()) return SaveQueryAs();
  if (Pages->currentWidget() == tsBuilder) PagesChanging(tsBuilder);
  return SaveFile(fileName_);
}

}  // namespace dravel::demo

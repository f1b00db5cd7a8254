// The main window's exports: the result rows to a CSV file, selected cells to the clipboard,
// the diagram to a PNG image.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QTableView>

#include "DVSQLDravel.h"
#include "DemoDialogs.h"
#include "DemoQuery.h"
#include "MainForm.h"
#include "ResultModel.h"
#include "TableText.h"

namespace dravel::demo {

namespace {

// Background around the diagram's tables and links in the exported picture.
constexpr int kImageMargin = 8;

}  // namespace

void TfmMain::CreateExportActions() {
  miExportCsv = new QAction("E&xport to CSV...", this);
  miExportCsv->setEnabled(false);
  connect(miExportCsv, &QAction::triggered, this, &TfmMain::miExportCsvClick);
  connect(query_, &TDemoQuery::ActiveChanged, miExportCsv, &QAction::setEnabled);
  miExportImage = new QAction("Export &Diagram as Image...", this);
  connect(miExportImage, &QAction::triggered, this, &TfmMain::miExportImageClick);
  // On the grid only: elsewhere Ctrl+C stays the copy of the focused editor.
  miCopy = new QAction("&Copy", this);
  miCopy->setShortcut(QKeySequence::Copy);
  miCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(miCopy, &QAction::triggered, this, &TfmMain::miCopyClick);
}

void TfmMain::miExportCsvClick() {
  if (!query_->Active()) return;
  const QString name =
      dialogs_->SaveFileName(this, "Export to CSV", "CSV Files (*.csv);;All Files (*.*)", "csv");
  if (!name.isEmpty()) ExportCsv(name);
}

bool TfmMain::ReadWholeResult() {
  TResultModel* result = query_->Model();
  bool replaced = false;
  if (query_->Running() || result->More()) {
    QEventLoop loop;
    connect(query_, &TDemoQuery::RunChanged, &loop, [this, &loop] {
      if (!query_->Running()) loop.quit();
    });
    connect(query_, &TDemoQuery::RunStarted, &loop, [&replaced, &loop] {
      replaced = true;
      loop.quit();
    });
    result->FetchAll();
    if (query_->Running()) loop.exec();
  }
  return !replaced && query_->Active() && !result->More() &&
         (query_->RunState() == TDemoQuery::rsDone || query_->RunState() == TDemoQuery::rsIdle);
}

bool TfmMain::ExportCsv(const QString& fileName) {
  // A file with some of the rows would pass for the whole result: the rest is read first, and
  // nothing is written when that does not come about.
  if (!ReadWholeResult()) {
    ShowError(QString("Cannot save %1: not every row of the result was read. Run the statement "
                      "again and export it when it has finished.")
                  .arg(fileName));
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written =
      WriteFile(fileName, [this](QIODevice& file) { return WriteCsv(*DBGrid->model(), file); });
  QApplication::restoreOverrideCursor();
  return written;
}

void TfmMain::miCopyClick() {
  const QModelIndexList cells = DBGrid->selectionModel()->selectedIndexes();
  if (cells.isEmpty()) return;
  QApplication::clipboard()->setText(TabSeparatedText(*DBGrid->model(), cells));
}

void TfmMain::miExportImageClick() {
  if (Dravel->DiagramIsEmpty()) {
    ShowError("The diagram holds no tables.");
    return;
  }
  const QString name =
      dialogs_->SaveFileName(this, "Export Diagram as Image", "PNG Images (*.png)", "png");
  if (!name.isEmpty()) ExportDiagramImage(name);
}

bool TfmMain::ExportDiagramImage(const QString& fileName) {
  const QImage image = Dravel->DiagramImage(kImageMargin);
  if (image.isNull()) {
    ShowError("The diagram holds no tables.");
    return false;
  }
  return WriteFile(fileName, [&image](QIODevice& file) { return image.save(&file, "PNG"); });
}

}  // namespace dravel::demo

// The main window while a statement runs: it runs on the query's worker thread, the Result page
// opens when the first rows are on their way, the status bar counts rows and time, and Esc or
// the Cancel button stops it.
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "DemoQuery.h"
#include "MainForm.h"
#include "ResultModel.h"

namespace dravel::demo {

namespace {

QString RowsText(int rows) {
  return rows == 1 ? QString("1 row") : QString("%1 rows").arg(QLocale().toString(rows));
}

QString SecondsText(qint64 ms) {
  return QString("%1 s").arg(QLocale().toString(ms / 1000.0, 'f', ms < 10000 ? 2 : 1));
}

QString RunStatusText(TDemoQuery::TRunState state, int rows, qint64 ms) {
  switch (state) {
    case TDemoQuery::rsRunning:
      return QString("Running: %1, %2").arg(RowsText(rows), SecondsText(ms));
    case TDemoQuery::rsMoreOnDemand:
      return QString("%1 so far, more as you scroll (%2)").arg(RowsText(rows), SecondsText(ms));
    case TDemoQuery::rsDone:
      return QString("%1 in %2").arg(RowsText(rows), SecondsText(ms));
    case TDemoQuery::rsCancelled:
      return QString("Cancelled after %1: %2").arg(SecondsText(ms), RowsText(rows));
    case TDemoQuery::rsFailed:
      return QString("Failed after %1: %2").arg(SecondsText(ms), RowsText(rows));
    case TDemoQuery::rsIdle:
      break;
  }
  return QString();
}

}  // namespace

void TfmMain::CreateRunControls() {
  tbCancel = new QAction(style()->standardIcon(QStyle::SP_BrowserStop), "Ca&ncel", this);
  tbCancel->setShortcut(QKeySequence(Qt::Key_Escape));
  tbCancel->setEnabled(false);
  connect(tbCancel, &QAction::triggered, this, &TfmMain::tbCancelClick);

  laRunStatus = new QLabel(statusBar());
  laRunStatus->setObjectName("laRunStatus");
  statusBar()->addWidget(laRunStatus, 1);
  runTicker_ = new QTimer(this);
  runTicker_->setInterval(100);
  connect(runTicker_, &QTimer::timeout, this, &TfmMain::UpdateRunStatus);

  connect(query_, &TDemoQuery::RunChanged, this, &TfmMain::UpdateRunStatus);
  connect(query_, &TDemoQuery::RunStarted, this, &TfmMain::RunStarted);
  connect(query_, &TDemoQuery::RunFailed, this, &TfmMain::ShowError);
  connect(query_->Model(), &QAbstractItemModel::rowsInserted, this, [this] {
    if (placeCursor_) {
      placeCursor_ = false;
      // After the grid itself has taken in the rows, which it hears of after the window.
      QTimer::singleShot(0, this, &TfmMain::FitColumns);
      DBGrid->setCurrentIndex(query_->Model()->index(0, 0));
    }
    UpdateRunStatus();
  });
  // A new statement empties the grid before its run begins.
  connect(query_->Model(), &QAbstractItemModel::modelReset, this, &TfmMain::UpdateRunStatus);
}

void TfmMain::FitColumns() {
  // Wide enough for the first rows' values, so that a number is not cut to "0.…"; a long text
  // still ends in an ellipsis rather than pushing the other columns out of sight.
  constexpr int kWidest = 400;
  DBGrid->resizeColumnsToContents();
  QHeaderView* header = DBGrid->horizontalHeader();
  for (int c = 0; c < header->count(); ++c)
    header->resizeSection(c, std::min(header->sectionSize(c), kWidest));
}

void TfmMain::StartRun(const QString& statement) {
  runFrom_ = Pages->currentWidget();
  query_->DatabaseName = cbDatabase->currentText();
  query_->SQL = statement;
  try {
    query_->Start();
  } catch (const TDemoEngineError& error) {
    ReportEngineError(error);
  }
}

void TfmMain::RunStarted() {
  placeCursor_ = true;
  ShowResultTab(true);
  // A user who went to another page while the statement began is left there.
  QWidget* showing = Pages->currentWidget();
  if (showing == tsResult || showing != runFrom_) return;
  switchingPages_ = true;
  Pages->setCurrentWidget(tsResult);
  switchingPages_ = false;
  shownPage_ = tsResult;
}

void TfmMain::tbCancelClick() {
  query_->Cancel();
}

void TfmMain::UpdateRunStatus() {
  const bool running = query_->Running();
  tbCancel->setEnabled(running);
  if (running && !runTicker_->isActive())
    runTicker_->start();
  else if (!running)
    runTicker_->stop();
  laRunStatus->setText(
      RunStatusText(query_->RunState(), query_->Model()->rowCount(), query_->ElapsedMs()));
}

}  // namespace dravel::demo

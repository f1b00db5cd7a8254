// The main window while the engine works on a thread of its own (opening a connection, listing
// tables): the window goes on answering, and after a moment the status bar shows what it waits
// for with a Cancel button, while the rest of the window takes no input.
#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "MainForm.h"

namespace dravel::demo {

namespace {

// A wait shorter than this shows nothing, so that opening a local file does not flicker.
constexpr int kQuietWaitMs = 200;

}  // namespace

void TfmMain::CreateBusyPanel() {
  paBusy = new QWidget(statusBar());
  paBusy->setObjectName("paBusy");
  auto* layout = new QHBoxLayout(paBusy);
  layout->setContentsMargins(0, 0, 0, 0);
  laBusy = new QLabel(paBusy);
  laBusy->setObjectName("laBusy");
  BusyBar = new QProgressBar(paBusy);
  BusyBar->setObjectName("BusyBar");
  // No end is known: the bar runs to and fro.
  BusyBar->setRange(0, 0);
  BusyBar->setFixedWidth(100);
  buBusyCancel = new QPushButton("Cancel", paBusy);
  buBusyCancel->setObjectName("buBusyCancel");
  layout->addWidget(laBusy);
  layout->addWidget(BusyBar);
  layout->addWidget(buBusyCancel);
  statusBar()->addPermanentWidget(paBusy);
  paBusy->hide();
  engine_->OnWait = [this](const QString& what, TBackgroundJob& job) { return WaitFor(what, job); };
}

bool TfmMain::WaitFor(const QString& what, TBackgroundJob& job) {
  QEventLoop loop;
  job.QuitWhenFinished(&loop);
  // First a moment in which only the window's painting and timers go on.
  QTimer quiet;
  quiet.setSingleShot(true);
  connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
  quiet.start(kQuietWaitMs);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  quiet.stop();
  if (job.Finished()) {
    job.QuitWhenFinished(nullptr);
    return true;
  }
  // Then the window says what it waits for; only Cancel takes input.
  bool cancelled = false;
  const QMetaObject::Connection cancel =
      connect(buBusyCancel, &QPushButton::clicked, &loop, [&loop, &cancelled] {
        cancelled = true;
        loop.quit();
      });
  laBusy->setText(what);
  paBusy->show();
  QWidget* const blocked[] = {menuBar(), ToolBar, Splitter};
  for (QWidget* widget : blocked) widget->setEnabled(false);
  QWidget* focus = QApplication::focusWidget();
  buBusyCancel->setFocus();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  ++waiting_;
  loop.exec();
  --waiting_;
  QApplication::restoreOverrideCursor();
  job.QuitWhenFinished(nullptr);
  disconnect(cancel);
  for (QWidget* widget : blocked) widget->setEnabled(true);
  paBusy->hide();
  if (focus) focus->setFocus();
  // A loop ended by the program quitting is no answer either.
  return !cancelled && job.Finished();
}

void TfmMain::CancelWaits() {
  if (waiting_ > 0) buBusyCancel->click();
}

void TfmMain::ReportEngineError(const TDemoEngineError& error) {
  if (error.Cancelled())
    statusBar()->showMessage(error.Message(), kNoticeMs);
  else
    ShowError(error.Message());
}

}  // namespace dravel::demo

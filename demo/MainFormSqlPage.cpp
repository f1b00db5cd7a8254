// The SQL page and the designer: which of them holds the query. The designer holds it once it
// has read the page's statement, or once the user has changed its query. A statement it cannot
// read stays on the page exactly as the user wrote it, in what is saved and in what runs; the
// designer is left empty, and the Builder page says why, until the user builds a query there.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

#include "DVResourceTexts.h"
#include "DVSQLDravel.h"
#include "LayoutBlock.h"
#include "MainForm.h"
#include "SqlEditor.h"
#include "SqlTextMapping.h"

namespace dravel::demo {

bool TfmMain::ReadSqlPage(bool report, const std::optional<QString>& layout) {
  TLayoutSplit page = SplitLayoutBlock(mmSQL->toPlainText());
  if (layout) page.Layout = layout;
  QString layoutProblem;
  parseError_.clear();
  readingPage_ = true;
  reportParseError_ = report;
  bool success = false;
  // One step of the designer's history, whether the text is read or leaves the designer empty.
  Dravel->ApplyChange(TextOf(TDVText::StepEditSql), [&] {
    Dravel->SetSQL(ParserTextOf(page.Statement));
    success = Dravel->Parser().Success() && parseError_.isEmpty();
    // A model read up to the error is not the statement: written back, it would drop the rest.
    if (!success)
      Dravel->SetSQL(QString());
    else if (page.Layout)
      layoutProblem = Dravel->ApplyLayoutJson(*page.Layout);
  });
  if (!layoutProblem.isEmpty()) ShowNotice(layoutProblem);
  readingPage_ = false;
  reportParseError_ = true;
  // Written once: a statement of a million columns is tens of megabytes.
  notReadSQL_ = Dravel->GetSQL();
  SetDesignerHoldsText(success);
  designerPageText_ = success ? page.Statement : QString();
  SqlPageRead(notReadSQL_);
  // A text that failed is read again at the next attempt to leave the page.
  mmSQL->setModified(!success);
  return success;
}

bool TfmMain::DesignerHasQuery() const {
  return designerHoldsText_ || Dravel->GetSQL() != notReadSQL_;
}

void TfmMain::SetDesignerHoldsText(bool holds) {
  designerHoldsText_ = holds;
  ShowNotRead();
  // Only while the designer does not hold the text are its clicks and keys watched for a change.
  if (holds)
    qApp->removeEventFilter(this);
  else
    qApp->installEventFilter(this);
}

void TfmMain::ShowNotRead() {
  const bool shown = !DesignerHasQuery();
  laNotRead->setText(
      shown ? QString("This statement was not read into the designer: %1").arg(parseError_)
            : QString());
  laNotRead->setVisible(shown);
}

void TfmMain::NoteDesignerChange() {
  // A query built and taken down again leaves the page's statement as the query.
  if (!designerHoldsText_) ShowNotRead();
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Drop:
      // The designer changes its query while it handles the event: looked at afterwards.
      if (!designerHoldsText_ && watched->isWidgetType() &&
          (watched == Dravel || Dravel->isAncestorOf(static_cast<QWidget*>(watched))))
        QTimer::singleShot(0, this, &TfmMain::NoteDesignerChange);
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TfmMain::PagesChanging(QWidget* leaving) {
  if (leaving == tsBuilder) {
    // The page keeps the statement the designer could not read while the designer is unchanged.
    if (!DesignerHasQuery()) return true;
    mmSQL->setPlainText(EditorTextOf(Dravel->GetSQL()));
    mmSQL->setModified(false);
    designerPageText_ = mmSQL->toPlainText();
    SetDesignerHoldsText(true);
    return true;
  }
  if (leaving == tsSQL && mmSQL->isModified()) return ReadSqlPage(true);
  return true;
}

void TfmMain::PageChanged(int index) {
  QWidget* entered = Pages->widget(index);
  if (switchingPages_ || entered == shownPage_) {
    shownPage_ = entered;
    return;
  }
  QWidget* leaving = shownPage_;
  // The page control has already moved. It goes back while the page is asked, so that a box the
  // page shows (the designer could not read the SQL) stands over the page the user is on, and
  // moves on only when the page lets the user go.
  switchingPages_ = true;
  Pages->setCurrentWidget(leaving);
  switchingPages_ = false;
  if (!PagesChanging(leaving)) {
    if (leaving == tsSQL) mmSQL->setFocus();
    return;
  }
  switchingPages_ = true;
  Pages->setCurrentWidget(entered);
  switchingPages_ = false;
  shownPage_ = entered;
}

void TfmMain::ParserError(TDVSelectParser* sender, const QString& message, const QString& token) {
  parseError_ = message;
  // The scanner stands just after the offending token; both count bytes of the parsed text.
  const int after = sender->Scanner()->Position;
  const int tokenBytes = static_cast<int>(token.toUtf8().size());
  mmSQL->MarkError(EditorRangeOfBytes(mmSQL->toPlainText(), after - tokenBytes - 1, tokenBytes));
  if (reportParseError_) ShowError(message);
}

void TfmMain::tbExecuteClick() {
  QWidget* showing = Pages->currentWidget();
  if (showing == tsResult) return;
  // The pages are brought in step before the statement starts, not when its first rows come:
  // a message box then would hold up the rows of a result that is already on its way.
  QString statement;
  if (showing == tsBuilder && DesignerHasQuery()) {
    PagesChanging(tsBuilder);
    statement = Dravel->GetSQL();
  } else {
    // The statement runs whether or not the designer can read it.
    if (showing == tsSQL) PagesChanging(tsSQL);
    statement = ParserTextOf(SplitLayoutBlock(mmSQL->toPlainText()).Statement);
  }
  // The result page follows when the statement has begun to give rows (RunStarted).
  StartRun(statement);
}

}  // namespace dravel::demo

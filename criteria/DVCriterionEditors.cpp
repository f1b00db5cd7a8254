#include "DVCriterionEditors.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSizeGrip>

namespace dravel {

namespace {

bool IsEnterKey(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Focus that leaves for a popup menu or another application comes back unchanged; only a move
// inside the designer ends an edit.
bool EndsEdit(const QFocusEvent* event) {
  return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}

}  // namespace

// --- TDVMemoEx -------------------------------------------------------------------------------

TDVMemoEx::TDVMemoEx(QWidget* parent) : QPlainTextEdit(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One pixel of frame and one of margin on each side: four pixels over the lines' heights.
  document()->setDocumentMargin(1);
}

QString TDVMemoEx::Text() const {
  QString text = toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

void TDVMemoEx::SetText(const QString& text) {
  QString plain = text;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  setPlainText(plain);
}

void TDVMemoEx::HideQuietly() {
  ExitEnabled = false;
  hide();
  ExitEnabled = true;
}

void TDVMemoEx::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown && OnKeyDown(event)) {
    event->accept();
    return;
  }
  // Line breaks come only from the owner's key handling, never from the edit itself.
  if (IsEnterKey(event->key())) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TDVMemoEx::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (ExitEnabled && OnExit && isVisible() && EndsEdit(event)) OnExit();
}

// --- TDVTreeViewEx ---------------------------------------------------------------------------

TDVTreeViewEx::TDVTreeViewEx(QWidget* parent) : QTreeWidget(parent) {
  // A sub-window, so that the grip resizes the list rather than the window it floats in.
  setWindowFlags(Qt::SubWindow);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setHeaderHidden(true);
  setColumnCount(1);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(true);
  sortByColumn(0, Qt::AscendingOrder);
  grip_ = new QSizeGrip(this);
}

void TDVTreeViewEx::HideQuietly() {
  ExitEnabled = false;
  hide();
  ExitEnabled = true;
}

void TDVTreeViewEx::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown && OnKeyDown(event)) {
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TDVTreeViewEx::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  if (ExitEnabled && OnExit && isVisible() && EndsEdit(event)) OnExit();
}

void TDVTreeViewEx::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  const QSize size = grip_->sizeHint();
  grip_->setGeometry(width() - size.width() - 1, height() - size.height() - 1, size.width(),
                     size.height());
  grip_->raise();
}

}  // namespace dravel

// The two pop-ups of a criteria editor: the in-place text editor that grows with its text, and
// the resizable list of the diagram's tables and fields that drops down from it.
#pragma once

#include <QPlainTextEdit>
#include <QTreeWidget>
#include <functional>

class QSizeGrip;

namespace dravel {

// A multi-line edit with a thin one-pixel border. Its owner hears of every key first and of
// losing the focus, which it can stop listening to while it hides the edit on purpose.
class TDVMemoEx : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TDVMemoEx(QWidget* parent);

  // True when the key was handled and must not reach the edit.
  std::function<bool(QKeyEvent*)> OnKeyDown;
  std::function<void()> OnExit;
  bool ExitEnabled = true;

  // The text with CR LF line breaks, as the designer stores texts.
  QString Text() const;
  void SetText(const QString& text);
  // Hides the edit without running the exit handler.
  void HideQuietly();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// A tree the user can resize at its lower right corner while it floats over the designer.
class TDVTreeViewEx : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TDVTreeViewEx(QWidget* parent);

  std::function<bool(QKeyEvent*)> OnKeyDown;
  std::function<void()> OnExit;
  bool ExitEnabled = true;

  void HideQuietly();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QSizeGrip* grip_;
};

}  // namespace dravel

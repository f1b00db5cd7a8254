// Message boxes go through this small seam, so that tests can answer them without a person.
#pragma once

#include <QString>

class QWidget;

namespace dravel {

class TDVDialogs {
 public:
  virtual ~TDVDialogs() = default;
  // A Yes/No question with a question icon; true when the answer is not No.
  virtual bool Ask(QWidget* parent, const QString& caption, const QString& text);
  // An error with an OK button.
  virtual void ShowError(QWidget* parent, const QString& caption, const QString& text);
};

}  // namespace dravel

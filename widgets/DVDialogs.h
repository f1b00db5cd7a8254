// Message boxes go through this small seam, so that tests can answer them without a person.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace dravel {

class TDVDialogs {
 public:
  virtual ~TDVDialogs() = default;
  // A Yes/No question with a question icon; true when the answer is not No.
  virtual bool Ask(QWidget* parent, const QString& caption, const QString& text);
  // An error with an OK button.
  virtual void ShowError(QWidget* parent, const QString& caption, const QString& text);
  // The field that `field` ("alias.field") is to be linked to, chosen from `candidates` (texts
  // of the same form, in the order they are offered): its index, or -1 when the user cancels.
  virtual int ChooseLinkTarget(QWidget* parent, const QString& field,
                               const QStringList& candidates);
};

// The caption of an error box that a view raises: the title of the window the user sees it in
// (the application's display name when that window has none).
QString ErrorCaptionOf(const QWidget* widget);

}  // namespace dravel

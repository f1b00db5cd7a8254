// Everything of the demo that waits for a person goes through here: message boxes (from the
// designer's own seam), file dialogs, the colour chooser, the password prompt and the modal
// forms. Tests put in a subclass that answers at once.
#pragma once

#include <QColor>
#include <QString>

#include "DVDialogs.h"

class QDialog;
class QWidget;

namespace dravel::demo {

// The answers to "Save changes to the query?".
enum class TSaveAnswer { Save, Discard, Cancel };

class TDemoDialogs : public TDVDialogs {
 public:
  // Empty when the user cancels. The open dialog asks for an existing file; the save dialog
  // asks before overwriting. Both add the default extension to a name without one.
  virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                               const QString& defaultSuffix);
  virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                               const QString& defaultSuffix);
  // False when the user cancels; `color` holds the choice otherwise.
  virtual bool ChooseColor(QWidget* parent, QColor& color);
  // The password for a server connection; empty when the user cancels.
  virtual QString AskPassword(QWidget* parent, const QString& connectionName);
  // Shows a modal form and gives its result.
  virtual int Exec(QDialog* dialog);
  // Asked before unsaved changes of the query would be lost; closing the box is Cancel.
  virtual TSaveAnswer AskSaveChanges(QWidget* parent, const QString& caption);
};

// Forwards the designer's message boxes to the demo's seam, which the window owns.
class TForwardDialogs : public TDVDialogs {
 public:
  explicit TForwardDialogs(TDVDialogs* target) : target_(target) {}
  bool Ask(QWidget* parent, const QString& caption, const QString& text) override {
    return target_->Ask(parent, caption, text);
  }
  void ShowError(QWidget* parent, const QString& caption, const QString& text) override {
    target_->ShowError(parent, caption, text);
  }
  int ChooseLinkTarget(QWidget* parent, const QString& field,
                       const QStringList& candidates) override {
    return target_->ChooseLinkTarget(parent, field, candidates);
  }

 private:
  TDVDialogs* target_;
};

}  // namespace dravel::demo

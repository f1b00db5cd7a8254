/*
 * Answers the demo's waiting points with standard Qt dialogs, each shown modally and turned into a
 * plain answer: a path, a colour, a password, a dialog result or a TSaveAnswer.
 */
#include "DemoDialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace dravel::demo {

QString TDemoDialogs::OpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                                   const QString& defaultSuffix) {
  QFileDialog dialog(parent, caption, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(defaultSuffix);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setSizeGripEnabled(true);
  // An accepted dialog with no selection also yields the empty string, the same as a cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString TDemoDialogs::SaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                   const QString& defaultSuffix) {
  QFileDialog dialog(parent, caption, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultSuffix);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

bool TDemoDialogs::ChooseColor(QWidget* parent, QColor& color) {
  const QColor chosen = QColorDialog::getColor(color, parent);
  // getColor gives an invalid colour on cancel; color is then left as it was.
  if (!chosen.isValid()) return false;
  color = chosen;
  return true;
}

QString TDemoDialogs::AskPassword(QWidget* parent, const QString& connectionName) {
  bool ok = false;
  const QString password =
      QInputDialog::getText(parent, connectionName, QString("Password for %1:").arg(connectionName),
                            QLineEdit::Password, QString(), &ok);
  // A password confirmed empty also comes back empty, the same as a cancel.
  return ok ? password : QString();
}

int TDemoDialogs::Exec(QDialog* dialog) {
  // A virtual method, so a subclass can give a result without showing the form.
  return dialog->exec();
}

TSaveAnswer TDemoDialogs::AskSaveChanges(QWidget* parent, const QString& caption) {
  QMessageBox box(QMessageBox::Question, caption, "Save changes to the query?",
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  // Enter saves; Escape and the close button give Cancel, as does any other result through the
  // default branch.
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return TSaveAnswer::Save;
    case QMessageBox::Discard:
      return TSaveAnswer::Discard;
    default:
      return TSaveAnswer::Cancel;
  }
}

}  // namespace dravel::demo

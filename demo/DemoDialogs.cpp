#include "DemoDialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace dravel::demo {

QString TDemoDialogs::OpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                                   const QString& defaultSuffix) {
  QFileDialog dialog(parent, caption, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(defaultSuffix);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setSizeGripEnabled(true);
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
  if (!chosen.isValid()) return false;
  color = chosen;
  return true;
}

QString TDemoDialogs::AskPassword(QWidget* parent, const QString& connectionName) {
  bool ok = false;
  const QString password =
      QInputDialog::getText(parent, connectionName, QString("Password for %1:").arg(connectionName),
                            QLineEdit::Password, QString(), &ok);
  return ok ? password : QString();
}

int TDemoDialogs::Exec(QDialog* dialog) {
  return dialog->exec();
}

}  // namespace dravel::demo

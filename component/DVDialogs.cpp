/*
 * Shows modal Qt message boxes for the dialog seam; Ask returns true for any button other than No.
 */
#include "DVDialogs.h"

#include <QMessageBox>

namespace dravel {

bool TDVDialogs::Ask(QWidget* parent, const QString& caption, const QString& text) {
  return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) !=
         QMessageBox::No;
}

void TDVDialogs::ShowError(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox::critical(parent, caption, text, QMessageBox::Ok);
}

}  // namespace dravel

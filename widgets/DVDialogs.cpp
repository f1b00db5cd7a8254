/*
 * Default answers of the dialog seam, shown as real modal boxes; each call blocks until the user
 * closes the box.
 */
#include "DVDialogs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include "DVLinkToDialog.h"

namespace dravel {

// Any result other than No counts as yes.
bool TDVDialogs::Ask(QWidget* parent, const QString& caption, const QString& text) {
  return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) !=
         QMessageBox::No;
}

void TDVDialogs::ShowError(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox::critical(parent, caption, text, QMessageBox::Ok);
}

int TDVDialogs::ChooseLinkTarget(QWidget* parent, const QString& field,
                                 const QStringList& candidates) {
  TDVLinkToDialog dialog(parent, field, candidates);
  // A dialog that is not accepted gives -1, whatever was selected in it.
  return dialog.exec() == QDialog::Accepted ? dialog.ChosenIndex() : -1;
}

// A null widget, or a window with an empty title, falls back to the application's display name.
QString ErrorCaptionOf(const QWidget* widget) {
  const QString title = widget ? widget->window()->windowTitle() : QString();
  return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

}  // namespace dravel

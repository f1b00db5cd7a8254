/*
 * Builds the Link to dialog: a prompt naming the field, a list of candidate lines with the first
 * made current, and OK and Cancel buttons. After the dialog closes, the caller reads ChosenIndex
 * to learn which row was chosen.
 */
#include "DVLinkToDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "DVResourceTexts.h"

namespace dravel {

TDVLinkToDialog::TDVLinkToDialog(QWidget* parent, const QString& field,
                                 const QStringList& candidates)
    : QDialog(parent) {
  setWindowTitle(TextOf(TDVText::LinkToCaption));
  auto* layout = new QVBoxLayout(this);
  prompt_ = new QLabel(StepText(TDVText::LinkToPrompt, field), this);
  list_ = new QListWidget(this);
  list_->addItems(candidates);
  // The list takes the prompt's text as its accessible name, and the buddy lets the prompt's
  // mnemonic move focus to it.
  list_->setAccessibleName(prompt_->text());
  prompt_->setBuddy(list_);
  if (!candidates.isEmpty()) list_->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(TextOf(TDVText::Ok), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(TextOf(TDVText::Cancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click on a line chooses it, as Enter does.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(prompt_);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  list_->setFocus();
}

int TDVLinkToDialog::ChosenIndex() const {
  // A current row that is not selected counts as no choice, as does an empty list.
  return list_->currentItem() && list_->currentItem()->isSelected() ? list_->currentRow() : -1;
}

}  // namespace dravel

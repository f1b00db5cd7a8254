// The small dialog of the "Link to..." command: the fields a diagram field can be linked to, one
// per line as "alias.field", the first one chosen, so that Enter links at once.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace dravel {

class TDVLinkToDialog : public QDialog {
  Q_OBJECT
 public:
  TDVLinkToDialog(QWidget* parent, const QString& field, const QStringList& candidates);

  QLabel* Prompt() const { return prompt_; }
  QListWidget* Candidates() const { return list_; }
  // The line chosen, -1 when none.
  int ChosenIndex() const;

 private:
  QLabel* prompt_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace dravel

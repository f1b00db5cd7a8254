// Answers the designer's message boxes for tests, as a user would, and notes each box in a log:
// "ask: CAPTION: TEXT" for a question, "error: TEXT" for an error.
#pragma once

#include <QStringList>

#include "DVDialogs.h"

namespace dravel::test {

class ScriptedDialogs : public TDVDialogs {
 public:
  explicit ScriptedDialogs(QStringList* log, bool answer = true) : Answer(answer), log_(log) {}
  bool Ask(QWidget*, const QString& caption, const QString& text) override {
    log_->append("ask: " + caption + ": " + text);
    ++Asked;
    LastQuestion = text;
    return Answer;
  }
  void ShowError(QWidget*, const QString& caption, const QString& text) override {
    log_->append("error: " + text);
    ErrorCaption = caption;
  }
  // The "Link to..." dialog: offered what `LinkOffers` keeps, it chooses the line `LinkChoice`
  // (cancels when that is empty or not offered) and notes "link: FIELD".
  int ChooseLinkTarget(QWidget*, const QString& field, const QStringList& candidates) override {
    log_->append("link: " + field);
    LinkOffers = candidates;
    return LinkChoice.isEmpty() ? -1 : static_cast<int>(candidates.indexOf(LinkChoice));
  }
  QString LinkChoice;
  QStringList LinkOffers;
  // The answer to the next question: Yes when true.
  bool Answer;
  int Asked = 0;
  QString LastQuestion;
  QString ErrorCaption;

 private:
  QStringList* log_;
};

}  // namespace dravel::test

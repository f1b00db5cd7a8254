// Answers for everything the demo would ask a person, and a sample database for the tests.
#pragma once

#include <QDialog>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVLink.h"
#include "DemoDialogs.h"
#include "SampleDatabase.h"
#include "TestClassHome.h"

namespace dravel::demo::testing {

class TTestDialogs : public TDemoDialogs {
 public:
  bool Ask(QWidget*, const QString&, const QString& text) override {
    Questions << text;
    return AskAnswer;
  }
  void ShowError(QWidget*, const QString&, const QString& text) override {
    Errors << text;
    if (WhileErrorShown) WhileErrorShown();
  }
  // The "Link to...": chooses the offered line LinkChoice (cancels when it is not offered).
  int ChooseLinkTarget(QWidget*, const QString& field, const QStringList& candidates) override {
    LinkFields << field;
    LinkOffers = candidates;
    return static_cast<int>(candidates.indexOf(LinkChoice));
  }
  QString OpenFileName(QWidget*, const QString& caption, const QString&, const QString&) override {
    Captions << caption;
    return NextFile;
  }
  QString SaveFileName(QWidget*, const QString& caption, const QString&, const QString&) override {
    Captions << caption;
    return NextSaveFile.isNull() ? NextFile : NextSaveFile;
  }
  bool ChooseColor(QWidget*, QColor& color) override {
    if (!NextColor.isValid()) return false;
    color = NextColor;
    return true;
  }
  QString AskPassword(QWidget*, const QString& name) override {
    PasswordsAskedFor << name;
    return Password;
  }
  // Lets the test work the form, then closes it with the result the test chose.
  int Exec(QDialog* dialog) override {
    int result = QDialog::Rejected;
    if (OnExec) result = OnExec(dialog);
    dialog->done(result);
    return result;
  }

  QStringList Errors, Questions, Captions, PasswordsAskedFor;
  QStringList LinkFields, LinkOffers;
  QString LinkChoice;
  bool AskAnswer = true;
  QString NextFile, Password;
  QColor NextColor;
  std::function<int(QDialog*)> OnExec;
  // Runs while an error box would be open; a real box goes on handling the window's events.
  std::function<void()> WhileErrorShown;
  TSaveAnswer AskSaveChanges(QWidget*, const QString&) override {
    ++SaveQuestions;
    return SaveAnswer;
  }
  int SaveQuestions = 0;
  // Discard lets every action go on as it did before the question was asked.
  TSaveAnswer SaveAnswer = TSaveAnswer::Discard;
  // The save dialog's answer when it must differ from the open dialog's (NextFile).
  QString NextSaveFile;
};

// The sample database of the test class that runs: a copy of its own in its own home folder.
inline QString SampleDatabasePath() {
  return TTestClassHome::SamplePath();
}

// The diagram's links as text, "orders.CustNo->customer.CustNo" from Item1 to Item2, in the order
// they were made.
inline QStringList LinkTexts(const TDVWorkArea& area) {
  QStringList texts;
  for (const auto& link : area.Links())
    texts << QString("%1.%2->%3.%4")
                 .arg(link->Item1->Table()->GetAliasOrName(), link->Item1->Caption,
                      link->Item2->Table()->GetAliasOrName(), link->Item2->Caption);
  return texts;
}

}  // namespace dravel::demo::testing

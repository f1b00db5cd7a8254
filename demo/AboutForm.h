// The about box.
#pragma once

#include <QDialog>

class QLabel;

namespace dravel::demo {

class TDemoDialogs;

class TfmAbout : public QDialog {
  Q_OBJECT
 public:
  // The maker's notice and the web address come from the settings (keys about/notice and
  // about/url).
  explicit TfmAbout(QWidget* parent = nullptr);
  QLabel* laURL = nullptr;

  // Only web addresses are opened, whatever the setting holds.
  static bool IsWebAddress(const QString& url);
};

void ShowAboutBox(QWidget* parent, TDemoDialogs* dialogs);

}  // namespace dravel::demo

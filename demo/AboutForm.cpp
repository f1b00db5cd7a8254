/*
 * Builds the about dialog: a sunken panel holding the application's window icon, a bold title, a
 * notice, a line of text and a clickable web address, with an OK button below that accepts the
 * dialog. The notice and the address come from QSettings, with built-in defaults when the keys are
 * absent. The address label opens its address in the system's browser on a mouse release, only
 * when IsWebAddress accepts it. ShowAboutBox makes the dialog, passes it to the TDemoDialogs
 * object's Exec, and the dialog is destroyed when ShowAboutBox returns.
 */
#include "AboutForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "DemoDialogs.h"
#include "DemoFonts.h"

namespace dravel::demo {

namespace {

// The web address of the about box: opens in the system's browser when clicked.
class TUrlLabel : public QLabel {
 public:
  TUrlLabel(const QString& url, QWidget* parent) : QLabel(parent), url_(url) {
    // Plain text, so whatever the setting holds is shown as it is and never read as markup or
    // links.
    setTextFormat(Qt::PlainText);
    setText(url);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // The base handler runs first; the address is checked again on every click, so a setting that
    // is no http(s) address is shown but never opened.
    if (TfmAbout::IsWebAddress(url_)) QDesktopServices::openUrl(QUrl(url_));
  }

 private:
  QString url_;
};

}  // namespace

bool TfmAbout::IsWebAddress(const QString& url) {
  const QUrl parsed(url, QUrl::StrictMode);
  return parsed.isValid() && (parsed.scheme() == "https" || parsed.scheme() == "http") &&
         !parsed.host().isEmpty();
}

TfmAbout::TfmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName("fmAbout");
  setWindowTitle("About Tarnvik Dravel");
  setFont(FontOf("Tahoma", 11, QFont::SansSerif));
  setFixedSize(417, 231);

  QSettings settings;
  const QString notice =
      settings.value("about/notice", "Copyright \u00A9 2026 The SQL Dravel developers").toString();
  const QString url = settings.value("about/url", "https://dravel.example.org/").toString();

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setGeometry(8, 8, 401, 176);
  auto* layout = new QVBoxLayout(panel);
  layout->setSpacing(4);

  auto* imLogo = new QLabel(panel);
  imLogo->setObjectName("imLogo");
  imLogo->setFixedSize(32, 32);
  imLogo->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  layout->addWidget(imLogo, 0, Qt::AlignHCenter);

  auto* laTitle = new QLabel("Tarnvik Dravel Component Suite\nDemo Application", panel);
  QFont titleFont = FontOf("Arial", 14, QFont::SansSerif);
  titleFont.setBold(true);
  laTitle->setFont(titleFont);
  laTitle->setAlignment(Qt::AlignHCenter);
  layout->addWidget(laTitle);

  auto* laNotice = new QLabel(notice, panel);
  // Bold of the dialog's own Tahoma font set above, not of the title's Arial.
  QFont bold = font();
  bold.setBold(true);
  laNotice->setFont(bold);
  laNotice->setAlignment(Qt::AlignHCenter);
  layout->addWidget(laNotice);

  auto* laInfo = new QLabel("You can visit Tarnvik Dravel site by the following URL:", panel);
  laInfo->setAlignment(Qt::AlignHCenter);
  layout->addWidget(laInfo);

  laURL = new TUrlLabel(url, panel);
  laURL->setObjectName("laURL");
  laURL->setStyleSheet("color: blue; text-decoration: underline;");
  laURL->setCursor(Qt::PointingHandCursor);
  laURL->setAlignment(Qt::AlignHCenter);
  layout->addWidget(laURL);

  auto* buOK = new QPushButton("&OK", this);
  buOK->setObjectName("buOK");
  buOK->setGeometry(171, 196, 75, 25);
  buOK->setDefault(true);
  connect(buOK, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowAboutBox(QWidget* parent, TDemoDialogs* dialogs) {
  // The unique_ptr owns the box, so it is deleted once Exec has returned.
  auto box = std::make_unique<TfmAbout>(parent);
  dialogs->Exec(box.get());
}

}  // namespace dravel::demo

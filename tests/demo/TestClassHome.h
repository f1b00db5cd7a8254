// Each test class of the demo runs in a home folder of its own: its settings file, its data
// folders and its copy of the sample database are made fresh for it and go with it, so that no
// class sees what another left behind, in whatever order they run.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "SampleDatabase.h"

namespace dravel::demo::testing {

class TTestClassHome {
 public:
  TTestClassHome() : oldHome_(qgetenv("HOME")) {
    // With the standard paths in test mode, every folder of the program lies under the home
    // folder (~/.qttest/...), which is this class's own now.
    qputenv("HOME", home_.path().toUtf8());
    // QSettings takes its folder once per program; it is pointed at the new home's.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    samplePath_ = home_.filePath("sample.sqlite");
    if (!QFile::copy(MasterSample(), samplePath_)) samplePath_.clear();
    Current() = this;
  }
  ~TTestClassHome() {
    Current() = nullptr;
    qputenv("HOME", oldHome_);
  }
  TTestClassHome(const TTestClassHome&) = delete;
  TTestClassHome& operator=(const TTestClassHome&) = delete;

  // The sample database of the class that runs; empty when it could not be made.
  static QString SamplePath() { return Current() ? Current()->samplePath_ : MasterSample(); }

 private:
  static TTestClassHome*& Current() {
    static TTestClassHome* current = nullptr;
    return current;
  }
  // Made once per test program from the bundled script; each class gets a copy.
  static QString MasterSample() {
    static QTemporaryDir folder;
    static const QString path = folder.filePath("sample.sqlite");
    static const QString error = EnsureSampleDatabase(path);
    return error.isEmpty() ? path : QString();
  }

  QByteArray oldHome_;
  QTemporaryDir home_;
  QString samplePath_;
};

}  // namespace dravel::demo::testing

// The recovery file: what the window held a few seconds after its last change, so that a crash
// or a killed process loses no more than those seconds. A normal end removes it, so a file found
// at start means the last run did not end normally.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

namespace dravel::demo {

class TRecoveryFile : public QObject {
  Q_OBJECT
 public:
  // Changes are written this long after the first one not yet written: a burst of changes
  // (a table dragged across the diagram) is one write.
  static constexpr int kDelayMs = 3000;

  // `content` gives the text to keep; an empty text removes the file.
  TRecoveryFile(const QString& path, std::function<QString()> content, QObject* parent);

  const QString& Path() const { return path_; }
  // What the last run left behind; none when it ended normally.
  std::optional<QString> Left() const;
  // Starts keeping the window's work; changes before this are not written, so that the file of
  // the last run stays until the user has been asked about it.
  void Start() { started_ = true; }
  // A change: the file is written a little later.
  void Changed();
  // Writes the content now, whole or not at all (QSaveFile); false when it could not.
  bool WriteNow();
  // The end of a normal run, or a recovery the user declined.
  void Remove();

 private:
  QString path_;
  std::function<QString()> content_;
  QTimer* timer_;
  bool started_ = false;
};

}  // namespace dravel::demo

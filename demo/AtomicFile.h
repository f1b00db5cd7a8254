// A file written whole or not at all: every save and export of the demo goes through it.
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

namespace dravel::demo {

// Writes a file beside the one it replaces and renames it over that one only when every byte
// was written and has reached the disk. A write that takes fewer bytes than it was given (a full
// disk does that first) is tried again for the rest, so the system's own reason comes out; the
// first failure sticks, and Commit() then keeps the old file byte for byte.
class TAtomicFile : public QIODevice {
  Q_OBJECT
 public:
  // The system call that writes bytes to a file descriptor, as write(2) answers: the bytes
  // taken, or -1 with errno set. Tests put one in that fails at a chosen byte.
  using TWriteCall = std::function<qint64(int fd, const char* data, qint64 size)>;
  // What makes the file's content; false when it could not (its reason goes to errorString()).
  using TProducer = std::function<bool(QIODevice& device)>;

  explicit TAtomicFile(const QString& fileName, TWriteCall writeCall = nullptr);
  // Removes the temporary file when the content was not committed.
  ~TAtomicFile() override;
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // Write-only and unbuffered, so that every write reaches the check at once.
  bool open(OpenMode mode) override;
  bool isSequential() const override { return true; }
  // Syncs, closes and renames the temporary file over the target; false (with errorString())
  // when anything failed on the way, and then the target is untouched.
  bool Commit();

  // The one way the demo saves a file: opens, lets `produce` write, commits. False with the
  // reason in `error` when any step failed; the old file, if any, is then left as it was.
  static bool Write(const QString& fileName, const TProducer& produce, QString* error,
                    const TWriteCall& writeCall = nullptr);

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

 private:
  bool Fail(const QString& reason);
  void Discard();

  QString fileName_;  // the file replaced, symbolic links followed
  QString tempName_;
  TWriteCall writeCall_;
  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace dravel::demo

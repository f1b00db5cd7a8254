#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

namespace dravel::demo {

namespace {

qint64 SystemWrite(int fd, const char* data, qint64 size) {
  return ::write(fd, data, static_cast<size_t>(size));
}

QString SystemReason(int error) {
  return qt_error_string(error);
}

// A new file beside `target`, hidden, under a name no other file has; -1 with errno set when
// none could be made. Its mode 0666 goes through the umask, as for any new file.
int CreateBeside(const QString& target, QString* name) {
  const QFileInfo info(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString candidate = QString("%1/.%2.%3")
                                  .arg(info.absolutePath(), info.fileName())
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    const int fd = ::open(QFile::encodeName(candidate).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) *name = candidate;
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

TAtomicFile::TAtomicFile(const QString& fileName, TWriteCall writeCall)
    : writeCall_(writeCall ? std::move(writeCall) : TWriteCall(SystemWrite)) {
  const QFileInfo info(fileName);
  // A link stays a link: the file it points to is the one replaced.
  fileName_ = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath()
                                                                      : info.absoluteFilePath();
}

TAtomicFile::~TAtomicFile() {
  Discard();
}

bool TAtomicFile::Fail(const QString& reason) {
  if (!failed_) setErrorString(reason);
  failed_ = true;
  return false;
}

void TAtomicFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempName_.isEmpty()) ::unlink(QFile::encodeName(tempName_).constData());
  tempName_.clear();
  if (isOpen()) QIODevice::close();
}

bool TAtomicFile::open(OpenMode mode) {
  if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly)) return false;
  failed_ = false;
  const QByteArray target = QFile::encodeName(fileName_);
  struct stat existing {};
  const bool exists = ::stat(target.constData(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return Fail(SystemReason(EISDIR));
  // Renaming over a file the user may not write would go round its permissions.
  if (exists && ::access(target.constData(), W_OK) != 0) return Fail(SystemReason(errno));
  QString tempName;
  fd_ = CreateBeside(fileName_, &tempName);
  if (fd_ < 0) return Fail(SystemReason(errno));
  tempName_ = tempName;
  // The new file keeps the permissions of the one it replaces.
  if (exists && ::fchmod(fd_, existing.st_mode & 07777) != 0) {
    const int error = errno;
    Discard();
    return Fail(SystemReason(error));
  }
  return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 TAtomicFile::writeData(const char* data, qint64 size) {
  if (failed_ || fd_ < 0) return -1;
  qint64 done = 0;
  while (done < size) {
    errno = 0;
    const qint64 written = writeCall_(fd_, data + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      Fail(SystemReason(written < 0 && errno != 0 ? errno : EIO));
      return -1;
    }
    done += written;
  }
  return done;
}

bool TAtomicFile::Commit() {
  if (!isOpen() || fd_ < 0) return Fail(errorString());
  if (failed_) {
    Discard();
    return false;
  }
  // The new content is on the disk before it takes the old file's name: after a crash the name
  // holds either the old file or the whole new one.
  if (::fsync(fd_) != 0) {
    Fail(SystemReason(errno));
    Discard();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail(SystemReason(errno));
    Discard();
    return false;
  }
  if (::rename(QFile::encodeName(tempName_).constData(),
               QFile::encodeName(fileName_).constData()) != 0) {
    Fail(SystemReason(errno));
    Discard();
    return false;
  }
  tempName_.clear();
  QIODevice::close();
  return true;
}

bool TAtomicFile::Write(const QString& fileName, const TProducer& produce, QString* error,
                        const TWriteCall& writeCall) {
  TAtomicFile file(fileName, writeCall);
  if (file.open(WriteOnly) && produce(file) && file.Commit()) return true;
  // A producer can give up without a failed write (an image that cannot be encoded).
  if (error) *error = file.failed_ ? file.errorString() : QString("its content could not be made");
  return false;
}

}  // namespace dravel::demo

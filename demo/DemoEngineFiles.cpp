// The engine's files that cannot be read: they stay in the list, with the reason, so that the
// user learns why a database is there but cannot be opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstring>

#include "DemoEngine.h"

namespace dravel::demo {

namespace {

// Why the path cannot be read; empty when it can. Opened without waiting, so that a pipe does
// not hold the window until someone writes to it.
QString ReadProblem(const TDemoEngine::TOpenCall& openCall, const QString& path, bool folder) {
  const QByteArray name = QFile::encodeName(path);
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0);
  const int fd = openCall ? openCall(name.constData(), flags) : ::open(name.constData(), flags);
  if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
  struct stat status {};
  const bool known = ::fstat(fd, &status) == 0;
  ::close(fd);
  if (!folder && known && !S_ISREG(status.st_mode)) return QStringLiteral("not a regular file");
  return QString();
}

}  // namespace

QString TDemoEngine::Unreadable(const QString& databaseName) const {
  QString path;
  if (databaseName == SampleName() && !samplePath_.isEmpty())
    path = samplePath_;
  else if (!dataFolder_.isEmpty() && !ConnectionOf(databaseName) && IsSqliteFile(databaseName) &&
           !databaseName.contains('/'))
    path = QDir(dataFolder_).filePath(databaseName);
  return path.isEmpty() ? QString() : ReadProblem(openCall_, path, false);
}

QString TDemoEngine::DataFolderProblem() const {
  return dataFolder_.isEmpty() ? QString() : ReadProblem(openCall_, dataFolder_, true);
}

}  // namespace dravel::demo

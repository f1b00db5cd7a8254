/*
 * Keeps at most kMaxCount paths, newest first, each as its absolute, cleaned key; adding a file
 * already listed moves it to the front, and Remove drops every entry with that key.
 */
#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace dravel::demo {

TRecentFiles::TRecentFiles(const QStringList& files) {
  // Added oldest first, so that the newest stays in front.
  for (auto it = files.crbegin(); it != files.crend(); ++it)
    if (!it->isEmpty()) Add(*it);
}

QString TRecentFiles::KeyOf(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void TRecentFiles::Add(const QString& path) {
  const QString key = KeyOf(path);
  files_.removeAll(key);
  files_.prepend(key);
  while (files_.size() > kMaxCount) files_.removeLast();
}

void TRecentFiles::Remove(const QString& path) {
  files_.removeAll(KeyOf(path));
}

}  // namespace dravel::demo

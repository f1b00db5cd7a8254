// The files last loaded or saved, most recent first, as the File menu lists them.
#pragma once

#include <QStringList>

namespace dravel::demo {

class TRecentFiles {
 public:
  static constexpr int kMaxCount = 8;

  TRecentFiles() = default;
  // A list as a settings file gave it: entries naming one file are kept once, in their order,
  // up to the limit.
  explicit TRecentFiles(const QStringList& files);

  const QStringList& Files() const { return files_; }
  // Puts the file first; another entry naming the same file goes, and the oldest beyond the
  // limit.
  void Add(const QString& path);
  void Remove(const QString& path);

  // The form in which a path is kept: absolute and clean, so that one file has one entry.
  static QString KeyOf(const QString& path);

 private:
  QStringList files_;
};

}  // namespace dravel::demo

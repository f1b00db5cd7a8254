/*
 * Keeps the window's text in one file. Once Start is called, each change arms a single-shot timer
 * that calls WriteNow. Left reads back what an earlier run left, and Remove deletes the file.
 * Content that is only whitespace removes the file instead of writing it.
 */
#include "RecoveryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

namespace dravel::demo {

namespace {

// A recovery file is the window's own query; anything larger than this is not one.
constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

}  // namespace

TRecoveryFile::TRecoveryFile(const QString& path, std::function<QString()> content, QObject* parent)
    : QObject(parent), path_(path), content_(std::move(content)), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(kDelayMs);
  connect(timer_, &QTimer::timeout, this, &TRecoveryFile::WriteNow);
}

std::optional<QString> TRecoveryFile::Left() const {
  QFile file(path_);
  // A file that is missing, larger than kMaxBytes or unreadable counts as nothing left, as does
  // one holding only whitespace.
  if (!file.exists() || file.size() > kMaxBytes || !file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QString text = QString::fromUtf8(file.readAll());
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text;
}

void TRecoveryFile::Changed() {
  // A running timer is not restarted, so the write comes kDelayMs after the first unwritten
  // change, not after the last.
  if (started_ && !timer_->isActive()) timer_->start();
}

bool TRecoveryFile::WriteNow() {
  // Stopped so that a write already pending does not repeat this one.
  timer_->stop();
  const QString text = content_();
  // Removing counts as success, so an emptied window leaves no recovery file.
  if (text.trimmed().isEmpty()) {
    Remove();
    return true;
  }
  // The folder is made first, since QSaveFile cannot open in a missing one.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(text.toUtf8());
  return file.commit();
}

void TRecoveryFile::Remove() {
  timer_->stop();
  QFile::remove(path_);
}

}  // namespace dravel::demo

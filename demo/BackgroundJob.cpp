/*
 * Runs a TWork on a QThread of its own, sharing a mutex-guarded TState with the job object.
 * Whichever takes the lock first decides the outcome: GiveUp before the work ends makes the thread
 * call Discard, otherwise the thread calls HandOver and sets Finished. Wait and QuitWhenFinished
 * let the starter's event loop be quit once Finished is set.
 */
#include "BackgroundJob.h"

#include <QEventLoop>
#include <QThread>

namespace dravel::demo {

TBackgroundJob::TBackgroundJob(TWork work) : state_(std::make_shared<TState>()) {
  // The state is captured as a shared_ptr, so it outlives a job object destroyed while the thread
  // still runs.
  QThread* thread = QThread::create([state = state_, work = std::move(work)] {
    if (work.Run) work.Run();
    std::lock_guard<std::mutex> lock(state->Mutex);
    if (state->GivenUp) {
      if (work.Discard) work.Discard();
      return;
    }
    if (work.HandOver) work.HandOver();
    state->Finished = true;
    // Queued, so quit runs on the loop's own thread rather than this one.
    if (state->Loop) QMetaObject::invokeMethod(state->Loop, "quit", Qt::QueuedConnection);
  });
  thread->setObjectName("dravel-background");
  // The thread object goes once its work is over, also when nobody waits for it any more.
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

TBackgroundJob::~TBackgroundJob() {
  GiveUp();
}

bool TBackgroundJob::Finished() const {
  std::lock_guard<std::mutex> lock(state_->Mutex);
  return state_->Finished;
}

void TBackgroundJob::QuitWhenFinished(QEventLoop* loop) {
  std::lock_guard<std::mutex> lock(state_->Mutex);
  state_->Loop = loop;
  if (loop && state_->Finished) QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
}

bool TBackgroundJob::GiveUp() {
  std::lock_guard<std::mutex> lock(state_->Mutex);
  state_->Loop = nullptr;
  if (state_->Finished) return false;
  state_->GivenUp = true;
  return true;
}

void TBackgroundJob::Wait() {
  QEventLoop loop;
  QuitWhenFinished(&loop);
  loop.exec();
  // Cleared before the local loop goes out of scope, so the thread never queues a call to a
  // destroyed loop.
  QuitWhenFinished(nullptr);
}

}  // namespace dravel::demo

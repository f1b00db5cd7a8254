// Work that may wait on the network (opening a connection, listing a server's tables) runs on a
// thread of its own, while the thread that started it goes on handling its events. That thread
// waits for the work or gives it up; work given up finishes on its own and cleans up after
// itself, since a connection attempt cannot be broken off from outside.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

class QEventLoop;

namespace dravel::demo {

class TBackgroundJob {
 public:
  struct TWork {
    // The work itself, on the job's thread.
    std::function<void()> Run;
    // On the job's thread after Run, unless the job was given up meanwhile: hands the result
    // over to the starter (a connection's driver moves to the starter's thread here). Runs
    // under the job's lock, so the starter either has the result or has given it up.
    std::function<void()> HandOver;
    // On the job's thread after Run, when the job was given up: undoes what Run made.
    std::function<void()> Discard;
  };

  // Starts the work at once.
  explicit TBackgroundJob(TWork work);
  // Gives the work up when it has not finished.
  ~TBackgroundJob();
  TBackgroundJob(const TBackgroundJob&) = delete;
  TBackgroundJob& operator=(const TBackgroundJob&) = delete;

  // The work has run and its result was handed over.
  bool Finished() const;
  // `loop` is quit when the work has finished (at once when it has already); nullptr before
  // the loop goes.
  void QuitWhenFinished(QEventLoop* loop);
  // False when the work had already finished, and its result stands; true when it is given up.
  bool GiveUp();
  // Runs an event loop of the calling thread until the work has finished.
  void Wait();

 private:
  struct TState {
    std::mutex Mutex;
    bool Finished = false;
    bool GivenUp = false;
    QEventLoop* Loop = nullptr;
  };
  std::shared_ptr<TState> state_;
};

}  // namespace dravel::demo

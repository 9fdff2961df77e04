#pragma once
// The threads of the sounds that play, on either system: at most maxSoundsPlaying at once,
// none after the end has begun, and an end that waits for them a bounded time.
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace tibbo::platform {

class SoundThreads {
 public:
  // Runs `play` on a thread of its own, unless the end has begun or maxSoundsPlaying are
  // running already. Out of memory or of threads: it does not run, and nothing is said.
  // Nothing that `play` throws leaves its thread.
  void start(std::function<void()> play);

  // The end: nothing starts after it. `tellPlayers` is called under the lock, after
  // stopping() turns true and wake() is notified; then the players are waited for, at most
  // soundStopWait. A player that does not finish is left behind to end with the process.
  void stopAll(const std::function<void()>& tellPlayers = {});

  // Sound off: nothing starts while it is off, and the players running when it goes off
  // stop (`tellPlayers` is called under the lock, after wake() is notified). Nobody waits.
  void setSilenced(bool silenced, const std::function<void()>& tellPlayers = {});

  // Sounds playing or about to.
  int playing();

  // For players that wait for their sound's end or the end of them all: under lock(), on
  // wake(), which stopAll() notifies.
  std::mutex& lock() { return lock_; }
  std::condition_variable& wake() { return wake_; }
  bool stopping() const { return stopping_; }  // under lock()
  // Under lock(): a player takes the count when it starts, and stops once it has moved on
  // (the sound was turned off since) or the end has begun.
  unsigned silences() const { return silences_; }
  bool toStop(unsigned silencesAtStart) const { return stopping_ || silences_ != silencesAtStart; }

 private:
  struct Thread {
    std::thread thread;
    std::shared_ptr<bool> done;  // set under the lock when the thread is about to end
  };
  void reapFinished();

  std::mutex lock_;
  std::condition_variable wake_;
  std::list<Thread> threads_;
  int playing_ = 0;
  bool stopping_ = false;
  bool silenced_ = false;
  unsigned silences_ = 0;
};

}  // namespace tibbo::platform

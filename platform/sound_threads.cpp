/*
 * Runs each sound on its own thread, with every count and flag under one mutex. start() adds a
 * thread unless the end has begun, sound is silenced or the limit is reached; each thread lowers
 * playing_ and sets its done flag under the lock. Finished threads are joined lazily on the next
 * start() or stopAll(). Players poll toStop() under lock() and wait on wake().
 */
#include "platform/sound_threads.h"

#include <utility>

#include "platform/sound_player.h"

namespace tibbo::platform {

void SoundThreads::start(std::function<void()> play) {
  std::lock_guard<std::mutex> hold(lock_);
  reapFinished();
  // Threads that ended are reaped first, so that their slots count again toward the limit.
  if (stopping_ || silenced_ || playing_ >= maxSoundsPlaying) return;
  try {
    Thread& slot = threads_.emplace_back();
    slot.done = std::make_shared<bool>(false);
    try {
      slot.thread = std::thread([this, play = std::move(play), done = slot.done]() noexcept {
        // An exception leaving the thread would end the program.
        try {
          play();
        } catch (...) {
        }
        std::lock_guard<std::mutex> hold(lock_);
        --playing_;
        *done = true;
        wake_.notify_all();
      });
    } catch (...) {
      threads_.pop_back();
      return;
    }
    // Counted only once the thread exists; the thread cannot decrement before this, since its own
    // lock_guard waits for start() to release lock_.
    ++playing_;
  } catch (...) {
  }
}

void SoundThreads::stopAll(const std::function<void()>& tellPlayers) {
  std::unique_lock<std::mutex> hold(lock_);
  stopping_ = true;
  wake_.notify_all();
  if (tellPlayers) tellPlayers();
  // wait_for releases the lock while waiting, so players can finish, decrement and notify;
  // afterwards only threads marked done are joined, and any others stay in threads_.
  wake_.wait_for(hold, soundStopWait, [this] { return playing_ == 0; });
  reapFinished();
}

void SoundThreads::setSilenced(bool silenced, const std::function<void()>& tellPlayers) {
  std::lock_guard<std::mutex> hold(lock_);
  if (silenced == silenced_) return;
  silenced_ = silenced;
  if (!silenced) return;
  // Raised only on going off; a player that recorded the old count sees toStop() turn true.
  // Turning sound back on stops nothing.
  ++silences_;
  wake_.notify_all();
  if (tellPlayers) tellPlayers();
}

int SoundThreads::playing() {
  std::lock_guard<std::mutex> hold(lock_);
  return playing_;
}

void SoundThreads::reapFinished() {
  for (auto it = threads_.begin(); it != threads_.end();) {
    if (*it->done) {
      it->thread.join();
      it = threads_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tibbo::platform

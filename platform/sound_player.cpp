#include "platform/sound_player.h"

#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/wav_file.h"

namespace tibbo::platform {
namespace {

using namespace std::chrono_literals;

// How often a player looks whether its sound has left the queue (or it must stop).
constexpr auto queuePoll = 10ms;

struct Samples {
  SDL_AudioFormat format;
  int channels, rate;
  std::vector<std::uint8_t> bytes;
};

// SDL has no 24-bit format: those samples go to 32 bits, the rest as they are.
Samples copySamples(const WavSound& sound) {
  Samples copy{AUDIO_S16LSB, sound.channels, sound.rate, {}};
  switch (sound.format) {
    case SampleFormat::unsigned8:
      copy.format = AUDIO_U8;
      break;
    case SampleFormat::signed16:
      copy.format = AUDIO_S16LSB;
      break;
    case SampleFormat::signed32:
      copy.format = AUDIO_S32LSB;
      break;
    case SampleFormat::float32:
      copy.format = AUDIO_F32LSB;
      break;
    case SampleFormat::signed24: {
      copy.format = AUDIO_S32LSB;
      copy.bytes.reserve(sound.samples.size() / 3 * 4);
      for (std::size_t i = 0; i + 3 <= sound.samples.size(); i += 3) {
        copy.bytes.push_back(0);
        copy.bytes.insert(copy.bytes.end(), sound.samples.begin() + static_cast<long>(i),
                          sound.samples.begin() + static_cast<long>(i) + 3);
      }
      return copy;
    }
  }
  copy.bytes.assign(sound.samples.begin(), sound.samples.end());
  return copy;
}

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

class Players {
 public:
  void start(Samples samples) {
    std::lock_guard<std::mutex> hold(lock_);
    reapFinished();
    if (stopping_ || playing_ >= maxSoundsPlaying) return;
    ++playing_;
    auto done = std::make_shared<bool>(false);
    threads_.push_back({std::thread([this, samples = std::move(samples), done] {
                          play(samples);
                          std::lock_guard<std::mutex> hold(lock_);
                          --playing_;
                          *done = true;
                        }),
                        done});
  }

  void stopAll() {
    std::list<Thread> threads;
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
      threads.swap(threads_);
    }
    wake_.notify_all();
    for (Thread& thread : threads) thread.thread.join();
  }

  int playing() {
    std::lock_guard<std::mutex> hold(lock_);
    return playing_;
  }

 private:
  struct Thread {
    std::thread thread;
    std::shared_ptr<bool> done;  // set under the lock when the thread is about to end
  };

  void reapFinished() {
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (*it->done) {
        it->thread.join();
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool audioReady() {
    std::call_once(initialised_, [this] {
      quietenAlsa();
      audioReady_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    });
    return audioReady_;
  }

  // Without a sound server SDL falls back to ALSA, whose library prints every failure to
  // find a device on standard error. No sound is no news: its messages go nowhere. The
  // library stays loaded, so the handler stays set for SDL's use of it.
  static void quietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(ignoreAlsaMessage);
  }

  void play(const Samples& samples) {
    if (!audioReady()) return;
    SDL_AudioSpec wanted{};
    wanted.freq = samples.rate;
    wanted.format = samples.format;
    wanted.channels = static_cast<Uint8>(samples.channels);
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = 0;
    {
      // Opening and closing devices from several threads at once is not SDL's to promise.
      std::lock_guard<std::mutex> hold(deviceLock_);
      device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts
    }
    if (device == 0) return;
    SDL_QueueAudio(device, samples.bytes.data(), static_cast<Uint32>(samples.bytes.size()));
    SDL_PauseAudioDevice(device, 0);
    std::unique_lock<std::mutex> hold(lock_);
    while (!stopping_ && SDL_GetQueuedAudioSize(device) > 0) wake_.wait_for(hold, queuePoll);
    // The last buffer handed to the device still has to be heard.
    const auto tail =
        std::chrono::milliseconds(1000 * obtained.samples / std::max(1, obtained.freq) + 20);
    if (!stopping_) wake_.wait_for(hold, tail, [this] { return stopping_; });
    hold.unlock();
    std::lock_guard<std::mutex> devices(deviceLock_);
    SDL_CloseAudioDevice(device);
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::list<Thread> threads_;
  int playing_ = 0;
  bool stopping_ = false;
  std::once_flag initialised_;
  bool audioReady_ = false;
  std::mutex deviceLock_;
};

Players& players() {
  static Players* all = new Players;  // never destroyed: the program ends with _exit
  return *all;
}

}  // namespace

void playSound(const Bytes& wav) {
  const WavSound sound = readWav(wav);
  if (!sound) return;
  players().start(copySamples(sound));
}

void stopAllSounds() { players().stopAll(); }

int soundsPlaying() { return players().playing(); }

}  // namespace tibbo::platform

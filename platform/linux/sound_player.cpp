#include "platform/sound_player.h"
#include "platform/linux/device_samples.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/failure_report.h"
#include "platform/files.h"
#include "platform/sound_threads.h"
#include "platform/wav_file.h"

namespace tibbo::platform {
namespace {

using namespace std::chrono_literals;

// A wake-up that reaches a player just before it waits is lost; it looks again this often.
constexpr auto endCheck = 100ms;

class Players;

// One sound on its way to the device: the file's bytes, read on the player's thread, and
// how far into its samples the device has come. The device's callback hands the samples
// out straight from the file, so nothing else holds a copy of them.
struct Playback {
  Bytes file;
  WavSound sound;       // its samples lie inside `file`
  std::size_t fed = 0;  // bytes of sound.samples handed to the device so far
  std::uint8_t silence = 0;
  bool endedSeen = false;  // the callback's own note that it has told the player
  bool ended = false;      // all of it handed over; written under the players' lock
  Players* players = nullptr;
};

// SDL has no 24-bit format: those samples go to the device as 32 bits.
SDL_AudioFormat deviceFormat(SampleFormat format) {
  switch (format) {
    case SampleFormat::unsigned8:
      return AUDIO_U8;
    case SampleFormat::signed16:
      return AUDIO_S16LSB;
    case SampleFormat::signed24:
    case SampleFormat::signed32:
      return AUDIO_S32LSB;
    case SampleFormat::float32:
      return AUDIO_F32LSB;
  }
  return AUDIO_S16LSB;
}

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// SDL's audio calls, bound when the first sound plays: a pet that plays no sound never
// loads SDL and the score of libraries it brings along, and starts without them. No SDL on
// the machine is no sound, as with no sound server.
class SdlAudio {
 public:
  static constexpr const char* soname = "libSDL2-2.0.so.0";

  bool load() {
    void* sdl = dlopen(soname, RTLD_NOW | RTLD_LOCAL);  // kept loaded for the process's life
    return sdl != nullptr && bind(sdl, "SDL_InitSubSystem", initSubSystem) &&
           bind(sdl, "SDL_OpenAudioDevice", openAudioDevice) &&
           bind(sdl, "SDL_PauseAudioDevice", pauseAudioDevice) &&
           bind(sdl, "SDL_CloseAudioDevice", closeAudioDevice);
  }

  decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;

 private:
  template <typename Function>
  static bool bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
  }
};

class Players {
 public:
  void start(std::string path, std::uint64_t maxBytes) {
    threads_.start([this, path = std::move(path), maxBytes] { play(path, maxBytes); });
  }

  // Waits for the players to stop, but not for a sound server that no longer answers.
  void stopAll() { threads_.stopAll(); }

  void setSilenced(bool silenced) { threads_.setSilenced(silenced); }

  int playing() { return threads_.playing(); }

  // From the device's callback, once all of a sound has been handed over.
  void noteEnded(Playback& playback) {
    {
      std::lock_guard<std::mutex> hold(threads_.lock());
      playback.ended = true;
    }
    threads_.wake().notify_all();
  }

 private:
  bool audioReady() {
    std::call_once(initialised_, [this] {
      quietenAlsa();
      audioReady_ = sdl_.load() && sdl_.initSubSystem(SDL_INIT_AUDIO) == 0;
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

  static void feedDevice(void* userdata, Uint8* stream, int length) {
    auto& playback = *static_cast<Playback*>(userdata);
    const auto room = static_cast<std::size_t>(length);
    const std::size_t filled = copySamplesForDevice(playback.sound.format, playback.sound.samples,
                                                    playback.fed, stream, room);
    std::memset(stream + filled, playback.silence, room - filled);
    if (filled < room && !playback.endedSeen) {
      playback.endedSeen = true;
      playback.players->noteEnded(playback);
    }
  }

  void play(const std::string& path, std::uint64_t maxBytes) {
    unsigned silencesAtStart = 0;
    {
      std::lock_guard<std::mutex> hold(threads_.lock());
      silencesAtStart = threads_.silences();
    }
    Playback playback;
    playback.players = this;
    FileRead read = readFile(path, maxBytes);
    explainFailure("sound", path, read);
    playback.file = std::move(read.bytes);
    playback.sound = readWav(playback.file);
    if (!playback.sound && !playback.file.empty())
      explainFailure("sound", path, playback.sound.refusal);
    if (!playback.sound || !audioReady()) return;
    SDL_AudioSpec wanted{};
    wanted.freq = playback.sound.rate;
    wanted.format = deviceFormat(playback.sound.format);
    wanted.channels = static_cast<Uint8>(playback.sound.channels);
    wanted.samples = 1024;
    wanted.callback = feedDevice;
    wanted.userdata = &playback;
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = 0;
    {
      // Opening and closing devices from several threads at once is not SDL's to promise.
      std::lock_guard<std::mutex> hold(deviceLock_);
      device = sdl_.openAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts
    }
    if (device == 0) return;
    playback.silence = obtained.silence;
    sdl_.pauseAudioDevice(device, 0);
    std::unique_lock<std::mutex> hold(threads_.lock());
    const auto toStop = [&] { return threads_.toStop(silencesAtStart); };
    while (!toStop() && !playback.ended) threads_.wake().wait_for(hold, endCheck);
    // The last buffer handed to the device still has to be heard.
    const auto tail =
        std::chrono::milliseconds(1000 * obtained.samples / std::max(1, obtained.freq) + 20);
    if (!toStop()) threads_.wake().wait_for(hold, tail, toStop);
    hold.unlock();
    std::lock_guard<std::mutex> devices(deviceLock_);
    sdl_.closeAudioDevice(device);  // the callback has run for the last time when it returns
  }

  SoundThreads threads_;
  std::once_flag initialised_;
  SdlAudio sdl_;
  bool audioReady_ = false;
  std::mutex deviceLock_;
};

Players& players() {
  static Players* all = new Players;  // never destroyed: the program ends with _exit
  return *all;
}

}  // namespace

std::size_t copySamplesForDevice(SampleFormat format, ByteView samples, std::size_t& fed,
                                 std::uint8_t* out, std::size_t room) {
  if (format != SampleFormat::signed24) {
    const std::size_t n = std::min(room, samples.size() - fed);
    std::memcpy(out, samples.data() + fed, n);
    fed += n;
    return n;
  }
  std::size_t filled = 0;
  while (filled + 4 <= room && fed + 3 <= samples.size()) {
    out[filled] = 0;
    std::memcpy(out + filled + 1, samples.data() + fed, 3);
    filled += 4;
    fed += 3;
  }
  return filled;
}

void playSoundFile(std::string path, std::uint64_t maxBytes) {
  players().start(std::move(path), maxBytes);
}

void setSoundOn(bool on) { players().setSilenced(!on); }

void stopAllSounds() { players().stopAll(); }

int soundsPlaying() { return players().playing(); }

}  // namespace tibbo::platform

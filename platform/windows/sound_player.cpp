#include "platform/sound_player.h"

#include <windows.h>
// After <windows.h>, which they need.
#include <mmreg.h>
#include <mmsystem.h>

#include <type_traits>
#include <utility>

#include "platform/failure_report.h"
#include "platform/files.h"
#include "platform/sound_threads.h"
#include "platform/wav_file.h"

namespace tibbo::platform {
namespace {

// How often a playing sound looks whether the sound was turned off, besides the event that
// says so: the event may have been set and reset before the player began to wait.
constexpr DWORD silenceCheckMs = 50;

// Closes a handle on every path out of a function.
struct EventHandle {
  HANDLE handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EventHandle() = default;
  EventHandle(const EventHandle&) = delete;
  EventHandle& operator=(const EventHandle&) = delete;
  ~EventHandle() {
    if (handle != nullptr) CloseHandle(handle);
  }
};

// waveOut's calls, bound by name from winmm.dll in the system's folder: winmm is no known
// DLL, so a program that imported it would take a winmm.dll planted beside it. Without it
// the pet plays no sound, as without a device.
struct WaveOut {
  decltype(&::waveOutOpen) open = nullptr;
  decltype(&::waveOutPrepareHeader) prepare = nullptr;
  decltype(&::waveOutWrite) write = nullptr;
  decltype(&::waveOutReset) reset = nullptr;
  decltype(&::waveOutUnprepareHeader) unprepare = nullptr;
  decltype(&::waveOutClose) close = nullptr;

  WaveOut() {
    HMODULE winmm = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (winmm == nullptr) return;
    const auto bind = [winmm](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(
          reinterpret_cast<void*>(GetProcAddress(winmm, name)));
    };
    bind(open, "waveOutOpen");
    bind(prepare, "waveOutPrepareHeader");
    bind(write, "waveOutWrite");
    bind(reset, "waveOutReset");
    bind(unprepare, "waveOutUnprepareHeader");
    bind(close, "waveOutClose");
  }
  bool usable() const { return open && prepare && write && reset && unprepare && close; }
};

const WaveOut& waveOut() {
  static const WaveOut calls;  // bound once, by the first player
  return calls;
}

int bitsOf(SampleFormat format) {
  switch (format) {
    case SampleFormat::unsigned8:
      return 8;
    case SampleFormat::signed16:
      return 16;
    case SampleFormat::signed24:
      return 24;
    case SampleFormat::signed32:
    case SampleFormat::float32:
      return 32;
  }
  return 16;
}

// The extensible format's sub-formats (KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT): the plain
// format's tag, then the same fixed tail. Written out, as the headers only declare them.
constexpr GUID subFormat(WORD tag) {
  return GUID{tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

// The sound's format as waveOut takes it: plain PCM for 8 and 16 bits, the extensible
// format for 24 and 32 bits and for floats, which plain PCM cannot describe.
WAVEFORMATEXTENSIBLE deviceFormat(const WavSound& sound) {
  WAVEFORMATEXTENSIBLE device{};
  WAVEFORMATEX& format = device.Format;
  const int bits = bitsOf(sound.format);
  format.nChannels = static_cast<WORD>(sound.channels);
  format.nSamplesPerSec = static_cast<DWORD>(sound.rate);
  format.wBitsPerSample = static_cast<WORD>(bits);
  format.nBlockAlign = static_cast<WORD>(sound.channels * bits / 8);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  if (bits <= 16) {
    format.wFormatTag = WAVE_FORMAT_PCM;
    return device;
  }
  format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
  device.Samples.wValidBitsPerSample = static_cast<WORD>(bits);
  device.dwChannelMask =
      sound.channels == 2 ? (SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT) : SPEAKER_FRONT_CENTER;
  device.SubFormat =
      subFormat(sound.format == SampleFormat::float32 ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM);
  return device;
}

class Players {
 public:
  Players()
      : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        silence_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

  void start(std::string path, std::uint64_t maxBytes) {
    if (stop_ != nullptr)
      threads_.start([this, path = std::move(path), maxBytes] { play(path, maxBytes); });
  }

  // Waits for the players to stop, but not for a device that no longer answers.
  void stopAll() {
    threads_.stopAll([this] {
      if (stop_ != nullptr) SetEvent(stop_);
    });
  }

  // The silence event stays set while the sound is off. A player that starts waiting
  // after it was set and reset again still sees the count move at its next check.
  void setSilenced(bool silenced) {
    if (silence_ == nullptr) return;
    if (!silenced) ResetEvent(silence_);
    threads_.setSilenced(silenced, [this] { SetEvent(silence_); });
  }

  int playing() { return threads_.playing(); }

 private:
  bool toStop(unsigned silencesAtStart) {
    std::lock_guard<std::mutex> hold(threads_.lock());
    return threads_.toStop(silencesAtStart);
  }

  // The whole sound goes to the device as one buffer, straight from the file's bytes.
  void play(const std::string& path, std::uint64_t maxBytes) {
    unsigned silencesAtStart = 0;
    {
      std::lock_guard<std::mutex> hold(threads_.lock());
      silencesAtStart = threads_.silences();
    }
    const FileRead file = readFile(path, maxBytes);
    explainFailure("sound", path, file);
    const WavSound sound = readWav(file.bytes);
    if (!sound) {
      if (!file.bytes.empty()) explainFailure("sound", path, sound.refusal);
      return;
    }
    EventHandle deviceEvent;  // set by the device when it opens, finishes a buffer, closes
    if (deviceEvent.handle == nullptr) return;
    WAVEFORMATEXTENSIBLE format = deviceFormat(sound);
    HWAVEOUT device = nullptr;
    const WaveOut& out = waveOut();
    if (!out.usable() || out.open(&device, WAVE_MAPPER, &format.Format,
                                  reinterpret_cast<DWORD_PTR>(deviceEvent.handle), 0,
                                  CALLBACK_EVENT) != MMSYSERR_NOERROR)
      return;
    WAVEHDR buffer{};
    // waveOut only reads an output buffer, though its type would let it write.
    buffer.lpData = reinterpret_cast<LPSTR>(const_cast<std::uint8_t*>(sound.samples.data()));
    buffer.dwBufferLength = static_cast<DWORD>(sound.samples.size());
    bool written = out.prepare(device, &buffer, sizeof buffer) == MMSYSERR_NOERROR;
    const bool prepared = written;
    if (written) written = out.write(device, &buffer, sizeof buffer) == MMSYSERR_NOERROR;
    const HANDLE waits[] = {deviceEvent.handle, stop_, silence_};
    const DWORD waitCount = silence_ != nullptr ? 3 : 2;
    while (written && (buffer.dwFlags & WHDR_DONE) == 0 && !toStop(silencesAtStart)) {
      const DWORD woken = WaitForMultipleObjects(waitCount, waits, FALSE, silenceCheckMs);
      if (woken != WAIT_OBJECT_0 && woken != WAIT_TIMEOUT) break;
    }
    out.reset(device);  // hands the buffer back at once if it is still playing
    if (prepared) out.unprepare(device, &buffer, sizeof buffer);
    out.close(device);
  }

  SoundThreads threads_;
  HANDLE stop_;     // set once, at the end, for every player at once
  HANDLE silence_;  // set while the sound is off
};

Players& players() {
  static Players* all = new Players;  // never destroyed: players left behind may still use it
  return *all;
}

}  // namespace

void playSoundFile(std::string path, std::uint64_t maxBytes) {
  players().start(std::move(path), maxBytes);
}

void setSoundOn(bool on) { players().setSilenced(!on); }

void stopAllSounds() { players().stopAll(); }

int soundsPlaying() { return players().playing(); }

}  // namespace tibbo::platform

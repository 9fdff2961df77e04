#pragma once
// What the cat's behaviour asks of its host, in the pet's own words. The program answers
// with the real window (app/pet_window_host.h); tests answer with a recording stand-in on
// a virtual clock.
#include <cstdint>
#include <string>

#include "common/bytes.h"
#include "common/win32_calls.h"

namespace tibbo {

struct ScreenPoint {
  int x = 0, y = 0;
};

class PetHost {
 public:
  virtual ~PetHost() = default;

  // The whole file, or the empty buffer when it is missing, unreadable, not a regular file
  // or larger than maxBytes.
  virtual Bytes readFile(const std::string& path, std::size_t maxBytes) = 0;
  // Sets a sprite's picture on the stage; undecodable bytes leave it without one.
  virtual void setSpritePicture(int sprite, Bytes picture) = 0;
  // True while the pet window is shown; false once its destruction has begun.
  virtual bool petWindowVisible() = 0;
  // The sound-sync timer's period: a new value restarts it, 0 or less stops it.
  virtual void setSoundSyncPeriod(int ms) = 0;
  // Starts the sound in a WAV file and returns at once: the file is read and played away
  // from the caller's thread, so that a big one holds up no frame. Sounds overlap. A file
  // that is missing, larger than maxBytes or no sound we play plays nothing.
  virtual void playSoundFile(const std::string& path, std::size_t maxBytes) = 0;
  // Dispatches what is waiting, never blocking.
  virtual void processEvents() = 0;
  // The millisecond tick count: monotonic, 32 bits, wrapping.
  virtual std::uint32_t tickCount() = 0;
  // The waitable-timer calls of the paced wait.
  virtual Win32Calls& win32() = 0;

  // The mouse pointer's position on the screen.
  virtual ScreenPoint mousePosition() = 0;
  // The pet window's outer top-left corner on the screen.
  virtual ScreenPoint petWindowPlace() = 0;
  // The pointer over the stage: the 4 bytes of the integer 14 for the hand, or the bytes
  // of a cursor file. Bytes that are neither leave it as it was.
  virtual void setStagePointer(ByteView pointer) = 0;
  // Pointer picture 1..12 (data/pointer_pictures.h) as a whole cursor file; empty for any
  // other number.
  virtual ByteView pointerPicture(int number) = 0;
  // Lets the left-button press being handled carry the pet window: dragged with the button
  // held, the window follows the pointer (the window manager moves it); released where it
  // was pressed, the press leaves the window where it is.
  virtual void carryWindowOnDrag() = 0;
  // The random generator: seeded from the clock, then drawn from lo..hi inclusive.
  virtual void seedRandom() = 0;
  virtual int randomNumber(int lo, int hi) = 0;
};

}  // namespace tibbo

#pragma once
// The program's one top-level window, made from its template.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "platform/window_template.h"
#include "settings/window_place.h"

namespace tibbo::platform {

inline constexpr int maxWindowSide = 32627;

// What the About box tells, each in the user's language.
struct AboutNote {
  std::string title;           // the box's title
  std::string name;            // the pet's name, large
  std::string version;         // "Version 0.1.0"
  std::string summary;         // a line on what it is
  std::string licence;         // a line on the licence
  std::string identification;  // the label's whole text
  std::string closeCaption;    // the button that closes the box
};

class HostWindow {
 public:
  // Loading: with event delivery off, the window (hidden, frameless, centred by the
  // template size) and its controls are made; then delivery comes back on, `created` is
  // raised, and the window is shown. `firstActivated` follows once, after the first
  // paint, from the event loop. `loaded` holds the window before `created` is raised.
  // False when the window cannot be made.
  static bool load(const WindowTemplate& layout, WindowEvents events,
                   std::unique_ptr<HostWindow>& loaded);

  virtual ~HostWindow() = default;

  virtual int left() const = 0;  // outer rectangle, screen coordinates
  virtual int top() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Applied at once, keeping the top-left corner; clamped to 0..32627.
  virtual void setWidth(int width) = 0;
  virtual void setHeight(int height) = 0;
  // True while shown; false once destruction has begun.
  virtual bool visible() const = 0;
  // Queued: carried out at the next dispatch. At once: destroyed before returning.
  virtual void requestDestruction(bool atOnce) = 0;
  // Lets the left-button press being handled carry the window: once the pointer has moved
  // past the toolkit's drag threshold with the button held, the window manager moves the
  // window with the pointer; a release before that leaves it where it is. Called outside a
  // press's handler, it does nothing.
  virtual void carryOnDrag() = 0;

  // A new period restarts the timer from now; the same period changes nothing; 0 or less
  // stops it. Unknown names are ignored.
  virtual void setTimerPeriod(std::string_view timer, int ms) = 0;
  virtual int timerPeriod(std::string_view timer) const = 0;

  // A visible sprite without a picture, at (left, top) inside the box's edge; returns its
  // number (from 1), or 0 when the box or the template does not exist.
  virtual int createSprite(std::string_view box, std::string_view spriteTemplate, int left,
                           int top) = 0;
  // Drops the old picture and decodes the new one at its natural size; undecodable bytes
  // leave no picture. Unknown sprites are ignored. `keepAs` and `source`: see Stage
  // (platform/stage.h).
  virtual void setSpritePicture(std::string_view box, int sprite, Bytes picture,
                                std::string keepAs = {}, std::string source = {}) = 0;
  // The pointer over the box: the 4 bytes of the integer 14 select the pointing hand, the
  // bytes of a cursor file its first image. Anything else leaves the pointer as it was.
  virtual void setPointer(std::string_view box, ByteView pointer) = 0;

  // Kept above other windows, or not (the window starts as any other).
  virtual void setKeepOnTop(bool on) = 0;
  // Moves the window's outer top-left corner to (left, top) on the screen.
  virtual void moveTo(int left, int top) = 0;
  // The monitors connected now, their work areas, and which is the primary one.
  virtual std::vector<settings::Monitor> monitors() const = 0;
  // The About box, owned by this window: it does not stop the pet, and a second request
  // while it is open brings it forward rather than opening another.
  virtual void showAbout(const AboutNote& note) = 0;
};

}  // namespace tibbo::platform

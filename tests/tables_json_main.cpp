// Writes the pet's tables as JSON for the end-to-end tests and the benchmarks, which are
// Python and would otherwise keep copies of them:  tables_json <out.json>
// Every value comes from the header or table that owns it; nothing is typed here.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/pet_window_template.h"
#include "app/skin_engine_setup.h"
#include "data/action_table.h"
#include "data/body_regions.h"
#include "data/embedded.h"
#include "data/frame_names.h"
#include "data/picture_limits.h"
#include "data/picture_sizes.h"
#include "data/pointer_pictures.h"
#include "platform/run_time_error.h"

namespace {

using namespace tibbo;

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      // The eight bytes hold the six characters and the terminating NUL.
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;  // UTF-8 passes through as it is
    }
  }
  return out + "\"";
}

// An object or an array written member by member, commas in between.
class Members {
 public:
  // The opening bracket is written at construction and the closing one at destruction. A nested
  // Members must therefore be destroyed before its parent writes another member, or its bracket
  // lands in the wrong place.
  Members(std::ostream& out, char open, char close) : out_(out), close_(close) { out_ << open; }
  ~Members() { out_ << close_; }
  Members(const Members&) = delete;
  Members& operator=(const Members&) = delete;

  // The next member of an object: its key; the caller writes the value.
  std::ostream& key(std::string_view name) { return next() << quoted(name) << ": "; }
  // The next element of an array.
  std::ostream& next() {
    // Puts a comma before every member but the first.
    if (count_++ > 0) out_ << ", ";
    return out_;
  }

 private:
  // Held by reference, so the stream must outlive this object.
  std::ostream& out_;
  char close_;
  int count_ = 0;
};

void writePlace(std::ostream& out, const ControlPlace& place, std::string_view text) {
  Members object(out, '{', '}');
  object.key("left") << place.left;
  object.key("top") << place.top;
  object.key("width") << place.width;
  object.key("height") << place.height;
  object.key("text") << quoted(text);
}

void writeWindow(std::ostream& out) {
  const platform::WindowTemplate& drawnUp = petWindowTemplate();
  Members window(out, '{', '}');
  window.key("caption") << quoted(drawnUp.caption);
  window.key("width") << petWindowWidth;
  window.key("height") << petWindowHeight;
  window.key("template_width") << drawnUp.width;
  window.key("template_height") << drawnUp.height;
  window.key("stage_width") << data::stagePictureWidth;
  window.key("stage_height") << data::stagePictureHeight;
  // key() returns the stream after the key and colon, so writePlace writes its object as this
  // member's value.
  writePlace(window.key("button"), closeButtonPlace, closeButtonText);
  writePlace(window.key("label"), identificationLabelPlace, identificationText);
}

void writeFrames(std::ostream& out) {
  Members frames(out, '{', '}');
  frames.key("animations_folder") << quoted(data::animationsFolder);
  frames.key("sounds_folder") << quoted(data::soundsFolder);
  {
    Members blink(frames.key("blink"), '[', ']');
    for (std::string_view name : data::blinkFrames) blink.next() << quoted(name);
  }
  frames.key("blink_resting_ms") << data::blinkRestingMs;
  frames.key("blink_shut_ms") << data::blinkShutMs;
  frames.key("idle_rest_ms") << data::idleRestMs;
  frames.key("frame_interval_ms") << data::frameIntervalMs;
  frames.key("max_frame_file_bytes") << data::maxFrameFileBytes;
}

void writeActions(std::ostream& out) {
  Members actions(out, '[', ']');
  for (const data::ActionRow& row : data::actionTable) {
    Members action(actions.next(), '{', '}');
    action.key("number") << row.number;
    action.key("name") << quoted(row.name);
    action.key("prefix") << quoted(row.framePrefix);
    action.key("frames") << row.frameCount;
    {
      Members names(action.key("frame_names"), '[', ']');
      // Frame names are numbered from 1 to frameCount; a count of zero leaves the array empty.
      for (int number = 1; number <= row.frameCount; ++number)
        names.next() << quoted(data::actionFrameName(row.framePrefix, number));
    }
    // An action without a delay gets JSON null.
    if (row.soundDelayMs)
      action.key("sound_delay_ms") << *row.soundDelayMs;
    else
      action.key("sound_delay_ms") << "null";
    // It needs no block of its own: it is the action's last member and is declared after `action`,
    // so it closes first.
    Members sounds(action.key("sounds"), '[', ']');
    // Random-fart actions list every fart file, numbered from 1, before any named in the row;
    // empty names in the row are skipped.
    if (row.cue == data::SoundCue::randomFart)
      for (int digit = 1; digit <= data::fartSoundCount; ++digit)
        sounds.next() << quoted(data::fartSoundName(digit));
    for (std::string_view file : row.soundFiles)
      if (!file.empty()) sounds.next() << quoted(file);
  }
}

void writeDrinkOrEat(std::ostream& out) {
  Members actions(out, '[', ']');
  actions.next() << data::action::drink;
  actions.next() << data::action::eat;
}

void writeRegions(std::ostream& out) {
  Members regions(out, '[', ']');
  for (const data::BodyRegion& row : data::bodyRegions) {
    Members region(regions.next(), '{', '}');
    region.key("number") << row.number;
    region.key("part") << quoted(row.part);
    region.key("left") << row.left;
    region.key("right") << row.right;
    region.key("top") << row.top;
    region.key("bottom") << row.bottom;
    // The drink-or-eat marker expands into both actions; every other region gets a one-element
    // array.
    if (row.action == data::drinkOrEat) {
      writeDrinkOrEat(region.key("actions"));  // either, at random
    } else {
      Members actions(region.key("actions"), '[', ']');
      actions.next() << row.action;
    }
    region.key("picture") << row.pointerPicture;
  }
}

void writePointers(std::ostream& out) {
  Members pointers(out, '{', '}');
  pointers.key("side") << data::pointerPictureSide;
  pointers.key("hand") << data::handPointerNumber;
  // Like the sounds array above, it closes before `pointers` because it is declared later and is
  // the last member.
  Members pictures(pointers.key("pictures"), '[', ']');
  for (const data::PointerPicture& row : data::pointerPictures) {
    Members picture(pictures.next(), '{', '}');
    picture.key("number") << row.number;
    picture.key("hotspot_x") << row.hotspotX;
    picture.key("hotspot_y") << row.hotspotY;
    picture.key("name") << quoted(row.name);
  }
}

void writeSounds(std::ostream& out) {
  Members sounds(out, '{', '}');
  sounds.key("max_file_bytes") << data::maxSoundFileBytes;
}

void writeSkins(std::ostream& out) {
  Members skins(out, '{', '}');
  skins.key("count") << data::skinCount;
  skins.key("pet_skin") << petSkinNumber;
  skins.key("engine_library") << quoted(skinEngineLibrary);
  skins.key("engine_error_title") << quoted(platform::runTimeErrorTitle);
  // The message text is built by the platform code from the library and function names.
  skins.key("engine_missing_attach")
      << quoted(platform::missingFunctionMessage(skinEngineLibrary, attachResFunction));
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count prints the usage and returns 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <out.json>\n", argv[0]);
    return 2;
  }
  // The JSON is built in memory. Its scope closes the top object before the newline and the one
  // write to the file.
  std::ostringstream json;
  {
    Members top(json, '{', '}');
    writeWindow(top.key("window"));
    writeFrames(top.key("frames"));
    writeActions(top.key("actions"));
    writeDrinkOrEat(top.key("drink_or_eat"));
    writeRegions(top.key("regions"));
    writePointers(top.key("pointers"));
    writeSounds(top.key("sounds"));
    writeSkins(top.key("skins"));
  }
  json << '\n';
  // Binary mode keeps the newline as a single byte on every platform.
  std::ofstream file(argv[1], std::ios::binary);
  file << json.str();
  // A file that could not be opened leaves the stream failed, so it is reported here too and main
  // returns 1.
  if (!file.flush()) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

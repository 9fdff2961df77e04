// tibbo-art: draws every picture the stage shows, and the pointer pictures, into a build folder.
//
//   tibbo-art <build-dir> [--overlay <png>] [--only <action>] [--pointers-only] [--pointer-sheet
//   <png>]
//
// writes the blink frames and every frame of every action into <build-dir>/animations/
// under the names data/ gives them (data/frame_names.h), the stage background in
// <build-dir>/generated/, and the pointer pictures as cursor files
// <build-dir>/generated/pointers/pointer_NN.cur. --only draws just that action's frames
// (and the pointers); --pointers-only draws just the pointers. --overlay also writes a
// drawing aid: the stage with the clickable body-part rectangles over it. --pointer-sheet
// writes a contact sheet of the pointer pictures, read back from their files. The output
// is the same, byte for byte, on every run.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data/action_table.h"
#include "data/frame_names.h"
#include "data/picture_sizes.h"
#include "data/pointer_pictures.h"

#include "art/cat/cat.h"
#include "art/paint/cursor_file.h"
#include "art/paint/files.h"
#include "art/paint/jpeg_writer.h"
#include "art/paint/overlay.h"
#include "art/pointers/pointers.h"
#include "art/scenes/action.h"
#include "art/scenes/room.h"
#include "art/scenes/stage.h"

namespace fs = std::filesystem;
using namespace tibbo::art;

namespace {

// Chosen so a frame comes out at about 30 KB and the background at about 24 KB.
constexpr int kFrameQuality = 85;
constexpr int kBackgroundQuality = 82;

struct FrameJob {
  const tibbo::data::ActionRow* action;
  ActionDrawing drawing;
  int frame;
};

fs::path action_frame_path(const fs::path& animations, const tibbo::data::ActionRow& action,
                           int frame) {
  return animations / tibbo::data::actionFrameName(action.framePrefix, frame);
}

// Every frame is independent of the others, so they are drawn on all cores; the bytes
// do not depend on which thread drew them.
void draw_actions(const fs::path& animations, cairo_surface_t* room, const Canvas& canvas,
                  const std::string& only) {
  std::vector<FrameJob> jobs;
  for (const auto& action : tibbo::data::actionTable) {
    if (!only.empty() && action.name != only) continue;
    const ActionDrawing drawing = find_action_drawing(action.number);
    if (drawing == nullptr)
      throw std::runtime_error("nothing draws the action " + std::string(action.name));
    fs::create_directories(action_frame_path(animations, action, 1).parent_path());
    for (int frame = 1; frame <= action.frameCount; ++frame)
      jobs.push_back({&action, drawing, frame});
  }
  if (!only.empty() && jobs.empty()) throw std::runtime_error("no action is called " + only);

  std::atomic<std::size_t> next{0};
  std::mutex failure_lock;
  std::string failure;
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const FrameJob& job = jobs[i];
      try {
        const ActionFrame frame = job.drawing(job.frame, job.action->frameCount);
        const Surface picture = render_stage(room, canvas, frame);
        write_jpeg(picture.get(), action_frame_path(animations, *job.action, job.frame),
                   kFrameQuality);
      } catch (const std::exception& e) {
        const std::lock_guard<std::mutex> hold(failure_lock);
        failure = e.what();
        next = jobs.size();
      }
    }
  };
  std::vector<std::thread> workers;
  const unsigned count = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < count; ++i) workers.emplace_back(work);
  for (auto& worker : workers) worker.join();
  if (!failure.empty()) throw std::runtime_error(failure);
}

// The pointer pictures, pointer_01.cur to pointer_12.cur after the table's numbers.
void write_pointers(const fs::path& folder, const fs::path& sheet) {
  fs::create_directories(folder);
  std::vector<std::vector<std::uint8_t>> files;
  for (const auto& picture : tibbo::data::pointerPictures) {
    const Surface drawn = draw_pointer_picture(picture.number);
    files.push_back(encode_cursor(drawn.get(), picture.hotspotX, picture.hotspotY));
    if (files.back().size() != tibbo::data::pointerPictureFileBytes)
      throw std::runtime_error("pointer picture " + std::string(picture.name) +
                               " has the wrong size");
    char name[32];
    std::snprintf(name, sizeof name, "pointer_%02d.cur", picture.number);
    write_file(folder / name, files.back());
  }
  if (!sheet.empty()) write_pointer_sheet(files, sheet);
}

int run(const fs::path& out, const fs::path& overlay, const std::string& only, bool pointers_only,
        const fs::path& pointer_sheet) {
  const fs::path generated = out / "generated";
  const fs::path animations = out / tibbo::data::animationsFolder;
  fs::create_directories(generated);
  write_pointers(generated / "pointers", pointer_sheet);
  if (pointers_only) return 0;

  const Canvas canvas;
  const Surface room = render_room(canvas);
  draw_actions(animations, room.get(), canvas, only);
  if (!only.empty()) return 0;

  // Blink: the resting cat (the picture every action starts and ends on), the eyes shut for
  // the tenth of a second the blink frame shows, then open again for the two-second rest
  // with a glance aside. The glance makes the rest differ from the resting picture, so the
  // eyes move now and then instead of staring, and the rest is never mistaken for it.
  CatPose blink[3];
  blink[1].eye_left.open = blink[1].eye_right.open = 0.0;
  blink[2].gaze_x = -0.6;
  blink[2].gaze_y = 0.2;
  static_assert(std::size(blink) == tibbo::data::blinkFrames.size());
  for (std::size_t i = 0; i < std::size(blink); ++i) {
    const Surface frame = render_stage(room.get(), canvas, blink[i]);
    const fs::path file = animations / tibbo::data::blinkFrames[i];
    fs::create_directories(file.parent_path());
    write_jpeg(frame.get(), file, kFrameQuality);
  }

  // The stage background stands in for the cat before the first frame shows.
  const Surface rest = render_stage(room.get(), canvas, CatPose{});
  write_jpeg(rest.get(), generated / "stage_background.jpg", kBackgroundQuality);
  if (!overlay.empty()) write_region_overlay(rest.get(), overlay);

  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out, overlay, pointer_sheet;
  std::string only;
  bool pointers_only = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--overlay" && i + 1 < argc)
      overlay = argv[++i];
    else if (arg == "--only" && i + 1 < argc)
      only = argv[++i];
    else if (arg == "--pointers-only")
      pointers_only = true;
    else if (arg == "--pointer-sheet" && i + 1 < argc)
      pointer_sheet = argv[++i];
    else if (out.empty() && !arg.starts_with("-"))
      out = arg;
    else {
      out.clear();
      break;
    }
  }
  if (out.empty()) {
    std::fprintf(
        stderr,
        "usage: tibbo-art <build-dir> [--overlay <png>] [--only <action>] [--pointers-only]"
        " [--pointer-sheet <png>]\n");
    return 2;
  }
  try {
    return run(out, overlay, only, pointers_only, pointer_sheet);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tibbo-art: %s\n", e.what());
    return 1;
  }
}

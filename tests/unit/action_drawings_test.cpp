// Every action's drawing takes its timing from the count of frames it is drawn at, not
// from fixed frame numbers: drawn at about twice its count, each of its frames comes back
// at the same point of the action and looks the same. At any count it starts and ends on
// the resting cat, the picture the idle blink starts from, so nothing jumps between them.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "art/cat/cat.h"
#include "art/paint/raster.h"
#include "art/scenes/action.h"
#include "art/scenes/room.h"
#include "art/scenes/stage.h"
#include "data/action_table.h"

namespace tibbo::art {
namespace {

struct Drawn {
  int frame;
  int count;
};

// Two pictures that should be the same: frame `a` of an action against frame `b` of it,
// or against the resting cat when there is no `b`.
struct Comparison {
  const data::ActionRow* action;
  Drawn a;
  std::optional<Drawn> b;

  std::string describe() const {
    std::string text = std::string(action->name) + ": frame " + std::to_string(a.frame) + " of " +
                       std::to_string(a.count) + " against ";
    if (!b) return text + "the resting cat";
    return text + "frame " + std::to_string(b->frame) + " of " + std::to_string(b->count);
  }
};

// How many pixels of two pictures differ; every pixel when their sizes do.
long differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
  const int width = cairo_image_surface_get_width(a);
  const int height = cairo_image_surface_get_height(a);
  if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b))
    return static_cast<long>(width) * height;
  long differing = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* rowA = pixel_row(a, y);
    const std::uint32_t* rowB = pixel_row(b, y);
    for (int x = 0; x < width; ++x)
      if ((rowA[x] & 0xffffffu) != (rowB[x] & 0xffffffu)) ++differing;  // RGB24: no alpha
  }
  return differing;
}

// The differing pixels of each comparison, drawn on every core as the generator does;
// the drawing is deterministic, whichever thread draws.
std::vector<long> compare(const std::vector<Comparison>& comparisons) {
  const Canvas canvas;
  const Surface room = render_room(canvas);
  const Surface resting = render_stage(room.get(), canvas, CatPose{});
  const auto draw = [&](const data::ActionRow& action, Drawn drawn) {
    return render_stage(room.get(), canvas,
                        find_action_drawing(action.number)(drawn.frame, drawn.count));
  };
  std::vector<long> differing(comparisons.size(), 0);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < comparisons.size(); i = next++) {
      const Comparison& c = comparisons[i];
      const Surface a = draw(*c.action, c.a);
      const Surface b = c.b ? draw(*c.action, *c.b) : nullptr;
      differing[i] = differingPixels(a.get(), c.b ? b.get() : resting.get());
    }
  };
  std::vector<std::thread> workers(std::max(1u, std::thread::hardware_concurrency()));
  for (auto& worker : workers) worker = std::thread(work);
  for (auto& worker : workers) worker.join();
  return differing;
}

void expectAllSame(const std::vector<Comparison>& comparisons) {
  const std::vector<long> differing = compare(comparisons);
  for (std::size_t i = 0; i < comparisons.size(); ++i)
    EXPECT_EQ(differing[i], 0) << comparisons[i].describe() << ": pixels that differ";
}

TEST(ActionDrawings, EveryActionHasADrawing) {
  for (const data::ActionRow& action : data::actionTable)
    EXPECT_NE(find_action_drawing(action.number), nullptr) << action.name;
}

// Frame f of n and frame 2f - 1 of 2n - 1 lie at the same point of the action; a drawing
// that keys on frame numbers instead of the count draws them differently. A few frames
// spread over each action, where its keys are busy, keep the test quick.
TEST(ActionDrawings, DrawnAtAnotherCountEveryFrameKeepsItsPlaceInTheAction) {
  std::vector<Comparison> comparisons;
  for (const data::ActionRow& action : data::actionTable) {
    const int n = action.frameCount;
    for (const int frame : {2, 1 + n / 3, 1 + 2 * n / 3})
      comparisons.push_back({&action, {frame, n}, Drawn{2 * frame - 1, 2 * n - 1}});
  }
  expectAllSame(comparisons);
}

TEST(ActionDrawings, AtAnyCountTheFirstAndLastFramesAreTheRestingCat) {
  std::vector<Comparison> comparisons;
  for (const data::ActionRow& action : data::actionTable) {
    for (const int count : {2 * action.frameCount - 1, 7}) {
      comparisons.push_back({&action, {1, count}, std::nullopt});
      comparisons.push_back({&action, {count, count}, std::nullopt});
    }
  }
  expectAllSame(comparisons);
}

}  // namespace
}  // namespace tibbo::art

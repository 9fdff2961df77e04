// The cost of one hover tick in the real pet window: where the mouse is, the regions
// tested, the pointer written. Set beside asking the X server for the pointer's position
// (a round trip, which the tick avoids by following the pointer's events), in the same run. Needs a
// display with a window manager (Xvfb alone does not move the pointer); bench/hover_tick.py
// provides both.
#include <benchmark/benchmark.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <memory>

#include "app/pet_window_host.h"
#include "app/pet_window_template.h"
#include "behaviour/body_regions.h"
#include "data/body_regions.h"
#include "platform/event_pump.h"
#include "platform/host.h"
#include "platform/host_window.h"

namespace {

std::unique_ptr<tibbo::platform::HostWindow> window;
std::unique_ptr<tibbo::PetWindowHost> catHost;
GdkDevice* pointer = nullptr;

void settle() {
  for (int i = 0; i < 50; ++i) {
    tibbo::platform::processEvents();
    g_usleep(2000);
  }
}

bool restPointerAt(int x, int y) {
  gdk_device_warp(pointer, gdk_screen_get_default(), x, y);
  settle();
  tibbo::onHoverTick(*catHost);  // the first tick after a move may change the pointer
  settle();
  int atX = 0, atY = 0;
  gdk_device_get_position(pointer, nullptr, &atX, &atY);
  return atX == x && atY == y;
}

// Requests this program has sent to the X server so far.
unsigned long requestsSent() {
  return XNextRequest(gdk_x11_display_get_xdisplay(gdk_display_get_default()));
}

void countRequests(benchmark::State& state, unsigned long before) {
  state.counters["X requests per tick"] = benchmark::Counter(
      static_cast<double>(requestsSent() - before) / static_cast<double>(state.iterations()));
}

void bareThePointersPosition(benchmark::State& state) {
  int x = 0, y = 0;
  const unsigned long before = requestsSent();
  for (auto _ : state) {
    gdk_device_get_position(pointer, nullptr, &x, &y);
    benchmark::DoNotOptimize(x + y);
  }
  countRequests(state, before);
}

void hoverTickOverARegion(benchmark::State& state) {
  const tibbo::data::BodyRegion& chest = *tibbo::data::findRegion(2);
  if (!restPointerAt(window->left() + (chest.left + chest.right) / 2,
                     window->top() + (chest.top + chest.bottom) / 2))
    state.SkipWithError("the pointer could not be moved (is a window manager running?)");
  const unsigned long before = requestsSent();
  for (auto _ : state) tibbo::onHoverTick(*catHost);
  countRequests(state, before);
}

void hoverTickOffTheCat(benchmark::State& state) {
  if (!restPointerAt(window->left() + 5, window->top() + 5))
    state.SkipWithError("the pointer could not be moved (is a window manager running?)");
  const unsigned long before = requestsSent();
  for (auto _ : state) tibbo::onHoverTick(*catHost);
  countRequests(state, before);
}

}  // namespace

int main(int argc, char** argv) {
  if (!tibbo::platform::initialiseHost()) return 1;
  if (!tibbo::platform::HostWindow::load(tibbo::petWindowTemplate(), {}, window)) return 1;
  window->setHeight(tibbo::petWindowHeight);
  window->setWidth(tibbo::petWindowWidth);
  catHost = std::make_unique<tibbo::PetWindowHost>(*window);
  settle();
  pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));

  benchmark::RegisterBenchmark("asking the X server where the pointer is (reference)",
                               bareThePointersPosition)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("hover tick, over a region, unchanged", hoverTickOverARegion)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("hover tick, off the cat, unchanged", hoverTickOffTheCat)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// An action's frames, played by the scheduler's step against the recording host.
#include <gtest/gtest.h>

#include "behaviour/scheduler.h"
#include "data/action_table.h"
#include "tests/fakes/recording_host.h"

namespace tibbo {
namespace {

using testing::RecordingHost;

TEST(PlayActionFrames, MissingFilesStillTakeTheirTimeAndFinish) {
  RecordingHost host;  // no files at all
  Scheduler cat(host, host.petValues);
  cat.playActionFrames(data::action::drink);  // 81 frames
  EXPECT_TRUE(cat.actionDone());
  EXPECT_EQ(host.now, 81u * 50);
  ASSERT_EQ(host.frames.size(), 81u);
  for (const auto& frame : host.frames) EXPECT_FALSE(frame.hadPicture);
  EXPECT_EQ(host.frames.back().path, "/pet/animations/drink/cat_drink0081.jpg");
}

// An event due while the frames play (here at 1725 ms, between frames 34 and 35) is
// dispatched from the paced wait, and the frames keep their 50 ms pace around it.
TEST(PlayActionFrames, AnEventDueMidSeriesIsDispatchedWhileTheFramesKeepTheirPace) {
  RecordingHost host;
  Scheduler cat(host, host.petValues);
  std::uint32_t tickAt = 0;
  int framesBeforeTick = 0;
  host.at(1725, [&] {
    tickAt = host.now;
    framesBeforeTick = static_cast<int>(host.frames.size());
  });
  cat.playActionFrames(data::action::drink);
  EXPECT_EQ(tickAt, 1725u);
  EXPECT_EQ(framesBeforeTick, 34);
  EXPECT_EQ(host.frames.size(), 81u);
  for (std::size_t i = 0; i < host.frames.size(); ++i)
    EXPECT_EQ(host.frames[i].at, 50u * (i + 1)) << "frame " << i + 1;
}

}  // namespace
}  // namespace tibbo

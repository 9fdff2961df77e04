// The stage's pointer on a real X display: pictures decoded once, unchanged writes that
// cost the X server nothing, and bytes that are no cursor leaving the pointer alone.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's headers define None and Bool as macros.
#include <gdk/gdkx.h>

#include "platform/linux/stage_pointer.h"

#include "common/bytes.h"
#include "data/embedded.h"

namespace tibbo::platform {
namespace {

class StagePointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    stage_ = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(window_), stage_);
    gtk_widget_realize(stage_);
    pointer_ = std::make_unique<StagePointer>(stage_);
    pointer_->apply();
  }
  void TearDown() override {
    pointer_.reset();
    gtk_widget_destroy(window_);
  }
  GdkCursor* shown() const { return gdk_window_get_cursor(gtk_widget_get_window(stage_)); }
  static unsigned long requestsSent() {
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    XFlush(display);
    return XNextRequest(display);
  }

  GtkWidget* window_ = nullptr;
  GtkWidget* stage_ = nullptr;
  std::unique_ptr<StagePointer> pointer_;
};

TEST_F(StagePointerTest, APictureIsDecodedOnceAndAnUnchangedWriteSendsNothing) {
  GdkCursor* hand = shown();
  ASSERT_NE(hand, nullptr);
  pointer_->set(data::pointerPictureFile(5));
  GdkCursor* cup = shown();
  ASSERT_NE(cup, hand);

  const unsigned long before = requestsSent();
  for (int tick = 0; tick < 50; ++tick) pointer_->set(data::pointerPictureFile(5));
  EXPECT_EQ(requestsSent(), before) << "unchanged writes reached the X server";
  EXPECT_EQ(shown(), cup);

  pointer_->set(intToBytes(StagePointer::handPointerNumber));
  EXPECT_EQ(shown(), hand);
  pointer_->set(data::pointerPictureFile(5));
  EXPECT_EQ(shown(), cup) << "the same picture again is the cursor made the first time";
  pointer_->set(data::pointerPictureFile(9));
  EXPECT_EQ(pointer_->decodedCount(), 2u);
}

TEST_F(StagePointerTest, BytesThatAreNoCursorLeaveThePointerAsItWas) {
  pointer_->set(data::pointerPictureFile(8));
  GdkCursor* bomb = shown();
  const auto file = data::pointerPictureFile(8);
  const Bytes truncated(file.begin(), file.begin() + 1000);
  const Bytes jpegish = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'};
  const Bytes otherNumber = intToBytes(32512);
  for (const Bytes& bad : {Bytes{}, truncated, jpegish, otherNumber}) {
    pointer_->set(bad);
    EXPECT_EQ(shown(), bomb);
  }
  // A stream of ever new bad pictures keeps only a bounded number of decoding results.
  Bytes spoiled(file.begin(), file.end());
  for (int i = 0; i < 200; ++i) {
    spoiled[2] = static_cast<std::uint8_t>(3 + i % 200);  // no cursor type
    spoiled[100] = static_cast<std::uint8_t>(i);
    pointer_->set(spoiled);
  }
  EXPECT_EQ(shown(), bomb);
  EXPECT_LE(pointer_->decodedCount(), 32u);
}

}  // namespace
}  // namespace tibbo::platform

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no X display: these tests need one (see tests/e2e/on_display.py)\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}

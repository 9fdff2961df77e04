// The pet's window on a real X display as the keyboard and assistive technology meet it:
// where the focus starts and where Tab takes it, and what a screen reader is told of the
// stage and the button.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "app/pet_window_template.h"
#include "platform/host_window.h"

namespace tibbo {
namespace {

class PetWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::HostWindow::load(petWindowTemplate(), {}, window_));
    window_->setHeight(petWindowHeight);
    window_->setWidth(petWindowWidth);
    for (GList* each = gtk_window_list_toplevels(); each != nullptr; each = each->next) {
      if (gtk_widget_get_visible(GTK_WIDGET(each->data))) shown_ = GTK_WINDOW(each->data);
    }
    ASSERT_NE(shown_, nullptr);
    while (gtk_events_pending()) gtk_main_iteration();
  }
  void TearDown() override {
    window_->requestDestruction(true);
    while (gtk_events_pending()) gtk_main_iteration();
  }

  std::string focusedName() const {
    GtkWidget* focus = gtk_window_get_focus(shown_);
    return focus == nullptr ? "the window itself" : gtk_widget_get_name(focus);
  }

  // The widget with the control's name, anywhere in the window.
  GtkWidget* control(const char* name) const { return find(GTK_WIDGET(shown_), name); }
  static GtkWidget* find(GtkWidget* widget, const char* name) {
    if (std::string(gtk_widget_get_name(widget)) == name) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* each = children; each != nullptr && found == nullptr; each = each->next)
      found = find(GTK_WIDGET(each->data), name);
    g_list_free(children);
    return found;
  }

  std::unique_ptr<platform::HostWindow> window_;
  GtkWindow* shown_ = nullptr;
};

TEST_F(PetWindowTest, TheFocusStartsOnTheButtonAndTabNeverLeavesTheVisibleControls) {
  EXPECT_EQ(focusedName(), closeButtonName);
  for (const GtkDirectionType direction : {GTK_DIR_TAB_FORWARD, GTK_DIR_TAB_BACKWARD}) {
    for (int press = 1; press <= 3; ++press) {
      g_signal_emit_by_name(shown_, "move-focus", direction);
      EXPECT_EQ(focusedName(), closeButtonName)
          << "after " << press << " presses of Tab, direction " << direction;
    }
  }
}

TEST_F(PetWindowTest, AScreenReaderHearsTheStageIsTheCatAndTheButtonClosesThePet) {
  GtkWidget* stage = control(stageName);
  GtkWidget* button = control(closeButtonName);
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(button, nullptr);
  AtkObject* cat = gtk_widget_get_accessible(stage);
  EXPECT_STREQ(atk_object_get_name(cat), "Tibbo, the cat");
  EXPECT_EQ(atk_object_get_role(cat), ATK_ROLE_ANIMATION);
  EXPECT_NE(std::string(atk_object_get_description(cat)).find("Click"), std::string::npos);
  AtkObject* close = gtk_widget_get_accessible(button);
  EXPECT_STREQ(atk_object_get_name(close), "Quisa");  // its caption, as the toolkit says it
  EXPECT_EQ(atk_object_get_role(close), ATK_ROLE_PUSH_BUTTON);
  EXPECT_STREQ(atk_object_get_description(close), "Closes the pet");
}

}  // namespace
}  // namespace tibbo

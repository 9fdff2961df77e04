// The pet's window on a real X display as the keyboard and assistive technology meet it:
// where the focus starts and where Tab takes it, and what a screen reader is told of the
// stage and the button.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

// Every accessible object under `parent`, depth first, with the roles of the objects that
// hold others (window, panes) and of those that hold none, which a screen reader reads out.
void collectRoles(AtkObject* parent, std::vector<AtkRole>& all, std::vector<std::string>& leaves) {
  const int count = atk_object_get_n_accessible_children(parent);
  if (count == 0) {
    const char* name = atk_object_get_name(parent);
    leaves.push_back(std::string(atk_role_get_name(atk_object_get_role(parent))) + " \"" +
                     (name != nullptr ? name : "") + "\"");
  }
  for (int i = 0; i < count; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(parent, i);
    if (child == nullptr) continue;
    all.push_back(atk_object_get_role(child));
    collectRoles(child, all, leaves);
    g_object_unref(child);
  }
}

TEST_F(PetWindowTest, AScreenReaderFindsTheCatTheLabelAndTheButtonAndNothingElse) {
  std::vector<AtkRole> roles;
  std::vector<std::string> leaves;
  collectRoles(gtk_widget_get_accessible(GTK_WIDGET(shown_)), roles, leaves);
  std::sort(leaves.begin(), leaves.end());
  GtkWidget* label = control(identificationLabelName);
  ASSERT_NE(label, nullptr);
  const std::string labelName = atk_object_get_name(gtk_widget_get_accessible(label));
  const std::vector<std::string> expected = {
      "animation \"Tibbo, the cat\"", "label \"" + labelName + "\"", "push button \"Quisa\""};
  EXPECT_EQ(leaves, expected);
  // No scroll bar anywhere: the label's box clips, and nothing in the window scrolls.
  for (AtkRole role : roles) EXPECT_NE(role, ATK_ROLE_SCROLL_BAR) << atk_role_get_name(role);
}

}  // namespace
}  // namespace tibbo

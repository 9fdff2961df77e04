#include <stdexcept>
#include <string>
#include <utility>

#include "art/scenes/actions/actions.h"
#include "data/action_table.h"

namespace tibbo::art {

ActionDrawing find_action_drawing(std::string_view action_name) {
  static constexpr std::pair<std::string_view, ActionDrawing> kDrawings[] = {
      {"scratch", draw_scratch},
      {"angry-tail", draw_angry_tail},
      {"cymbal", draw_cymbal},
      {"drink", draw_drink},
      {"eat", draw_eat},
      {"fart", draw_fart},
      {"foot-left", draw_foot_left},
      {"foot-right", draw_foot_right},
      {"happy", draw_happy},
      {"knockout", draw_knockout},
      {"listen", draw_listen},
      {"pie", draw_pie},
      {"sneeze", draw_sneeze},
      {"stomach", draw_stomach},
      {"happy-simple", draw_happy_simple},
      {"talk", draw_talk},
      {"yawn", draw_yawn},
  };
  for (const auto& [name, drawing] : kDrawings)
    if (name == action_name) return drawing;
  return nullptr;
}

int table_frame_count(std::string_view action_name) {
  for (const data::ActionRow& row : data::actionTable)
    if (row.name == action_name) return row.frameCount;
  throw std::out_of_range("the action table has no action " + std::string(action_name));
}

}  // namespace tibbo::art

/*
 * Maps an action number to its drawing function and reads an action's frame count from the action
 * table; a missing drawing yields null, while a missing table row throws.
 */
#include <stdexcept>
#include <string>
#include <utility>

#include "art/scenes/actions/actions.h"
#include "data/action_table.h"

namespace tibbo::art {

ActionDrawing find_action_drawing(int action) {
  static constexpr std::pair<int, ActionDrawing> kDrawings[] = {
      {data::action::scratch, draw_scratch},
      {data::action::angryTail, draw_angry_tail},
      {data::action::cymbal, draw_cymbal},
      {data::action::drink, draw_drink},
      {data::action::eat, draw_eat},
      {data::action::fart, draw_fart},
      {data::action::footLeft, draw_foot_left},
      {data::action::footRight, draw_foot_right},
      {data::action::happy, draw_happy},
      {data::action::knockout, draw_knockout},
      {data::action::listen, draw_listen},
      {data::action::pie, draw_pie},
      {data::action::sneeze, draw_sneeze},
      {data::action::stomach, draw_stomach},
      {data::action::happySimple, draw_happy_simple},
      {data::action::talk, draw_talk},
      {data::action::yawn, draw_yawn},
  };
  for (const auto& [number, drawing] : kDrawings)
    if (number == action) return drawing;
  // Numbers with no entry, including unknown ones, return nullptr, so callers must check before
  // calling.
  return nullptr;
}

int table_frame_count(int action) {
  if (const data::ActionRow* row = data::findAction(action)) return row->frameCount;
  // The drawing files' kTimeline constants call this while they are initialised, so a missing row
  // throws then.
  throw std::out_of_range("the action table has no action " + std::to_string(action));
}

}  // namespace tibbo::art

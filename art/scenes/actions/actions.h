// One drawing per action, each in its own file in this folder (the two foot taps, mirror
// images of each other, share foot_tap.cpp); props.h has what their props share.
#pragma once

#include "art/scenes/action.h"

namespace tibbo::art {

ActionFrame draw_scratch(int frame, int count);
ActionFrame draw_angry_tail(int frame, int count);
ActionFrame draw_cymbal(int frame, int count);
ActionFrame draw_drink(int frame, int count);
ActionFrame draw_eat(int frame, int count);
ActionFrame draw_fart(int frame, int count);
ActionFrame draw_foot_left(int frame, int count);
ActionFrame draw_foot_right(int frame, int count);
ActionFrame draw_happy(int frame, int count);
ActionFrame draw_knockout(int frame, int count);
ActionFrame draw_listen(int frame, int count);
ActionFrame draw_pie(int frame, int count);
ActionFrame draw_sneeze(int frame, int count);
ActionFrame draw_stomach(int frame, int count);
ActionFrame draw_happy_simple(int frame, int count);
ActionFrame draw_talk(int frame, int count);
ActionFrame draw_yawn(int frame, int count);

}  // namespace tibbo::art

// A stage picture: the room with the cat in it.
#pragma once

#include "art/cat/cat.h"
#include "art/paint/raster.h"
#include "art/scenes/action.h"

namespace tibbo::art {

// The room (render_room's picture) with the cat drawn in the given pose, as a new RGB24
// surface of the same size.
Surface render_stage(cairo_surface_t* room, const Canvas& canvas, const CatPose& pose);

// The same for one frame of an action: its props behind the cat, the cat, its props in front.
Surface render_stage(cairo_surface_t* room, const Canvas& canvas, const ActionFrame& frame);

}  // namespace tibbo::art

/*
 * Builds one stage picture by copying the room surface, then painting an action frame's props
 * behind the cat, the cat, and its props in front, in that order. The pose overload wraps a pose
 * in a frame with no props.
 */
#include "art/scenes/stage.h"

namespace tibbo::art {
namespace {

void paint_props(cairo_surface_t* target, const Canvas& canvas, const PropPainter& paint) {
  // An empty painter draws nothing, and no context is made for it.
  if (!paint) return;
  Context cr = make_context(target);
  const cairo_matrix_t to_pixels = canvas.picture_to_pixels();
  cairo_set_matrix(cr.get(), &to_pixels);
  paint(cr.get());
}

}  // namespace

Surface render_stage(cairo_surface_t* room, const Canvas& canvas, const CatPose& pose) {
  return render_stage(room, canvas, ActionFrame{pose, {}, {}});
}

Surface render_stage(cairo_surface_t* room, const Canvas& canvas, const ActionFrame& frame) {
  // Drawing goes on a copy, so the room surface passed in is left unchanged for every other frame.
  Surface picture = copy_surface(room);
  paint_props(picture.get(), canvas, frame.behind);
  draw_cat(picture.get(), canvas, frame.pose);
  paint_props(picture.get(), canvas, frame.front);
  cairo_surface_flush(picture.get());
  return picture;
}

}  // namespace tibbo::art

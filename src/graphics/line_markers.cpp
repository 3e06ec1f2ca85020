/*
 * Produces the outlines of line-end markers one vertex at a time, in the marker's own coordinates
 * around the origin. Init sets shape and ends, Rewind chooses the end and restarts the outline,
 * and Vertex is then called until it answers stop. A path id above 1, or an end that was not
 * switched on, gives stop at once.
 */
#include "graphics/line_markers.h"

#include <agg_basics.h>

void CArrowMarker::Init(double d1, double d2, double d3, double d4, bool tail, bool head) {
  d1_ = d1, d2_ = d2, d3_ = d3, d4_ = d4;
  tail_ = tail ? 1 : 0;
  head_ = head ? 1 : 0;
  pathId_ = 0;
  index_ = 0;
}

void CArrowMarker::Rewind(unsigned pathId) {
  pathId_ = pathId;
  index_ = 0;
  if ((pathId == 0 && !tail_) || (pathId == 1 && !head_)) {
    commands_[0] = agg::path_cmd_stop;
    return;
  }
  // Runs from the tip to one barb, the notch and the other barb. With d1 = 1, d2 = 5, d3 = 3, d4 =
  // 2 that is (-1, 0), (7, -3), (5, 0), (7, 3).
  const double outline[8] = {-d1_, 0, d2_ + d4_, -d3_, d2_, 0, d2_ + d4_, d3_};
  for (int i = 0; i < 8; ++i) coords_[i] = outline[i];
  commands_[0] = agg::path_cmd_move_to;
  commands_[1] = agg::path_cmd_line_to;
  commands_[2] = agg::path_cmd_line_to;
  commands_[3] = agg::path_cmd_line_to;
  commands_[4] =
      static_cast<unsigned>(agg::path_cmd_end_poly) | agg::path_flags_close | agg::path_flags_ccw;
  commands_[5] = agg::path_cmd_stop;
}

unsigned CArrowMarker::Vertex(double* x, double* y) {
  if (pathId_ > 1 || index_ >= 6) return agg::path_cmd_stop;
  const unsigned cmd = commands_[index_];
  if (index_ < 4) {
    *x = coords_[2 * index_];
    *y = coords_[2 * index_ + 1];
  }
  // The index never moves past stop, so further calls keep answering it until the next Rewind.
  if (cmd != agg::path_cmd_stop) ++index_;
  return cmd;
}

void CSquareMarker::Init(double size, bool tail, bool head) {
  tail_ = tail ? 1 : 0;
  head_ = head ? 1 : 0;
  pathId_ = 0;
  rect_.rect(-size / 2, -size / 2, size / 2, size / 2);
  rect_.radius(0);
  rect_.approximation_scale(1.0);
}

void CSquareMarker::Rewind(unsigned pathId) {
  pathId_ = pathId;
  rect_.rewind(0);
}

unsigned CSquareMarker::Vertex(double* x, double* y) {
  if ((pathId_ == 0 && tail_) || (pathId_ == 1 && head_)) return rect_.vertex(x, y);
  return agg::path_cmd_stop;
}

void CCircleMarker::Init(double size, bool tail, bool head) {
  tail_ = tail ? 1 : 0;
  head_ = head ? 1 : 0;
  pathId_ = 0;
  ellipse_.approximation_scale(1.0);
  // Size is the radius here, so 4 gives a circle 8 across, while the square of size 4 is 4 across.
  // Zero steps lets AGG derive the number of segments from the radii and the scale set above.
  ellipse_.init(0, 0, size, size, 0, false);
}

void CCircleMarker::Rewind(unsigned pathId) {
  pathId_ = pathId;
  ellipse_.rewind(0);
}

unsigned CCircleMarker::Vertex(double* x, double* y) {
  if ((pathId_ == 0 && tail_) || (pathId_ == 1 && head_)) return ellipse_.vertex(x, y);
  return agg::path_cmd_stop;
}

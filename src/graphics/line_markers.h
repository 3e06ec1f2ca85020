#pragma once
// Markers at the ends of a line: circles, squares and arrow heads as vertex sources for AGG.
//
// Each marker is made for one end: path 0 is the line's start (the tail), path 1 its end (the
// head). AGG's marker converter (agg::conv_marker over agg::vcgen_markers_term) rewinds the
// marker with the end's path id and places and turns each vertex along the line; a marker made
// for the other end gives nothing. Rewind/Vertex are the operations; rewind/vertex are the same
// under the names AGG's templates call.

#include "platform/base/types.h"

#include <agg_ellipse.h>
#include <agg_rounded_rect.h>

// The turn of the square marker kind 3 (a diamond).
inline constexpr double kLineMarkerDiamondAngle = 0.7853981633974483;

class CArrowMarker {
public:
  CArrowMarker() = default;
  // The tip lies at (-d1, 0), the barbs at (d2 + d4, -d3) and (d2 + d4, d3), the notch at (d2, 0).
  void Init(double d1, double d2, double d3, double d4, bool tail, bool head);
  void Rewind(unsigned pathId);
  unsigned Vertex(double* x, double* y);

  void rewind(unsigned pathId) { Rewind(pathId); }
  unsigned vertex(double* x, double* y) { return Vertex(x, y); }

private:
  double d1_ = 0, d2_ = 0, d3_ = 0, d4_ = 0;
  BYTE tail_ = 0;
  BYTE head_ = 0;
  unsigned pathId_ = 0;
  unsigned index_ = 0;
  double coords_[8] = {};
  unsigned commands_[6] = {};
};

class CSquareMarker {
public:
  CSquareMarker() = default;
  // A square of side size centred on the end.
  void Init(double size, bool tail, bool head);
  void Rewind(unsigned pathId);
  unsigned Vertex(double* x, double* y);

  void rewind(unsigned pathId) { Rewind(pathId); }
  unsigned vertex(double* x, double* y) { return Vertex(x, y); }

private:
  BYTE tail_ = 0;
  BYTE head_ = 0;
  unsigned pathId_ = 0;
  agg::rounded_rect rect_{0, 0, 0, 0, 0};
};

class CCircleMarker {
public:
  CCircleMarker() = default;
  // A circle of radius size centred on the end.
  void Init(double size, bool tail, bool head);
  void Rewind(unsigned pathId);
  unsigned Vertex(double* x, double* y);

  void rewind(unsigned pathId) { Rewind(pathId); }
  unsigned vertex(double* x, double* y) { return Vertex(x, y); }

private:
  BYTE tail_ = 0;
  BYTE head_ = 0;
  unsigned pathId_ = 0;
  agg::ellipse ellipse_;
};

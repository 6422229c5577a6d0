// SPDX-License-Identifier: GPL-3.0-or-later
// A three-view drawing of the plane to scale: top, front and side views as outlines
// (silhouettes and part edges, hidden lines left out), span, length and wing chord
// dimensioned, a title block. Drawn full size in millimetres at the chosen span; an SVG is
// one sheet that size, a PDF is tiled onto A4 or Letter pages with overlap marks when the
// drawing does not fit one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/export_plane.h"

typedef struct _cairo cairo_t;

namespace exporter {

enum class Paper { A4, Letter };

struct Box {
  double x = 0, y = 0, w = 0, h = 0;  // millimetres on the drawing, y down
};

struct DrawingLayout {
  double mmPerUnit = 0;
  double width = 0, height = 0;  // the whole drawing
  Box top, front, side, title;   // each view's box is the extent of the plane in it
  double spanMm = 0, lengthMm = 0, chordMm = 0;
};

DrawingLayout LayOutDrawing(const ExportPlane& plane, double spanMm);

// Draws the whole drawing in millimetres onto `cr` (the caller sets the scale and clip).
void DrawDrawing(cairo_t* cr, const ExportPlane& plane, const DrawingLayout& layout);

// The file's bytes, or an empty vector with `error` set. `pages` (if given) receives the
// PDF's page count.
std::vector<uint8_t> WriteSvgDrawing(const ExportPlane& plane, double spanMm, std::string* error);
std::vector<uint8_t> WritePdfDrawing(const ExportPlane& plane, double spanMm, Paper paper,
                                     std::string* error, int* pages = nullptr);

}  // namespace exporter

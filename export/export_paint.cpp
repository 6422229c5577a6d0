// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_paint.h"

#include "aircraft/paint_scheme.h"
#include "aircraft/scene_lighting.h"
#include "paint/swatches.h"

namespace exporter {

// Both ways to fail come before the first write to the plane, so a refused sheet leaves it as it
// was. `note` is written only for a sheet without notes; otherwise the caller's string stays
// untouched.
bool ApplyPaintScheme(const std::string& path, ExportPlane* plane, std::string* error,
                      std::string* note) {
  scheme::PaintScheme sheet;
  std::string reason;
  if (!scheme::ReadSchemeFile(path, &sheet, &reason)) {
    *error = "cannot open the paint scheme " + path + ": " + reason;
    return false;
  }
  // Never a picture on a part it was not painted for.
  const std::vector<std::string> differing = scheme::DifferingParts(sheet, plane->models);
  if (!differing.empty()) {
    *error = "the paint scheme " + path + " was painted on other parts than the design's:";
    // Joins the entries after the colon as " first; second".
    for (size_t i = 0; i < differing.size(); ++i) *error += (i ? "; " : " ") + differing[i];
    return false;
  }
  if (!sheet.hasNotes)
    *note = "the paint scheme " + path +
            " has no notes of the parts it was painted on (an image program dropped them): "
            "applied to the design's parts";
  for (int s = 0; s < kSurfaceCount; ++s) {
    const int size = SurfaceSize(s).value;
    // The pixels are moved out of the sheet, so from here on they must be read from the plane.
    plane->paint[s] = {size, size, std::move(sheet.surfaces[s])};
  }
  // The parts that wear no image take the colours of the fuselage image's swatches.
  const platform::ArgbImage& fuselage = plane->paint[FSE];
  for (const paint::Swatch& swatch : paint::kSwatches) {
    // Pixels lie row by row: with a width of 256, x 10 and y 2 give index 522.
    const uint32_t pixel =
        fuselage.pixels[size_t(swatch.sampleY) * fuselage.width + swatch.sampleX];
    // One swatch can colour several part kinds. Only material 0 is replaced, and a part without
    // materials is skipped.
    for (int i = 0; i < swatch.partCount; ++i)
      for (ExportPart& part : plane->parts)
        if (part.kind == swatch.parts[i] && !part.materials.empty())
          part.materials[0] = MakeMaterialOfColor(paint::ColorRefFromPixel(pixel));
  }
  return true;
}

}  // namespace exporter

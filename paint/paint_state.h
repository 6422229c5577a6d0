// SPDX-License-Identifier: GPL-3.0-or-later
// The Paint Booth's state: the paint colour and the dialog's custom colours, the surface being
// painted, the pressed looks of the booth's buttons, the swatch undo and the fill's target.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "aircraft/catalogue.h"
#include "paint/paint_history.h"
#include "shell/platform/window_system.h"

namespace paint {

constexpr int kSwatchCount = 4;  // canopy, wheel pants, struts, spinner

struct PaintState {
  platform::ColorRef paintColor = 0x000000FF;
  std::array<platform::ColorRef, 16> customColors = WhiteCustomColors();
  int32_t currentSurface = 0;

  int32_t colorButtonDown = 0;
  int32_t nextButtonDown = 0;
  int32_t prevButtonDown = 0;
  int32_t undoButtonDown = 0;
  int32_t saveButtonDown = 0;

  // [swatch][plane - 1]
  std::array<std::array<int32_t, kPlaneCount>, kSwatchCount> swatchUndoPending{};
  std::array<std::array<platform::ColorRef, kPlaneCount>, kSwatchCount> swatchPreviousColor{};

  // The locked surface a fill works on; fillBits is null outside a fill.
  int32_t fillWidth = 0;
  int32_t fillHeight = 0;
  int32_t fillPitch = 0;  // bytes per row
  uint32_t* fillBits = nullptr;

  // [plane - 1][surface]: the fills, trims and opened schemes Undo and Redo step through.
  std::array<std::array<SurfaceHistory, kSurfaceCount>, kPlaneCount> history;
  // [plane - 1][surface]: the pixels as last loaded, saved or opened. Paint that differs is
  // asked about before it is thrown away.
  std::array<std::array<std::vector<uint32_t>, kSurfaceCount>, kPlaneCount> keptPixels;
  // [plane - 1][surface]: the trim the surface's image was drawn in (0: the model's own).
  std::array<std::array<int32_t, kSurfaceCount>, kPlaneCount> trim{};
  // The surface load (aircraft::PlaneResources::surfaceLoads) the three above belong to.
  std::array<uint32_t, kPlaneCount> historyLoad{};

  static std::array<platform::ColorRef, 16> WhiteCustomColors() {
    std::array<platform::ColorRef, 16> colors;
    colors.fill(0x00FFFFFF);
    return colors;
  }
};

}  // namespace paint

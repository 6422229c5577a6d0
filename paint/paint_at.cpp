// Painting a surface: flood fill at the click, swatch colours, undo.
#include "paint/paint_at.h"

#include "aircraft/plane_loading.h"
#include "aircraft/scene_lighting.h"
#include "paint/flood_fill.h"
#include "paint/paint_booth_layout.h"
#include "paint/swatches.h"

static_assert(paint::kSwatchCount == static_cast<int>(paint::kSwatches.size()));

namespace {

// The fill's stack, in static storage: it is too large for a call frame (about 770 KiB), and
// fills run one at a time, on the window thread.
paint::FillStack fillStack;

// Material 0 of the part takes the colour (a colour reference); meshes without materials are
// left alone.
void SetPartColor(CPartMesh* mesh, platform::ColorRef color) {
  if (!mesh || mesh->materials.empty()) return;
  mesh->materials[0] = MakeMaterialOfColor(color);
}

void SetSwatchColor(const aircraft::PlaneResources& planes, int plane, const paint::Swatch& swatch,
                    platform::ColorRef color) {
  for (int i = 0; i < swatch.partCount; ++i)
    SetPartColor(planes.PartMesh(plane, swatch.parts[i]), color);
}

// The frame loop stays paused while a surface is being painted, whichever way PaintAt leaves.
class ScopedPause {
 public:
  explicit ScopedPause(CAppShell& app) : app_(app) { app_.Pause(true); }
  ~ScopedPause() { app_.Pause(false); }
  ScopedPause(const ScopedPause&) = delete;
  ScopedPause& operator=(const ScopedPause&) = delete;

 private:
  CAppShell& app_;
};

}  // namespace

namespace paint {

uint32_t ReadFillPixel(const PaintState& paint, int x, int y) {
  return paint::ReadPixel({reinterpret_cast<uint8_t*>(paint.fillBits), paint.fillWidth,
                           paint.fillHeight, paint.fillPitch},
                          x, y);
}

void WriteFillPixel(PaintState& paint, int x, int y, uint32_t value) {
  paint::WritePixel({reinterpret_cast<uint8_t*>(paint.fillBits), paint.fillWidth, paint.fillHeight,
                     paint.fillPitch},
                    x, y, value);
}

platform::ColorRef ReadSwatchColor(const PaintState& paint, int x, int y) {
  return paint::ColorRefFromPixel(ReadFillPixel(paint, x, y));
}

Status PaintAt(PaintState& paint, aircraft::PlaneResources& planes, const common::Mouse& mouse,
               CAppShell& shell, int plane, int surface, bool paintFlag) {
  const int p = plane;
  if (p < 1 || p > kPlaneCount || !IsValidSurface(surface)) return status::kInvalidArgument;
  if (!shell.device || !planes.paintSurface[p - 1][surface]) return status::kInvalidCall;
  const ScopedPause paused(shell);
  gfx::Texture* paintImage = planes.paintSurface[p - 1][surface].get();

  // The undo copy is taken on every call, whether or not the fill then changes a pixel.
  if (Status hr = gfx::CopyLevel0(planes.undoSurface[p - 1][surface].get(), paintImage); Failed(hr))
    return hr;
  gfx::LockedRect locked;
  if (Status hr = paintImage->LockRect(0, &locked, nullptr, 0); Failed(hr)) return hr;
  const int size = SurfaceSize(surface).value;
  paint.fillWidth = paint.fillHeight = size;
  paint.fillPitch = locked.pitch;
  paint.fillBits = static_cast<uint32_t*>(locked.bits);

  if (surface == FSE) {
    if (!paintFlag) {
      SyncSwatchColors(paint, planes, p);
      paintImage->UnlockRect(0);
      paint.fillBits = nullptr;
      return status::kOk;
    }
    PaintSwatches(paint, planes, mouse, shell, p);
  }

  const int width = static_cast<int>(shell.backBufferDesc.width);
  const int height = static_cast<int>(shell.backBufferDesc.height);
  const int seedX = mouse.mouseX - (width + paint::kBoothImageLeft);
  const int seedY = mouse.mouseY - (height / 2 + paint::kBoothImageTop);
  paint::FloodFill({reinterpret_cast<uint8_t*>(paint.fillBits), paint.fillWidth, paint.fillHeight,
                    paint.fillPitch},
                   seedX, seedY, paint::PixelFromColorRef(paint.paintColor),
                   {0, 0, size - 1, size - 1}, fillStack);
  paintImage->UnlockRect(0);
  paint.fillBits = nullptr;

  if (Failed(aircraft::CopySurfaceToModel(planes, p, surface))) {
    shell.windowSystem()->MessageBox(platform::WindowHandle::None,
                                     "Load Surface from Surface FAILED.", nullptr,
                                     platform::mb::kOk);
    return status::kFail;
  }
  const Status bound = shell.device->SetTexture(0, planes.modelTexture[p - 1][surface]);
  return Failed(bound) ? bound : status::kOk;
}

void PaintSwatches(PaintState& paint, aircraft::PlaneResources& planes, const common::Mouse& mouse,
                   const CAppShell& shell, int plane) {
  const int p = plane;
  const int left = static_cast<int>(shell.backBufferDesc.width) + paint::kBoothImageLeft;
  const int top = static_cast<int>(shell.backBufferDesc.height) / 2 + paint::kBoothImageTop;
  for (int s = 0; s < paint::kSwatchCount; ++s) {
    const paint::Swatch& swatch = paint::kSwatches[s];
    if (swatch.area.Contains(mouse.mouseX - left, mouse.mouseY - top)) {
      paint.swatchPreviousColor[s][p - 1] = ReadSwatchColor(paint, swatch.sampleX, swatch.sampleY);
      SetSwatchColor(planes, p, swatch, paint.paintColor);
      paint.swatchUndoPending[s][p - 1] = 1;
    } else {
      // This fill replaced this plane's undo copy only; the other plane's pending swatch
      // colour still belongs to its own undo copy.
      paint.swatchUndoPending[s][p - 1] = 0;
    }
  }
}

void SyncSwatchColors(PaintState& paint, aircraft::PlaneResources& planes, int plane) {
  const int p = plane;
  for (int s = 0; s < paint::kSwatchCount; ++s) {
    const paint::Swatch& swatch = paint::kSwatches[s];
    const platform::ColorRef c = ReadSwatchColor(paint, swatch.sampleX, swatch.sampleY);
    SetSwatchColor(planes, p, swatch, c);
    paint.swatchPreviousColor[s][p - 1] = c;
    paint.swatchUndoPending[s][p - 1] = 0;
  }
}

void UndoSwatchColors(PaintState& paint, aircraft::PlaneResources& planes, int plane) {
  const int p = plane;
  if (p < 1 || p > kPlaneCount) return;
  for (int s = 0; s < paint::kSwatchCount; ++s) {
    if (!paint.swatchUndoPending[s][p - 1]) continue;
    SetSwatchColor(planes, p, paint::kSwatches[s], paint.swatchPreviousColor[s][p - 1]);
    paint.swatchUndoPending[s][p - 1] = 0;
  }
}

Status UndoPaint(PaintState& paint, aircraft::PlaneResources& planes, gfx::Device* device,
                 int plane) {
  const int p = plane, i = paint.currentSurface;
  if (p < 1 || p > kPlaneCount || !IsValidSurface(i)) return status::kInvalidArgument;
  if (!device) return status::kInvalidCall;
  gfx::Texture* undo = planes.undoSurface[p - 1][i].get();
  if (Status hr = gfx::CopyLevel0(planes.paintSurface[p - 1][i].get(), undo); Failed(hr)) return hr;
  gfx::Texture* model = planes.modelTexture[p - 1][i];
  if (Status hr = gfx::CopyLevel0(model, undo); Failed(hr)) return hr;
  if (Status hr = device->SetTexture(0, model); Failed(hr)) return hr;
  if (i == FSE) UndoSwatchColors(paint, planes, p);
  return status::kOk;
}

}  // namespace paint

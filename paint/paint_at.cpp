// Painting a surface: flood fill at the click, swatch colours, undo.
#include "aircraft/scene_lighting.h"
#include "app/design_app.h"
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

void SetSwatchColor(const CDesignApp& app, int plane, const paint::Swatch& swatch,
                    platform::ColorRef color) {
  for (int i = 0; i < swatch.partCount; ++i)
    SetPartColor(app.PartMesh(plane, swatch.parts[i]), color);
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

uint32_t CDesignApp::ReadFillPixel(int x, int y) const {
  return paint::ReadPixel({reinterpret_cast<uint8_t*>(paint.fillBits), paint.fillWidth,
                           paint.fillHeight, paint.fillPitch},
                          x, y);
}

void CDesignApp::WriteFillPixel(int x, int y, uint32_t value) {
  paint::WritePixel({reinterpret_cast<uint8_t*>(paint.fillBits), paint.fillWidth, paint.fillHeight,
                     paint.fillPitch},
                    x, y, value);
}

platform::ColorRef CDesignApp::ReadSwatchColor(int x, int y) const {
  return paint::ColorRefFromPixel(ReadFillPixel(x, y));
}

Status CDesignApp::PaintAt(int surface, bool paintFlag) {
  const int p = modes.currentPlane;
  if (p < 1 || p > kPlaneCount || !IsValidSurface(surface)) return status::kInvalidArgument;
  if (!device || !planes.paintSurface[p - 1][surface]) return status::kInvalidCall;
  const ScopedPause paused(*this);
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
      SyncSwatchColors();
      paintImage->UnlockRect(0);
      paint.fillBits = nullptr;
      return status::kOk;
    }
    PaintSwatches();
  }

  const int width = static_cast<int>(backBufferDesc.width);
  const int height = static_cast<int>(backBufferDesc.height);
  const int seedX = mouse.mouseX - (width + paint::kBoothImageLeft);
  const int seedY = mouse.mouseY - (height / 2 + paint::kBoothImageTop);
  paint::FloodFill({reinterpret_cast<uint8_t*>(paint.fillBits), paint.fillWidth, paint.fillHeight,
                    paint.fillPitch},
                   seedX, seedY, paint::PixelFromColorRef(paint.paintColor),
                   {0, 0, size - 1, size - 1}, fillStack);
  paintImage->UnlockRect(0);
  paint.fillBits = nullptr;

  if (Failed(CopySurfaceToModel(p, surface))) {
    windowSystem()->MessageBox(platform::WindowHandle::None, "Load Surface from Surface FAILED.",
                               nullptr, platform::mb::kOk);
    return status::kFail;
  }
  const Status bound = device->SetTexture(0, planes.modelTexture[p - 1][surface]);
  return Failed(bound) ? bound : status::kOk;
}

void CDesignApp::PaintSwatches() {
  const int p = modes.currentPlane;
  const int left = static_cast<int>(backBufferDesc.width) + paint::kBoothImageLeft;
  const int top = static_cast<int>(backBufferDesc.height) / 2 + paint::kBoothImageTop;
  for (int s = 0; s < paint::kSwatchCount; ++s) {
    const paint::Swatch& swatch = paint::kSwatches[s];
    if (swatch.area.Contains(mouse.mouseX - left, mouse.mouseY - top)) {
      paint.swatchPreviousColor[s][p - 1] = ReadSwatchColor(swatch.sampleX, swatch.sampleY);
      SetSwatchColor(*this, p, swatch, paint.paintColor);
      paint.swatchUndoPending[s][p - 1] = 1;
    } else {
      // This fill replaced this plane's undo copy only; the other plane's pending swatch
      // colour still belongs to its own undo copy.
      paint.swatchUndoPending[s][p - 1] = 0;
    }
  }
}

void CDesignApp::SyncSwatchColors() {
  const int p = modes.currentPlane;
  for (int s = 0; s < paint::kSwatchCount; ++s) {
    const paint::Swatch& swatch = paint::kSwatches[s];
    const platform::ColorRef c = ReadSwatchColor(swatch.sampleX, swatch.sampleY);
    SetSwatchColor(*this, p, swatch, c);
    paint.swatchPreviousColor[s][p - 1] = c;
    paint.swatchUndoPending[s][p - 1] = 0;
  }
}

void CDesignApp::UndoSwatchColors() {
  const int p = modes.currentPlane;
  if (p < 1 || p > kPlaneCount) return;
  for (int s = 0; s < paint::kSwatchCount; ++s) {
    if (!paint.swatchUndoPending[s][p - 1]) continue;
    SetSwatchColor(*this, p, paint::kSwatches[s], paint.swatchPreviousColor[s][p - 1]);
    paint.swatchUndoPending[s][p - 1] = 0;
  }
}

Status CDesignApp::UndoPaint() {
  const int p = modes.currentPlane, i = paint.currentSurface;
  if (p < 1 || p > kPlaneCount || !IsValidSurface(i)) return status::kInvalidArgument;
  if (!device) return status::kInvalidCall;
  gfx::Texture* undo = planes.undoSurface[p - 1][i].get();
  if (Status hr = gfx::CopyLevel0(planes.paintSurface[p - 1][i].get(), undo); Failed(hr)) return hr;
  gfx::Texture* model = planes.modelTexture[p - 1][i];
  if (Status hr = gfx::CopyLevel0(model, undo); Failed(hr)) return hr;
  if (Status hr = device->SetTexture(0, model); Failed(hr)) return hr;
  if (i == FSE) UndoSwatchColors();
  return status::kOk;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Painting a surface: flood fill at the click, swatch colours, undo.
#include "paint/paint_at.h"

#include <cstring>
#include <iterator>

#include "aircraft/plane_loading.h"
#include "aircraft/scene_lighting.h"
#include "paint/flood_fill.h"
#include "paint/paint_booth_layout.h"
#include "paint/swatches.h"

// Changes the pixels of a plane's paint surfaces and keeps in step what depends on them: the
// materials of the parts the swatches colour, the trim number, the undo history and the model's
// texture. PaintAt, StepPaint and ReplaceSurface follow one path: drop a history that belongs to
// an earlier load, lock the image, change its pixels, unlock, copy the image to the model. The
// history is used while the lock is held, since it works on the locked pixels. The fill fields of
// PaintState describe the locked image only inside PaintAt, and the swatch functions that sample
// pixels depend on them.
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

// Reads just the first partCount entries of the swatch's parts. A part the plane has no mesh for
// is skipped by SetPartColor.
void SetSwatchColor(const aircraft::PlaneResources& planes, int plane, const paint::Swatch& swatch,
                    platform::ColorRef color) {
  for (int i = 0; i < swatch.partCount; ++i)
    SetPartColor(planes.PartMesh(plane, swatch.parts[i]), color);
}

// The parts the swatches colour, in swatch order: their first materials travel with the
// fuselage image's undo steps as side bytes.
constexpr PartKind kSwatchParts[] = {PartKind::CANOPY, PartKind::PANT01, PartKind::PANT02,
                                     PartKind::LEG01,  PartKind::LEG02,  PartKind::SPINNER};
using SwatchMaterials = std::array<gfx::Material, std::size(kSwatchParts)>;

// Entry i belongs to kSwatchParts[i]. A part without a mesh or materials leaves its entry
// value-initialized instead of shifting the later ones, and WriteSwatchMaterials applies the same
// test, so such an entry is not written to a part that still has no material.
SwatchMaterials ReadSwatchMaterials(const aircraft::PlaneResources& planes, int plane) {
  SwatchMaterials m{};
  for (size_t i = 0; i < m.size(); ++i)
    if (const CPartMesh* mesh = planes.PartMesh(plane, kSwatchParts[i]);
        mesh && !mesh->materials.empty())
      m[i] = mesh->materials[0];
  return m;
}

void WriteSwatchMaterials(const aircraft::PlaneResources& planes, int plane,
                          const SwatchMaterials& m) {
  for (size_t i = 0; i < m.size(); ++i)
    if (CPartMesh* mesh = planes.PartMesh(plane, kSwatchParts[i]); mesh && !mesh->materials.empty())
      mesh->materials[0] = m[i];
}

// What travels with a surface's undo steps besides its pixels: its trim, and on the fuselage
// the materials of the parts its swatches colour.
struct SurfaceSide {
  int32_t trim = 0;
  SwatchMaterials materials{};
};
// The struct goes into the history as raw bytes. Equal sizes prove there is no padding, whose
// unspecified contents would otherwise travel with the step.
static_assert(sizeof(SurfaceSide) == sizeof(int32_t) + sizeof(SwatchMaterials));

// `plane` counts from 1 and must already be checked: the paint arrays take plane - 1, while
// PartMesh takes the number itself. On surfaces other than the fuselage the materials stay at
// their initial values.
SurfaceSide ReadSide(const paint::PaintState& paint, const aircraft::PlaneResources& planes,
                     int plane, int surface) {
  SurfaceSide side;
  side.trim = paint.trim[plane - 1][surface];
  if (surface == FSE) side.materials = ReadSwatchMaterials(planes, plane);
  return side;
}

// The inverse of ReadSide. Both test for the fuselage, so a step on another surface cannot put its
// unread materials on the parts.
void WriteSide(paint::PaintState& paint, const aircraft::PlaneResources& planes, int plane,
               int surface, const SurfaceSide& side) {
  paint.trim[plane - 1][surface] = side.trim;
  if (surface == FSE) WriteSwatchMaterials(planes, plane, side.materials);
}

// A view, not a copy: the side must outlive every use of the span. This overload serves recording;
// the mutable one lets a history step fill the side in place.
std::span<const uint8_t> BytesOf(const SurfaceSide& s) {
  return {reinterpret_cast<const uint8_t*>(&s), sizeof s};
}
std::span<uint8_t> BytesOf(SurfaceSide& s) {
  return {reinterpret_cast<uint8_t*>(&s), sizeof s};
}

// The pixels of a locked image, rows packed, into `out` (resized; keeps its storage).
void CopyPixels(const paint::FillTarget& t, std::vector<uint32_t>* out) {
  // Widened before multiplying, so the product is not computed in int.
  out->resize(size_t(t.width) * t.height);
  // Goes row by row because the pitch may be larger than the pixels of a row: a 256-pixel row
  // gives 1024 bytes to the output, whatever the distance to the next row.
  for (int y = 0; y < t.height; ++y)
    std::memcpy(out->data() + size_t(y) * t.width, t.bits + intptr_t(y) * t.pitch,
                size_t(t.width) * 4);
}

// The pixels a fill starts from, kept for its undo step; reused, fills run one at a time.
std::vector<uint32_t> beforeFill;

// The frame loop stays paused while a surface is being painted, whichever way PaintAt leaves.
class ScopedPause {
 public:
  explicit ScopedPause(CAppShell& app) : app_(app) { app_.Pause(true); }
  ~ScopedPause() { app_.Pause(false); }
  // A copy would call Pause(false) a second time, and possibly while the original still needs the
  // pause.
  ScopedPause(const ScopedPause&) = delete;
  ScopedPause& operator=(const ScopedPause&) = delete;

 private:
  CAppShell& app_;
};

}  // namespace

namespace paint {

// Needs fillBits to point at a locked image. The bounds test looks at the width and height, which
// keep their last values after PaintAt has cleared the pointer.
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
  // Taken after the argument checks, so a refused call does not touch the frame loop; from here on
  // each return resumes it through the destructor.
  const ScopedPause paused(shell);
  // Comes before the lock because, after a reload, it reads the plane's surfaces under locks of
  // its own.
  ForgetReloadedPaint(paint, planes, p);
  gfx::Texture* paintImage = planes.paintSurface[p - 1][surface].get();

  // The undo copy is taken on every call, whether or not the fill then changes a pixel.
  if (Status hr = gfx::CopyLevel0(planes.undoSurface[p - 1][surface].get(), paintImage); Failed(hr))
    return hr;
  gfx::LockedRect locked;
  if (Status hr = paintImage->LockRect(0, &locked, nullptr, 0); Failed(hr)) return hr;
  const int size = SurfaceSize(surface).value;
  // Surfaces are square. The locked image is described in PaintState so that ReadSwatchColor,
  // which is given nothing else, can reach its pixels.
  paint.fillWidth = paint.fillHeight = size;
  paint.fillPitch = locked.pitch;
  paint.fillBits = static_cast<uint32_t*>(locked.bits);

  // paintFlag is looked at for the fuselage alone; on another surface the fill goes ahead whatever
  // its value.
  if (surface == FSE) {
    if (!paintFlag) {
      // Samples pixels through fillBits, so it must finish before the unlock and before the
      // pointer is cleared.
      SyncSwatchColors(paint, planes, p);
      paintImage->UnlockRect(0);
      paint.fillBits = nullptr;
      return status::kOk;
    }
  }

  const paint::FillTarget target{reinterpret_cast<uint8_t*>(paint.fillBits), paint.fillWidth,
                                 paint.fillHeight, paint.fillPitch};
  CopyPixels(target, &beforeFill);
  // Read before PaintSwatches recolours the parts; taken later, the undo step would bring back the
  // new materials with the old pixels.
  const SurfaceSide sideBefore = ReadSide(paint, planes, p, surface);
  // Must precede the fill: it samples each hit swatch's previous colour from the pixels, which the
  // fill may replace with the paint colour.
  if (surface == FSE) PaintSwatches(paint, planes, mouse, shell, p);

  const int width = static_cast<int>(shell.backBufferDesc.width);
  const int height = static_cast<int>(shell.backBufferDesc.height);
  // From window to image coordinates. With a 1024 x 768 back buffer the image's corner is (1024 -
  // 300, 384 - 160) = (724, 224), so a click at (824, 324) seeds the fill at (100, 100). A seed
  // outside the surface makes FloodFill do nothing.
  const int seedX = mouse.mouseX - (width + paint::kBoothImageLeft);
  const int seedY = mouse.mouseY - (height / 2 + paint::kBoothImageTop);
  // The window's bounds are inclusive, hence size - 1.
  paint::FloodFill({reinterpret_cast<uint8_t*>(paint.fillBits), paint.fillWidth, paint.fillHeight,
                    paint.fillPitch},
                   seedX, seedY, paint::PixelFromColorRef(paint.paintColor),
                   {0, 0, size - 1, size - 1}, fillStack);
  // Called while the image is still locked, because `target` supplies the pixels after the fill.
  // The second side is a temporary that dies at the end of this statement, so its span is good for
  // this call only.
  paint.history[p - 1][surface].Record(beforeFill, target, BytesOf(sideBefore),
                                       BytesOf(ReadSide(paint, planes, p, surface)));
  paintImage->UnlockRect(0);
  paint.fillBits = nullptr;

  // By now the fill is in the paint image and has been handed to the history; a failure here
  // reports an error but takes neither back.
  if (Failed(aircraft::CopySurfaceToModel(planes, p, surface))) {
    shell.windowSystem()->MessageBox(platform::WindowHandle::None,
                                     "Load Surface from Surface FAILED.", nullptr,
                                     platform::mb::kOk);
    return status::kFail;
  }
  const Status bound = shell.device->SetTexture(0, planes.modelTexture[p - 1][surface]);
  return Failed(bound) ? bound : status::kOk;
}

// Needs the image locked and not yet filled. Swatch areas are in image coordinates, so the mouse
// is measured from the same corner as the fill's seed. Each swatch is visited, not just the one
// hit, so that flags left by an earlier fill are cleared.
void PaintSwatches(PaintState& paint, aircraft::PlaneResources& planes, const common::Mouse& mouse,
                   const CAppShell& shell, int plane) {
  const int p = plane;
  const int left = static_cast<int>(shell.backBufferDesc.width) + paint::kBoothImageLeft;
  const int top = static_cast<int>(shell.backBufferDesc.height) / 2 + paint::kBoothImageTop;
  for (int s = 0; s < paint::kSwatchCount; ++s) {
    const paint::Swatch& swatch = paint::kSwatches[s];
    if (swatch.area.Contains(mouse.mouseX - left, mouse.mouseY - top)) {
      // Sampled from the image rather than from a part's material; this is the colour
      // UndoSwatchColors gives back to the parts.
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

// Needs the image locked through PaintState, as PaintAt leaves it. Afterwards the parts match the
// surface, so there is no swatch colour left to undo and the flags go to 0.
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

// Works from the colours PaintSwatches stored and needs no lock. Clearing each flag makes a second
// call do nothing until another fill hits a swatch.
void UndoSwatchColors(PaintState& paint, aircraft::PlaneResources& planes, int plane) {
  const int p = plane;
  if (p < 1 || p > kPlaneCount) return;
  for (int s = 0; s < paint::kSwatchCount; ++s) {
    if (!paint.swatchUndoPending[s][p - 1]) continue;
    SetSwatchColor(planes, p, paint::kSwatches[s], paint.swatchPreviousColor[s][p - 1]);
    paint.swatchUndoPending[s][p - 1] = 0;
  }
}

namespace {

// One step of the current surface's history, back or forward.
Status StepPaint(PaintState& paint, aircraft::PlaneResources& planes, gfx::Device* device,
                 int plane, bool forward) {
  const int p = plane, i = paint.currentSurface;
  if (p < 1 || p > kPlaneCount || !IsValidSurface(i)) return status::kInvalidArgument;
  if (!device) return status::kInvalidCall;
  gfx::Texture* image = planes.paintSurface[p - 1][i].get();
  if (!image) return status::kInvalidCall;
  // Before the counts are read: after a reload the history is cleared here, and the step then ends
  // as nothing to do instead of applying pixels from the earlier load.
  ForgetReloadedPaint(paint, planes, p);
  SurfaceHistory& history = paint.history[p - 1][i];
  if (forward ? history.redoCount() == 0 : history.undoCount() == 0) return status::kOk;
  gfx::LockedRect locked;
  if (Status hr = image->LockRect(0, &locked, nullptr, 0); Failed(hr)) return hr;
  const int size = SurfaceSize(i).value;
  const FillTarget target{static_cast<uint8_t*>(locked.bits), size, size, locked.pitch};
  // Starts as the present state and serves as the buffer the step works on; WriteSide then applies
  // what it holds.
  SurfaceSide side = ReadSide(paint, planes, p, i);
  const bool stepped =
      forward ? history.Redo(target, BytesOf(side)) : history.Undo(target, BytesOf(side));
  image->UnlockRect(0);
  // The side is applied only after a successful step, so trim and materials do not change when the
  // history reports failure.
  if (!stepped) return status::kFail;
  WriteSide(paint, planes, p, i, side);
  // The parts' materials now come from the step. A flag left set would let UndoSwatchColors put an
  // older colour over them.
  if (i == FSE)
    for (auto& pending : paint.swatchUndoPending) pending[p - 1] = 0;
  gfx::Texture* model = planes.modelTexture[p - 1][i];
  if (Status hr = gfx::CopyLevel0(model, image); Failed(hr)) return hr;
  return device->SetTexture(0, model);
}

}  // namespace

Status UndoPaint(PaintState& paint, aircraft::PlaneResources& planes, gfx::Device* device,
                 int plane) {
  return StepPaint(paint, planes, device, plane, false);
}

Status RedoPaint(PaintState& paint, aircraft::PlaneResources& planes, gfx::Device* device,
                 int plane) {
  return StepPaint(paint, planes, device, plane, true);
}

// Locks read-only and copies, so the result stays valid after the unlock. A bad plane or surface,
// a missing image and a failed lock all give an empty vector, which callers can tell from a real
// surface by its size.
std::vector<uint32_t> SurfacePixels(const aircraft::PlaneResources& planes, int plane,
                                    int surface) {
  if (plane < 1 || plane > kPlaneCount || !IsValidSurface(surface)) return {};
  gfx::Texture* image = planes.paintSurface[plane - 1][surface].get();
  gfx::LockedRect locked;
  if (!image || Failed(image->LockRect(0, &locked, nullptr, gfx::lock::kReadOnly))) return {};
  const int size = SurfaceSize(surface).value;
  std::vector<uint32_t> pixels;
  CopyPixels({static_cast<uint8_t*>(locked.bits), size, size, locked.pitch}, &pixels);
  image->UnlockRect(0);
  return pixels;
}

Status ReplaceSurface(PaintState& paint, aircraft::PlaneResources& planes, gfx::Device* device,
                      int plane, int surface, const std::vector<uint32_t>& pixels, int trim) {
  const int p = plane;
  if (p < 1 || p > kPlaneCount || !IsValidSurface(surface)) return status::kInvalidArgument;
  const int size = SurfaceSize(surface).value;
  gfx::Texture* image = planes.paintSurface[p - 1][surface].get();
  // The count is checked before anything changes, because the row copies below read size * size
  // pixels: a surface of size 256 needs exactly 65536.
  if (!device || !image || pixels.size() != size_t(size) * size) return status::kInvalidCall;
  ForgetReloadedPaint(paint, planes, p);
  gfx::LockedRect locked;
  if (Status hr = image->LockRect(0, &locked, nullptr, 0); Failed(hr)) return hr;
  const FillTarget target{static_cast<uint8_t*>(locked.bits), size, size, locked.pitch};
  // Must come before the rows are overwritten, as these are the pixels an undo returns to.
  CopyPixels(target, &beforeFill);
  for (int y = 0; y < size; ++y)
    std::memcpy(target.bits + intptr_t(y) * target.pitch, pixels.data() + size_t(y) * size,
                size_t(size) * 4);
  // Still the old side although the pixels are new: it depends on the trim and the materials,
  // which change only below.
  const SurfaceSide sideBefore = ReadSide(paint, planes, p, surface);
  paint.trim[p - 1][surface] = trim;
  if (surface == FSE) {
    // Colours come from `pixels`, since PaintState's fill fields are not set here. Rows are
    // packed, so with size 256 a sample at (10, 2) is element 2 * 256 + 10 = 522. Nothing checks
    // the bounds: sample points must lie inside the fuselage surface.
    for (const Swatch& swatch : kSwatches)
      SetSwatchColor(planes, p, swatch,
                     ColorRefFromPixel(pixels[size_t(swatch.sampleY) * size + swatch.sampleX]));
    for (auto& pending : paint.swatchUndoPending) pending[p - 1] = 0;
  }
  // Recorded after trim and materials are set, so a redo brings those back too, and before the
  // unlock, since `target` is read.
  paint.history[p - 1][surface].Record(beforeFill, target, BytesOf(sideBefore),
                                       BytesOf(ReadSide(paint, planes, p, surface)));
  image->UnlockRect(0);
  // A model texture that cannot take the image keeps its old one until the next copy, as
  // after a load.
  aircraft::CopySurfaceToModel(planes, p, surface);
  return status::kOk;
}

Status NextTrim(PaintState& paint, aircraft::PlaneResources& planes, CAppShell& shell, int plane,
                int model) {
  const int p = plane, s = paint.currentSurface;
  if (p < 1 || p > kPlaneCount || !IsValidSurface(s)) return status::kInvalidArgument;
  if (!shell.device) return status::kInvalidCall;
  // Comes before the trim is read: after a reload it resets the trim to 0, and the next one is
  // counted from there.
  ForgetReloadedPaint(paint, planes, p);
  // Wraps: kTrimCount - 1 is followed by 0.
  const int next = (paint.trim[p - 1][s] + 1) % kTrimCount;
  const StatusOr<int> id = TrimBitmapId(model, s, next);
  if (!id.ok()) return id.status;
  gfx::TexturePtr image;
  if (Status hr = aircraft::LoadSurfaceImage(shell.device.get(), shell.instance.resources, id.value,
                                             &image);
      Failed(hr))
    return hr;
  const int size = SurfaceSize(s).value;
  gfx::LockedRect locked;
  // CopyPixels will be told that rows have `size` pixels, so another width is refused. The width
  // is tested first; a mismatch therefore takes no lock that would need releasing.
  if (image->level(0).width != uint32_t(size) ||
      Failed(image->LockRect(0, &locked, nullptr, gfx::lock::kReadOnly)))
    return status::kMediaNotFound;
  std::vector<uint32_t> pixels;
  CopyPixels({static_cast<uint8_t*>(locked.bits), size, size, locked.pitch}, &pixels);
  image->UnlockRect(0);
  // Its own call to ForgetReloadedPaint finds the load numbers equal and returns at once, so the
  // history survives and this change is added to it.
  const Status placed = ReplaceSurface(paint, planes, shell.device.get(), p, s, pixels, next);
  if (Failed(placed)) return placed;
  return shell.device->SetTexture(0, planes.modelTexture[p - 1][s]);
}

// Compares the load number the history belongs to with the plane's present one. With 1 stored and
// 2 present it clears everything and stores 2; the next call returns early. It must run before an
// operation changes pixels, or KeepPaint would take the changed paint for the loaded one.
void ForgetReloadedPaint(PaintState& paint, const aircraft::PlaneResources& planes, int plane) {
  if (plane < 1 || plane > kPlaneCount) return;
  if (paint.historyLoad[plane - 1] == planes.surfaceLoads[plane - 1]) return;
  paint.historyLoad[plane - 1] = planes.surfaceLoads[plane - 1];
  for (SurfaceHistory& h : paint.history[plane - 1]) h.Clear();
  paint.trim[plane - 1].fill(0);
  KeepPaint(paint, planes, plane);
}

// Replaces the copies of all the plane's surfaces; one that cannot be read is kept as an empty
// vector.
void KeepPaint(PaintState& paint, const aircraft::PlaneResources& planes, int plane) {
  if (plane < 1 || plane > kPlaneCount) return;
  for (int s = 0; s < kSurfaceCount; ++s)
    paint.keptPixels[plane - 1][s] = SurfacePixels(planes, plane, s);
}

// Compares pixels, not history, so a fill that was undone again does not count as a difference.
// Right after a reload the kept copy has just been renewed and the answer is false. A surface
// unreadable both then and now compares equal, empty to empty.
bool PaintDiffers(PaintState& paint, const aircraft::PlaneResources& planes, int plane) {
  if (plane < 1 || plane > kPlaneCount) return false;
  ForgetReloadedPaint(paint, planes, plane);
  for (int s = 0; s < kSurfaceCount; ++s)
    if (SurfacePixels(planes, plane, s) != paint.keptPixels[plane - 1][s]) return true;
  return false;
}

}  // namespace paint

// SPDX-License-Identifier: GPL-3.0-or-later
// The nine paint surfaces of each plane.
#include "aircraft/plane_loading.h"

namespace {

bool IsPlane(int plane) {
  return plane >= 1 && plane <= kPlaneCount;
}

// The model whose default image a surface of the plane wears.
int SurfaceModel(const aircraft::DesignState& design, int plane, int surface) {
  if (plane == 2) return design.baseModel;
  switch (SurfaceGroup(surface).value) {
    case PartGroup::Fuselage:
      return design.fuselageModel;
    case PartGroup::Wing:
      return design.wingModel;
    case PartGroup::Stab:
      return design.stabModel;
  }
  return 0;
}

}  // namespace

namespace aircraft {

Status LoadSurfaceImage(gfx::Device* device, const platform::ResourceModule* resources,
                        int bitmapId, gfx::TexturePtr* out) {
  // Size from the image, one level, 32-bit pixels, no filter, no colour key: the default images
  // already have their surface's size, and a paint image's magenta stays magenta.
  return gfx::D3DXCreateTextureFromResourceExA(
      device, resources, bitmapId, gfx::kDefault, gfx::kDefault, 1, 0, gfx::kFormatA8R8G8B8,
      gfx::kPoolManaged, gfx::filter::kNone, gfx::filter::kNone, 0, out);
}

Status LoadPlaneSurfaces(PlaneResources& planes, const DesignState& design, CAppShell& shell,
                         int plane) {
  if (!IsPlane(plane)) return status::kInvalidArgument;
  ++planes.surfaceLoads[plane - 1];
  for (int s = 0; s < kSurfaceCount; ++s) {
    const StatusOr<int> id = DefaultBitmapId(SurfaceModel(design, plane, s), s);
    if (!id.ok()) return status::kMediaNotFound;
    gfx::TexturePtr paint, undo;
    if (Failed(LoadSurfaceImage(shell.device.get(), shell.instance.resources, id.value, &paint)))
      return status::kMediaNotFound;
    // The undo copy starts as the same picture: a copy of the loaded one, not a second load.
    const gfx::TextureLevel& loaded = paint->level(0);
    if (Failed(shell.device->CreateTexture(loaded.width, loaded.height, 1, 0, paint->format(),
                                           gfx::kPoolManaged, &undo)) ||
        Failed(gfx::CopyLevel0(undo.get(), paint.get())))
      return status::kMediaNotFound;
    planes.paintSurface[plane - 1][s] = std::move(paint);
    planes.undoSurface[plane - 1][s] = std::move(undo);
  }
  // A model texture that cannot take the image keeps its old one until the next copy.
  for (int s = 0; s < kSurfaceCount; ++s) CopySurfaceToModel(planes, plane, s);
  return status::kOk;
}

Status CopySurfaceToModel(PlaneResources& planes, int plane, int surface) {
  if (!IsPlane(plane) || !IsValidSurface(surface)) return status::kInvalidArgument;
  gfx::Texture* source = planes.paintSurface[plane - 1][surface].get();
  gfx::Texture* model = planes.modelTexture[plane - 1][surface];
  if (!source || !model) return status::kInvalidCall;
  return gfx::CopyLevel0(model, source);
}

}  // namespace aircraft

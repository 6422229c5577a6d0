// SPDX-License-Identifier: GPL-3.0-or-later
// Assembly of the two planes from their part meshes, their device resources, and drawing.
#include "aircraft/plane_loading.h"

#include <cmath>
#include <cstring>
#include <string>

#include "aircraft/assembly.h"
#include "aircraft/scene_lighting.h"
#include "shell/graphics/matrix.h"

namespace {

constexpr const char* kPlane1BitmapsMissing =
    "\t ERROR - Could not load required bitmaps.\n\n    This error may occur when the aircraft "
    "file is in a folder other \n    than the original 'Wingloft\\Version 1.3 Demo'  folder. "
    "\n\n    SOLUTION:  Move aircraft file to the folder described above.";
constexpr const char* kPlane2BitmapsMissing = "The file 'Default2FSE.bmp' was not found.";
// The name in this title matches the "Default.akf" that RebuildPlane copies into planeFile[0], so
// a change to one needs the same change to the other.
constexpr const char* kPlane1Title = "Wingloft - Plane #1  Default.akf";

// Does nothing for a null mesh or one without materials, so the caller may pass whatever PartMesh
// returns.
void SetFirstMaterial(CPartMesh* mesh, const gfx::Material& material) {
  if (mesh && !mesh->materials.empty()) mesh->materials[0] = material;
}

gfx::Texture* FirstTexture(const CPartMesh* mesh) {
  return mesh && !mesh->textures.empty() ? mesh->textures[0].get() : nullptr;
}

// The texture a painted part wears, of its surface's size: a texture file of another size
// would show the paint cropped or padded, so such a texture is replaced by one the surface
// fills one to one (its pixels come with the next surface copy).
gfx::Texture* SurfaceTexture(gfx::Device* dev, CPartMesh* mesh, int surface) {
  gfx::Texture* texture = FirstTexture(mesh);
  // 256 for the fuselage and the four wing surfaces, 128 for the four stab surfaces.
  const StatusOr<int> side = SurfaceSize(surface);
  if (!texture || !dev || !side.ok()) return texture;
  const uint32_t n = uint32_t(side.value);
  if (texture->level(0).width == n && texture->level(0).height == n) return texture;
  gfx::TexturePtr sized;
  // If no texture of the right size can be made, the part keeps the one it has: paint that fits
  // badly is preferred to failing the whole group.
  if (Failed(dev->CreateTexture(n, n, 1, 0, texture->format(), gfx::kPoolManaged, &sized)))
    return texture;
  // The mesh owns the new texture and the old pointer must no longer be used, so callers keep the
  // pointer returned here and not one fetched before the call.
  mesh->textures[0] = std::move(sized);
  return mesh->textures[0].get();
}

}  // namespace

namespace aircraft {

Status LoadGroup(PlaneResources& planes, const DesignState& design, CAppShell& shell, int plane,
                 PartGroup group) {
  if (plane < 1 || plane > kPlaneCount || !IsValidGroup(group)) return status::kInvalidArgument;
  const int model = group == PartGroup::Fuselage ? design.fuselageModel
                    : group == PartGroup::Wing   ? design.wingModel
                                                 : design.stabModel;
  gfx::Device* dev = shell.device.get();
  const std::span<const PartKind> kinds = GroupKinds(group);
  // The fuselage's picture as it was looked for, and where it was found (empty: nowhere), for
  // the box that reports it.
  std::string picture, pictureAt;
  bool fuselage = false;
  const MediaLookup findMedia = [&](std::string* dest, const char* name) {
    const Status found = shell.FindMediaFile(dest, name);
    if (fuselage) {
      picture = name;
      pictureAt = Succeeded(found) ? *dest : std::string();
    }
    return found;
  };

  // Into empty meshes: until the group has loaded again its painted parts alias nothing.
  DestroyGroup(planes, plane, group);
  // A group that fails is left empty: the meshes it loaded before the failure would otherwise
  // get device copies at the next device reset and show part of a group that is not there.
  const auto fail = [&] {
    DestroyGroup(planes, plane, group);
    return status::kMediaNotFound;
  };

  for (PartKind kind : kinds) {
    fuselage = kind == PartKind::FUSE;
    const StatusOr<std::string> name = MeshResourceName(model, kind);
    CPartMesh* mesh = planes.PartMesh(plane, kind);
    if (!name.ok() || !mesh ||
        Failed(
            mesh->LoadFromResource(dev, shell.instance.resources, name.value.c_str(), findMedia)))
      return fail();
  }

  if (group == PartGroup::Fuselage) {
    CPartMesh* fuse = planes.PartMesh(plane, PartKind::FUSE);
    fuse->SetVertexFormat(dev, gfx::fvf::kMesh);
    gfx::Texture* texture = SurfaceTexture(dev, fuse, FSE);
    if (!texture) {
      if (plane == 1)
        shell.windowSystem()->MessageBox(
            platform::WindowHandle::None,
            shell.WithDataNote(kPlane1BitmapsMissing, picture, pictureAt), "Wingloft",
            platform::mb::kOk);
      else
        shell.windowSystem()->MessageBox(
            platform::WindowHandle::None,
            shell.WithDataNote(kPlane2BitmapsMissing, picture, pictureAt), nullptr,
            platform::mb::kOk);
      return fail();
    }
    planes.modelTexture[plane - 1][FSE] = texture;
    for (PartKind kind : kinds)
      if (kind != PartKind::FUSE)
        planes.PartMesh(plane, kind)->SetVertexFormat(dev, gfx::fvf::kMesh);
    return status::kOk;
  }

  for (PartKind kind : kinds) {
    CPartMesh* mesh = planes.PartMesh(plane, kind);
    mesh->SetVertexFormat(dev, gfx::fvf::kMesh);
    const int surface = *SurfaceOfPart(kind);
    gfx::Texture* texture = SurfaceTexture(dev, mesh, surface);
    if (!texture) return fail();
    planes.modelTexture[plane - 1][surface] = texture;
  }
  return status::kOk;
}

// Empties a group's meshes. Its painted parts' aliases go with their textures: a rebuild that
// fails before this group loads again must leave nothing that paint, undo or a reload could
// copy into.
void CreateDeviceCopies(PlaneResources& planes, gfx::Device* device, int plane) {
  for (int p = 1; p <= kPlaneCount; ++p)
    if (plane == 0 || plane == p)
      for (auto& mesh : planes.partMeshes[p - 1])
        if (mesh) mesh->CreateDeviceCopy(device);
}

void DestroyGroup(PlaneResources& planes, int plane, PartGroup group) {
  for (PartKind kind : GroupKinds(group)) {
    if (std::optional<int> s = SurfaceOfPart(kind)) planes.modelTexture[plane - 1][*s] = nullptr;
    if (CPartMesh* mesh = planes.PartMesh(plane, kind)) mesh->Destroy();
  }
}

Status RebuildGroup(PlaneResources& planes, const DesignState& design, CAppShell& shell,
                    PartGroup group) {
  if (!IsValidGroup(group)) return status::kInvalidArgument;
  DestroyGroup(planes, 1, group);
  if (Status hr = LoadGroup(planes, design, shell, 1, group); Failed(hr)) return hr;
  LoadPlaneSurfaces(planes, design, shell, 1);
  for (PartKind kind : GroupKinds(group))
    planes.PartMesh(1, kind)->CreateDeviceCopy(shell.device.get());
  return status::kOk;
}

Status RebuildPlane(PlaneResources& planes, DesignState& design, CAppShell& shell, int plane) {
  if (plane < 1 || plane > kPlaneCount) return status::kInvalidArgument;
  constexpr std::array<PartGroup, 3> kDestroyOrder = {PartGroup::Fuselage, PartGroup::Wing,
                                                      PartGroup::Stab};
  constexpr std::array<PartGroup, 3> kLoadOrder = {PartGroup::Fuselage, PartGroup::Stab,
                                                   PartGroup::Wing};
  for (PartGroup g : kDestroyOrder) DestroyGroup(planes, plane, g);
  for (PartGroup g : kLoadOrder)
    if (Status hr = LoadGroup(planes, design, shell, plane, g); Failed(hr)) return hr;
  LoadPlaneSurfaces(planes, design, shell, plane);
  CreateDeviceCopies(planes, shell.device.get(), plane);
  if (plane == 1) {
    std::strcpy(design.planeFile[0].data(), "Default.akf");
    shell.windowSystem()->SetWindowText(shell.window, kPlane1Title);
  }
  return status::kOk;
}

Status LoadPlanes(PlaneResources& planes, const DesignState& design, CAppShell& shell) {
  for (int plane = 1; plane <= kPlaneCount; ++plane)
    for (PartGroup g : {PartGroup::Fuselage, PartGroup::Wing, PartGroup::Stab})
      if (Status hr = LoadGroup(planes, design, shell, plane, g); Failed(hr)) return hr;

  for (int plane = 1; plane <= kPlaneCount; ++plane)
    for (int k = 0; k < kPartKindCount; ++k)
      if (auto m = assembly::StartMaterial(plane, static_cast<PartKind>(k)))
        SetFirstMaterial(planes.PartMesh(plane, static_cast<PartKind>(k)), *m);

  if (Failed(LoadPlaneSurfaces(planes, design, shell, 1)) ||
      Failed(LoadPlaneSurfaces(planes, design, shell, 2)))
    return status::kMediaNotFound;
  return status::kOk;
}

void DrawPlane(const PlaneResources& planes, gfx::Device* dev, int plane, bool canopyOpaque,
               const PlaneWorlds& worlds) {
  if (!dev || plane < 1 || plane > kPlaneCount) return;
  using assembly::DrawStep;
  for (const DrawStep& step : assembly::PlaneDrawOrder(plane, canopyOpaque)) {
    switch (step.action) {
      case DrawStep::Action::SetWorld:
        dev->SetTransform(gfx::kTsWorld, step.frame == assembly::Frame::Wing       ? worlds.wing
                                         : step.frame == assembly::Frame::Stab     ? worlds.stab
                                         : step.frame == assembly::Frame::Fuselage ? worlds.fuselage
                                                                                   : worlds.plane2);
        break;
      case DrawStep::Action::Render:
        if (CPartMesh* mesh = planes.PartMesh(plane, step.kind)) mesh->Render(dev, true, true);
        break;
      case DrawStep::Action::CanopyBlend:
        dev->SetRenderState(gfx::kRsAlphaBlendEnable, 1);
        dev->SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcColor);
        dev->SetRenderState(gfx::kRsDestBlend, gfx::kBlendInvSrcColor);
        break;
      case DrawStep::Action::BlendOff:
        dev->SetRenderState(gfx::kRsAlphaBlendEnable, 0);
        break;
    }
  }
}

}  // namespace aircraft

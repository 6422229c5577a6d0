// Assembly of the two planes from their part meshes, the device resources, and drawing.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "aircraft/assembly.h"
#include "aircraft/scene_lighting.h"
#include "app/design_app.h"
#include "shell/graphics/matrix.h"
#include "shell/platform/data_folder.h"

namespace {

constexpr const char* kPlane1BitmapsMissing =
    "\t ERROR - Could not load required bitmaps.\n\n    This error may occur when the aircraft "
    "file is in a folder other \n    than the original 'Wingloft\\Version 1.3 Demo'  folder. "
    "\n\n    SOLUTION:  Move aircraft file to the folder described above.";
constexpr const char* kPlane2BitmapsMissing = "The file 'Default2FSE.bmp' was not found.";
constexpr const char* kBackgroundMissing =
    "The file 'bkgimg.bmp' was not found.\n\nWithout this file, the background color will\nbe "
    "medium blue and it cannot be changed.";
constexpr const char* kPlane1Title = "Wingloft - Plane #1  Default.akf";

// The sprite bitmaps in the order they are loaded (slots come from kSpriteTextureIds).
constexpr std::array<int, kSpriteTextureCount> kSpriteLoadOrder = {
    190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 210, 211, 212, 213, 214, 215,
    216, 217, 218, 219, 220, 221, 240, 241, 242, 243, 244, 245, 246, 247, 253, 254,
    255, 256, 257, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292,
};

constexpr uint32_t kLoadClearColor = 0xFF50689F;

void SetFirstMaterial(CPartMesh* mesh, const gfx::Material& material) {
  if (mesh && !mesh->materials.empty()) mesh->materials[0] = material;
}

gfx::Texture* FirstTexture(const CPartMesh* mesh) {
  return mesh && !mesh->textures.empty() ? mesh->textures[0].get() : nullptr;
}

// Below a box's own text: the data file that is missing, where it was looked for and how to
// point the program at its data; the same goes to standard error for a terminal's user.
// foundAt: where the file was found, when it was but could not be read.
std::string WithDataNote(platform::WindowSystem* ws, const char* text, const std::string& file,
                         const std::string& foundAt) {
  const std::string note =
      platform::DataFileNote(file, foundAt, ws->GetCurrentDirectory(), ws->MediaFolder());
  std::fprintf(stderr, "wingloft: %s\n", note.c_str());
  return std::string(text) + "\n\n" + note;
}

// The texture a painted part wears, of its surface's size: a texture file of another size
// would show the paint cropped or padded, so such a texture is replaced by one the surface
// fills one to one (its pixels come with the next surface copy).
gfx::Texture* SurfaceTexture(gfx::Device* dev, CPartMesh* mesh, int surface) {
  gfx::Texture* texture = FirstTexture(mesh);
  const StatusOr<int> side = SurfaceSize(surface);
  if (!texture || !dev || !side.ok()) return texture;
  const uint32_t n = uint32_t(side.value);
  if (texture->level(0).width == n && texture->level(0).height == n) return texture;
  gfx::TexturePtr sized;
  if (Failed(dev->CreateTexture(n, n, 1, 0, texture->format(), gfx::kPoolManaged, &sized)))
    return texture;
  mesh->textures[0] = std::move(sized);
  return mesh->textures[0].get();
}

// The whole design faces the camera nose first, upright: yaw 0, pitch pi/2, roll pi.
gfx::Matrix StartRotation(const gfx::Vec3& position) {
  gfx::Matrix m = gfx::D3DXMatrixRotationYawPitchRoll(0, std::numbers::pi_v<float> / 2,
                                                      std::numbers::pi_v<float>);
  m.SetTranslation(position);
  return m;
}

}  // namespace

Status CDesignApp::LoadGroup(int plane, PartGroup group) {
  if (plane < 1 || plane > kPlaneCount || !IsValidGroup(group)) return status::kInvalidArgument;
  const int model = group == PartGroup::Fuselage ? design.fuselageModel
                    : group == PartGroup::Wing   ? design.wingModel
                                                 : design.stabModel;
  gfx::Device* dev = device.get();
  const std::span<const PartKind> kinds = GroupKinds(group);
  // The fuselage's picture as it was looked for, and where it was found (empty: nowhere), for
  // the box that reports it.
  std::string picture, pictureAt;
  bool fuselage = false;
  const MediaLookup findMedia = [&](std::string* dest, const char* name) {
    const Status found = FindMediaFile(dest, name);
    if (fuselage) {
      picture = name;
      pictureAt = Succeeded(found) ? *dest : std::string();
    }
    return found;
  };

  // Into empty meshes: until the group has loaded again its painted parts alias nothing.
  DestroyGroup(plane, group);
  // A group that fails is left empty: the meshes it loaded before the failure would otherwise
  // get device copies at the next device reset and show part of a group that is not there.
  const auto fail = [&] {
    DestroyGroup(plane, group);
    return status::kMediaNotFound;
  };

  for (PartKind kind : kinds) {
    fuselage = kind == PartKind::FUSE;
    const StatusOr<std::string> name = MeshResourceName(model, kind);
    CPartMesh* mesh = PartMesh(plane, kind);
    if (!name.ok() || !mesh ||
        Failed(mesh->LoadFromResource(dev, instance.resources, name.value.c_str(), findMedia)))
      return fail();
  }

  if (group == PartGroup::Fuselage) {
    CPartMesh* fuse = PartMesh(plane, PartKind::FUSE);
    fuse->SetVertexFormat(dev, gfx::fvf::kMesh);
    gfx::Texture* texture = SurfaceTexture(dev, fuse, FSE);
    if (!texture) {
      platform::WindowSystem* ws = windowSystem();
      if (plane == 1)
        ws->MessageBox(platform::WindowHandle::None,
                       WithDataNote(ws, kPlane1BitmapsMissing, picture, pictureAt), "Wingloft",
                       platform::mb::kOk);
      else
        ws->MessageBox(platform::WindowHandle::None,
                       WithDataNote(ws, kPlane2BitmapsMissing, picture, pictureAt), nullptr,
                       platform::mb::kOk);
      return fail();
    }
    planes.modelTexture[plane - 1][FSE] = texture;
    for (PartKind kind : kinds)
      if (kind != PartKind::FUSE) PartMesh(plane, kind)->SetVertexFormat(dev, gfx::fvf::kMesh);
    return status::kOk;
  }

  for (PartKind kind : kinds) {
    CPartMesh* mesh = PartMesh(plane, kind);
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
void CDesignApp::DestroyGroup(int plane, PartGroup group) {
  for (PartKind kind : GroupKinds(group)) {
    if (std::optional<int> s = SurfaceOfPart(kind)) planes.modelTexture[plane - 1][*s] = nullptr;
    if (CPartMesh* mesh = PartMesh(plane, kind)) mesh->Destroy();
  }
}

Status CDesignApp::RebuildGroup(PartGroup group) {
  if (!IsValidGroup(group)) return status::kInvalidArgument;
  DestroyGroup(1, group);
  if (Status hr = LoadGroup(1, group); Failed(hr)) return hr;
  LoadPlaneSurfaces(1);
  for (PartKind kind : GroupKinds(group)) PartMesh(1, kind)->CreateDeviceCopy(device.get());
  return status::kOk;
}

Status CDesignApp::RebuildPlane(int plane) {
  if (plane < 1 || plane > kPlaneCount) return status::kInvalidArgument;
  constexpr std::array<PartGroup, 3> kDestroyOrder = {PartGroup::Fuselage, PartGroup::Wing,
                                                      PartGroup::Stab};
  constexpr std::array<PartGroup, 3> kLoadOrder = {PartGroup::Fuselage, PartGroup::Stab,
                                                   PartGroup::Wing};
  for (PartGroup g : kDestroyOrder) DestroyGroup(plane, g);
  for (PartGroup g : kLoadOrder)
    if (Status hr = LoadGroup(plane, g); Failed(hr)) return hr;
  LoadPlaneSurfaces(plane);
  for (auto& mesh : planes.partMeshes[plane - 1]) mesh->CreateDeviceCopy(device.get());
  if (plane == 1) {
    std::strcpy(design.planeFile[0].data(), "Default.akf");
    windowSystem()->SetWindowText(window, kPlane1Title);
  }
  return status::kOk;
}

Status CDesignApp::LoadDeviceResources() {
  gfx::Device* dev = device.get();
  platform::WindowSystem* ws = windowSystem();
  if (!dev || !ws) return status::kFail;

  if (textFont)
    if (Status hr = textFont->CreateGlyphTexture(dev); Failed(hr)) return hr;

  dev->Clear(gfx::clear::kTarget | gfx::clear::kZBuffer, kLoadClearColor, 1.0f, 0);

  for (int plane = 1; plane <= kPlaneCount; ++plane)
    for (PartGroup g : {PartGroup::Fuselage, PartGroup::Wing, PartGroup::Stab})
      if (Status hr = LoadGroup(plane, g); Failed(hr)) return hr;

  for (int plane = 1; plane <= kPlaneCount; ++plane)
    for (int k = 0; k < kPartKindCount; ++k)
      if (auto m = assembly::StartMaterial(plane, static_cast<PartKind>(k)))
        SetFirstMaterial(PartMesh(plane, static_cast<PartKind>(k)), *m);

  if (Failed(LoadPlaneSurfaces(1)) || Failed(LoadPlaneSurfaces(2))) return status::kMediaNotFound;

  for (int i = 0; i < kUiTextureCount; ++i)
    if (Failed(LoadInterfaceBitmap(kUiTextureIds[i], &art.uiTexture[i])))
      return status::kMediaNotFound;
  for (int id : kSpriteLoadOrder)
    if (Status hr = LoadInterfaceBitmap(id, &art.spriteTexture[SpriteSlot(id)]); Failed(hr))
      return hr;

  std::string path;
  const bool backgroundFound = Succeeded(FindMediaFile(&path, "bkgimg.bmp"));
  art.backgroundTexture.reset();
  const uint32_t mirrored = gfx::filter::kTriangle | gfx::filter::kMirror;
  if (Succeeded(gfx::D3DXCreateTextureFromFileExA(
          dev, path.c_str(), gfx::kDefault, gfx::kDefault, gfx::kDefault, 0, gfx::kFormatUnknown,
          gfx::kPoolManaged, mirrored, mirrored, 0, &art.backgroundTexture))) {
    modes.backgroundAvailable = 1;
  } else {
    art.backgroundTexture.reset();
    ws->MessageBox(window,
                   WithDataNote(ws, kBackgroundMissing, "bkgimg.bmp", backgroundFound ? path : ""),
                   nullptr, platform::mb::kOk);
    modes.backgroundAvailable = 0;
  }
  modes.backgroundOn = 0;

  view.fuselageWorld = view.wingWorld = view.stabWorld = StartRotation({0, 0.2f, 1.0f});
  view.plane2World = StartRotation({0, 0.2f, 0});
  view.boothPosition = view.twinPosition = {0, 0.2f, 1.0f};

  ws->SetWindowText(window, kPlane1Title);
  if (const StatusOr<int> item = ModelsMenuCommand(1); item.ok())
    ws->CheckMenuItem(ws->GetMenu(window), item.value, true);
  return status::kOk;
}

int CDesignApp::DrawPlane(int plane) {
  gfx::Device* dev = device.get();
  if (!dev || plane < 1 || plane > kPlaneCount) return 1;
  using assembly::DrawStep;
  for (const DrawStep& step : assembly::PlaneDrawOrder(plane, view.canopyOpaque != 0)) {
    switch (step.action) {
      case DrawStep::Action::SetWorld:
        dev->SetTransform(gfx::kTsWorld, step.frame == assembly::Frame::Wing   ? view.wingWorld
                                         : step.frame == assembly::Frame::Stab ? view.stabWorld
                                         : step.frame == assembly::Frame::Fuselage
                                             ? view.fuselageWorld
                                             : view.plane2World);
        break;
      case DrawStep::Action::Render:
        if (CPartMesh* mesh = PartMesh(plane, step.kind)) mesh->Render(dev, true, true);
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
  return 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The planes as the program loads and draws them: device resources at start, the failures a
// missing media file gives, the drawing order and states of both planes, and the rebuilds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "aircraft/assembly.h"
#include "shell/graphics/matrix.h"
#include "tests/app/running_app_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlane1Title = "Wingloft - Plane #1  Default.akf";

// A media folder holding the build's data files except the missing ones, and an empty working
// directory, both removed at the end.
class MediaFolder {
 public:
  // The folder name joins the run's random seed and the name of the running test, so it can only
  // be built inside a test, and a second one in the same test would wipe the first. A name in
  // missing has to equal a file name exactly; one that matches nothing is not reported.
  explicit MediaFolder(std::initializer_list<std::string> missing) {
    root_ = fs::temp_directory_path() /
            ("wingloft-media-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short can leave the same folder behind, and copy_file fails when its
    // target exists, so the old tree goes first.
    fs::remove_all(root_);
    fs::create_directories(root_ / "media");
    fs::create_directories(root_ / "work");
    // Goes through the top level only and expects plain files there, since copy_file cannot copy a
    // folder.
    for (const auto& entry : fs::directory_iterator(WINGLOFT_DATA_DIR))
      if (std::find(missing.begin(), missing.end(), entry.path().filename().string()) ==
          missing.end())
        fs::copy_file(entry.path(), root_ / "media" / entry.path().filename());
  }
  // The tests declare the ScopedWorkingDirectory after the folder, so it is destroyed first and
  // the tree is removed last.
  ~MediaFolder() { fs::remove_all(root_); }
  // Ends in a slash, the same form as the path CreateApp passes to SetMediaFolder.
  std::string media() const { return (root_ / "media").string() + "/"; }
  fs::path work() const { return root_ / "work"; }

 private:
  fs::path root_;
};

using Assembly = RunningAppFixture;

TEST_F(Assembly, StartLoadsEveryResourceInItsSlot) {
  ASSERT_EQ(CreateApp(), status::kOk);
  EXPECT_TRUE(ws.boxes().empty());

  // The first thing drawn is the loading clear.
  ASSERT_FALSE(log->clears.empty());
  EXPECT_EQ(log->clears[0].color, 0xFF50689Fu);

  for (int plane = 1; plane <= 2; ++plane) {
    for (int k = 0; k < kPartKindCount; ++k) {
      const CPartMesh* mesh = app->PartMesh(plane, static_cast<PartKind>(k));
      ASSERT_NE(mesh, nullptr);
      EXPECT_FALSE(mesh->materials.empty()) << plane << " " << k;
      EXPECT_NE(mesh->deviceMesh, nullptr) << plane << " " << k;
      if (const std::optional<int> s = SurfaceOfPart(static_cast<PartKind>(k))) {
        EXPECT_EQ(app->planes.modelTexture[plane - 1][*s], mesh->textures[0].get());
        EXPECT_NE(app->planes.paintSurface[plane - 1][*s], nullptr);
      }
    }
  }

  // Accessory colours: metal legs and spinners on both planes, white pants on plane 2 only.
  const gfx::ColorValue metal{0.86f, 0.86f, 0.92f, 1.0f};
  for (int plane = 1; plane <= 2; ++plane)
    for (PartKind k : {PartKind::LEG01, PartKind::LEG02, PartKind::SPINNER}) {
      const gfx::Material& m = app->PartMesh(plane, k)->materials[0];
      EXPECT_EQ(m.diffuse, metal);
      EXPECT_EQ(m.ambient, metal);
      EXPECT_EQ(m.specular, (gfx::ColorValue{1, 1, 1, 1}));
      EXPECT_EQ(m.power, 20.0f);
    }
  EXPECT_EQ(app->PartMesh(2, PartKind::PANT01)->materials[0].diffuse,
            (gfx::ColorValue{1, 1, 1, 1}));
  CPartMesh fresh;
  ASSERT_EQ(fresh.LoadFromResource(
                device(), &resources, "IDX_PANT01MESH",
                [this](std::string* d, const char* n) { return app->FindMediaFile(d, n); }),
            status::kOk);
  EXPECT_EQ(app->PartMesh(1, PartKind::PANT01)->materials[0], fresh.materials[0]);

  // Interface and sprite bitmaps: each slot holds the picture of its resource.
  const auto samePicture = [&](const gfx::Texture* got, int id) {
    gfx::TexturePtr want;
    if (Failed(app->LoadInterfaceBitmap(id, &want)) || !got) return false;
    const gfx::TextureLevel &a = got->level(0), &b = want->level(0);
    return a.width == b.width && a.height == b.height && a.bytes == b.bytes;
  };
  for (int i = 0; i < kUiTextureCount; ++i)
    EXPECT_TRUE(samePicture(app->art.uiTexture[i].get(), kUiTextureIds[i])) << kUiTextureLabels[i];
  for (int i = 0; i < kSpriteTextureCount; ++i)
    EXPECT_TRUE(samePicture(app->art.spriteTexture[i].get(), kSpriteTextureIds[i])) << i;
  EXPECT_EQ(SpriteSlot(213), 33);
  EXPECT_EQ(SpriteSlot(257), 23);
  EXPECT_EQ(SpriteSlot(100), -1);

  // The background: a full mipmap chain, available but not shown.
  ASSERT_NE(app->art.backgroundTexture, nullptr);
  EXPECT_GT(app->art.backgroundTexture->GetLevelCount(), 1u);
  EXPECT_EQ(app->modes.backgroundAvailable, 1);
  EXPECT_EQ(app->modes.backgroundOn, 0);

  // Start placement: nose to the camera, upright, plane 1 at z 1 and plane 2 at z 0.
  gfx::Matrix start = gfx::D3DXMatrixRotationYawPitchRoll(0, std::numbers::pi_v<float> / 2,
                                                          std::numbers::pi_v<float>);
  start.SetTranslation({0, 0.2f, 1.0f});
  EXPECT_EQ(app->view.fuselageWorld, start);
  EXPECT_EQ(app->view.wingWorld, start);
  EXPECT_EQ(app->view.stabWorld, start);
  start.SetTranslation({0, 0.2f, 0});
  EXPECT_EQ(app->view.plane2World, start);
  EXPECT_EQ(app->view.boothPosition, (gfx::Vec3{0, 0.2f, 1.0f}));
  EXPECT_EQ(app->view.twinPosition, (gfx::Vec3{0, 0.2f, 1.0f}));

  EXPECT_EQ(ws.GetWindowText(app->window), kPlane1Title);
  const platform::MenuHandle menu = ws.GetMenu(app->window);
  EXPECT_EQ(ws.IsMenuItemChecked(menu, 40064), std::optional<bool>(true));
  EXPECT_EQ(ws.IsMenuItemChecked(menu, 40017), std::optional<bool>(false));
}

TEST_F(Assembly, MissingBackgroundIsReportedOnceAndTheProgramGoesOn) {
  MediaFolder folder({"bkgimg.bmp"});
  ScopedWorkingDirectory cwd(folder.work());
  ws.mediaFolderOverride = folder.media();
  ASSERT_EQ(CreateApp(), status::kOk);
  ASSERT_EQ(ws.boxes().size(), 1u);
  const auto& box = ws.boxes()[0];
  EXPECT_EQ(box.owner, app->window);
  // The box's own text, then which file, where it was looked for and how to point the program
  // at its data.
  EXPECT_EQ(
      box.text,
      "The file 'bkgimg.bmp' was not found.\n\nWithout this file, the background color "
      "will\nbe medium blue and it cannot be changed.\n\n'bkgimg.bmp' was not found in:\n    " +
          std::filesystem::current_path().string() + " (the working folder)\n    " +
          folder.media() +
          "\nSet WINGLOFT_DATA_DIR to the folder that holds the program's data files and "
          "start it again.");
  EXPECT_EQ(box.caption, platform::kDefaultMessageBoxCaption);
  EXPECT_EQ(box.flags, platform::mb::kOk);
  EXPECT_EQ(app->modes.backgroundAvailable, 0);
  EXPECT_EQ(app->art.backgroundTexture, nullptr);
  EXPECT_EQ(ws.GetWindowText(app->window), kPlane1Title);

  // Without an image the background cannot be switched on.
  app->modes.designShopOn = 0;
  Command(40007);
  EXPECT_EQ(app->modes.backgroundOn, 0);
}

// The real program shows the welcome screen before the parts load: Create loads only what
// its first frame draws, and the rest comes once that frame has been presented.
TEST_F(Assembly, TheWelcomeScreenComesBeforeThePartsLoad) {
  app->loadAfterFirstFrame = true;
  ASSERT_EQ(CreateApp(), status::kOk);
  EXPECT_EQ(log->presents, 0);
  EXPECT_EQ(app->PartMesh(1, PartKind::FUSE)->masterMesh, nullptr);
  EXPECT_EQ(app->art.backgroundTexture, nullptr);
  EXPECT_NE(app->art.UiTexture(180), nullptr);  // the logo
  EXPECT_EQ(ws.GetWindowText(app->window), kPlane1Title);

  ws.AdvanceClock(0.02);
  ws.PostKey(app->window, 'A', true);
  ASSERT_EQ(app->RenderOneFrame(), status::kOk);
  EXPECT_TRUE(ws.boxes().empty());
  EXPECT_EQ(app->modes.designShopOn, 1);
  for (int plane = 1; plane <= 2; ++plane)
    for (int k = 0; k < kPartKindCount; ++k) {
      const CPartMesh* mesh = app->PartMesh(plane, static_cast<PartKind>(k));
      EXPECT_NE(mesh->masterMesh, nullptr) << plane << " " << k;
      EXPECT_NE(mesh->deviceMesh, nullptr) << plane << " " << k;
    }
  EXPECT_NE(app->art.backgroundTexture, nullptr);
  for (const gfx::TexturePtr& t : app->art.spriteTexture) EXPECT_NE(t, nullptr);

  // A device made later (a reset to another device) loads everything at once.
  app->ReleaseDeviceResources();
  ASSERT_EQ(app->LoadDeviceResources(), status::kOk);
  EXPECT_NE(app->PartMesh(1, PartKind::FUSE)->masterMesh, nullptr);
}

TEST_F(Assembly, APartMissingAfterTheWelcomeScreenEndsTheStartAsBefore) {
  MediaFolder folder({"required.bmp"});
  ScopedWorkingDirectory cwd(folder.work());
  ws.mediaFolderOverride = folder.media();
  app->loadAfterFirstFrame = true;
  ASSERT_EQ(CreateApp(), status::kOk);
  EXPECT_TRUE(ws.boxes().empty());
  ws.AdvanceClock(0.02);
  app->RenderOneFrame();
  ASSERT_EQ(ws.boxes().size(), 2u);
  EXPECT_NE(ws.boxes()[0].text.find("Could not load required bitmaps."), std::string::npos);
  EXPECT_NE(ws.boxes()[1].text.find("Could not load required bitmap files."), std::string::npos);
  // The window closes and the loop ends with the failed start's status.
  EXPECT_FALSE(ws.IsWindow(app->window));
  EXPECT_TRUE(app->startFailed);
  EXPECT_EQ(app->Run(), 1);
}

TEST_F(Assembly, MissingFuselageTextureStopsTheStartWithThePlane1Box) {
  // The background is missing too: its box never comes, the meshes are loaded before it.
  MediaFolder folder({"required.bmp", "bkgimg.bmp"});
  ScopedWorkingDirectory cwd(folder.work());
  ws.mediaFolderOverride = folder.media();
  EXPECT_TRUE(Failed(CreateApp()));
  ASSERT_GE(ws.boxes().size(), 1u);
  const auto& box = ws.boxes()[0];
  EXPECT_EQ(box.owner, platform::WindowHandle::None);
  const std::string head =
      "\t ERROR - Could not load required bitmaps.\n\n    This error may occur when the "
      "aircraft file is in a folder other \n    than the original "
      "'Wingloft\\Version 1.3 Demo'  folder. \n\n    SOLUTION:  Move aircraft file to the "
      "folder described above.";
  EXPECT_EQ(box.text.substr(0, head.size()), head);
  // Below it the missing file and the folder searched, not the old system's folder alone.
  EXPECT_EQ(box.text.substr(head.size(), 16), "\n\n'required.bmp'");
  EXPECT_NE(box.text.find(folder.media()), std::string::npos);
  EXPECT_NE(box.text.find("WINGLOFT_DATA_DIR"), std::string::npos);
  EXPECT_EQ(box.caption, "Wingloft");
  EXPECT_EQ(box.flags, platform::mb::kOk);
  // The shell reports the failed start once more, as missing media.
  ASSERT_EQ(ws.boxes().size(), 2u);
  EXPECT_NE(ws.boxes()[1].text.find("Could not load required bitmap files."), std::string::npos);
}

TEST_F(Assembly, Plane2FuselageWithoutItsTextureHasItsOwnBox) {
  ASSERT_EQ(CreateApp(), status::kOk);
  MediaFolder folder({"required.bmp"});
  ScopedWorkingDirectory cwd(folder.work());
  ws.mediaFolderOverride = folder.media();
  app->PartMesh(2, PartKind::FUSE)->Destroy();
  EXPECT_EQ(app->LoadGroup(2, PartGroup::Fuselage), status::kMediaNotFound);
  ASSERT_EQ(ws.boxes().size(), 1u);
  const std::string head = "The file 'Default2FSE.bmp' was not found.";
  EXPECT_EQ(ws.boxes()[0].text.substr(0, head.size() + 16), head + "\n\n'required.bmp'");
  EXPECT_EQ(ws.boxes()[0].caption, platform::kDefaultMessageBoxCaption);
  EXPECT_EQ(ws.boxes()[0].owner, platform::WindowHandle::None);
  // No stale alias of a texture that is gone.
  EXPECT_EQ(app->planes.modelTexture[1][FSE], nullptr);
  // Wings and stabs fail silently.
  EXPECT_EQ(app->LoadGroup(2, PartGroup::Wing), status::kMediaNotFound);
  EXPECT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(app->planes.modelTexture[1][RWT], nullptr);
  // Both failed groups stay empty, and a device reset brings none of their parts back.
  ASSERT_EQ(app->ReleaseVolatileResources(), status::kOk);
  ASSERT_EQ(app->RestoreViewObjects(), status::kOk);
  for (PartGroup g : {PartGroup::Fuselage, PartGroup::Wing})
    for (PartKind k : GroupKinds(g)) {
      EXPECT_EQ(app->PartMesh(2, k)->masterMesh, nullptr) << static_cast<int>(k);
      EXPECT_EQ(app->PartMesh(2, k)->deviceMesh, nullptr) << static_cast<int>(k);
    }
  EXPECT_NE(app->PartMesh(2, PartKind::STAB01T)->deviceMesh, nullptr);
}

// What one draw looks like, to tell the parts apart in a log.
struct DrawSignature {
  // World matrix and render states are left out on purpose: a part drawn alone must equal the same
  // part drawn within a plane, where both can differ.
  uint32_t primitives;
  std::vector<uint8_t> vertices;
  bool operator==(const DrawSignature&) const = default;
};

class DrawPlaneTest : public RunningAppFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateApp(), status::kOk);
    // Distinct group matrices, so every draw tells which one it used.
    app->view.wingWorld = gfx::D3DXMatrixTranslation(1, 0, 0);
    app->view.stabWorld = gfx::D3DXMatrixTranslation(2, 0, 0);
    app->view.fuselageWorld = gfx::D3DXMatrixTranslation(3, 0, 0);
    app->view.plane2World = gfx::D3DXMatrixTranslation(4, 0, 0);
  }

  // from is an index into the log; earlier draws are left out. The result is a copy and survives a
  // later clear of the log.
  std::vector<DrawSignature> Signatures(size_t from = 0) const {
    std::vector<DrawSignature> out;
    for (size_t i = from; i < log->draws.size(); ++i)
      out.push_back({log->draws[i].primitiveCount, log->draws[i].vertices});
    return out;
  }
  std::vector<DrawSignature> Alone(int plane, PartKind kind) {
    // Rendering appends to the log, so the length before it marks where this part's draws begin.
    // The draws stay in the log afterwards.
    const size_t from = log->draws.size();
    device()->BeginScene();
    app->PartMesh(plane, kind)->Render(device(), true, true);
    device()->EndScene();
    return Signatures(from);
  }
  size_t DrawPlane(int plane) {
    // Cleared first, so that index 0 is the plane's first draw and whatever Alone added before is
    // gone.
    log->draws.clear();
    device()->BeginScene();
    EXPECT_EQ(app->DrawPlane(plane), 1);
    device()->EndScene();
    return log->draws.size();
  }
};

TEST_F(DrawPlaneTest, PartsInOrderWithTheirGroupMatricesAndTheCanopyBlendedLast) {
  for (const bool opaque : {false, true}) {
    SCOPED_TRACE(opaque ? "opaque canopy" : "transparent canopy");
    app->view.canopyOpaque = opaque;
    for (int plane = 1; plane <= 2; ++plane) {
      SCOPED_TRACE(plane);
      log->draws.clear();
      std::vector<DrawSignature> want;
      std::vector<gfx::Matrix> worlds;
      for (PartKind k : assembly::DrawnKinds(opaque)) {
        const std::vector<DrawSignature> part = Alone(plane, k);
        ASSERT_FALSE(part.empty());
        want.insert(want.end(), part.begin(), part.end());
        const StatusOr<PartGroup> g = GroupOf(k);
        const gfx::Matrix& world = plane == 2                   ? app->view.plane2World
                                   : g.value == PartGroup::Wing ? app->view.wingWorld
                                   : g.value == PartGroup::Stab ? app->view.stabWorld
                                                                : app->view.fuselageWorld;
        worlds.insert(worlds.end(), part.size(), world);
      }
      const size_t canopyDraws = Alone(plane, PartKind::CANOPY).size();

      DrawPlane(plane);
      ASSERT_EQ(Signatures(), want);
      for (size_t i = 0; i < log->draws.size(); ++i) {
        const gfx::DeviceState& s = log->draws[i].state;
        EXPECT_EQ(s.world, worlds[i]) << i;
        const bool canopy = !opaque && i >= log->draws.size() - canopyDraws;
        EXPECT_EQ(s.renderStates[gfx::kRsAlphaBlendEnable], canopy ? 1u : 0u) << i;
        if (canopy) {
          EXPECT_EQ(s.renderStates[gfx::kRsSrcBlend], gfx::kBlendSrcColor);
          EXPECT_EQ(s.renderStates[gfx::kRsDestBlend], gfx::kBlendInvSrcColor);
        }
      }
      uint32_t blend = 1;
      device()->GetRenderState(gfx::kRsAlphaBlendEnable, &blend);
      EXPECT_EQ(blend, 0u);
    }
  }
}

TEST_F(DrawPlaneTest, PilotOnlyBehindATransparentCanopy) {
  const std::vector<DrawSignature> pilot = Alone(1, PartKind::PILOT);
  ASSERT_FALSE(pilot.empty());
  const auto contains = [](const std::vector<DrawSignature>& all, const DrawSignature& one) {
    return std::find(all.begin(), all.end(), one) != all.end();
  };
  app->view.canopyOpaque = 0;
  DrawPlane(1);
  EXPECT_TRUE(contains(Signatures(), pilot[0]));
  app->view.canopyOpaque = 1;
  DrawPlane(1);
  EXPECT_FALSE(contains(Signatures(), pilot[0]));
}

TEST_F(Assembly, ReplacingAWingReloadsPlane1PaintAndLeavesPlane2Alone) {
  StartRunning();
  const CPartMesh* plane2Wing = app->PartMesh(2, PartKind::WING01T);
  const gfx::Texture* plane2WingTexture = plane2Wing->textures[0].get();
  // Paint one pixel of plane 1's fuselage.
  gfx::Texture* fuselage = app->planes.paintSurface[0][FSE].get();
  gfx::LockedRect r;
  ASSERT_EQ(fuselage->LockRect(0, &r, nullptr, 0), status::kOk);
  const uint32_t before = static_cast<uint32_t*>(r.bits)[0];
  static_cast<uint32_t*>(r.bits)[0] = before ^ 0x00FFFFFF;
  fuselage->UnlockRect(0);

  Command(40060);  // Change wing: Low Wing
  EXPECT_EQ(app->design.wingModel, 2);
  EXPECT_EQ(app->design.fuselageModel, 1);
  EXPECT_EQ(app->workshop.partListPage[1], 1);
  EXPECT_NE(app->PartMesh(1, PartKind::WING01T)->deviceMesh, nullptr);
  EXPECT_EQ(app->planes.modelTexture[0][RWT],
            app->PartMesh(1, PartKind::WING01T)->textures[0].get());
  EXPECT_EQ(app->planes.paintSurface[0][FSE]->PixelArgb(0, 0), before);
  EXPECT_EQ(plane2Wing->textures[0].get(), plane2WingTexture);
  EXPECT_EQ(app->appActive, 1);
  EXPECT_EQ(app->frameReady, 1);
  EXPECT_EQ(ws.currentCursor(), app->arrowCursor);

  Command(40084);  // Change stab: RC Biplane, on the part list's second page
  EXPECT_EQ(app->design.stabModel, 5);
  EXPECT_EQ(app->workshop.partListPage[2], 2);
}

// A hash of every level of every texture the planes wear: part textures, paint surfaces and
// their undo copies, in order.
std::vector<uint64_t> TextureLevels(const CDesignApp& a) {
  std::vector<uint64_t> out;
  const auto add = [&](const gfx::Texture* t) {
    for (uint32_t i = 0; t && i < t->GetLevelCount(); ++i) {
      const gfx::TextureLevel& l = t->level(i);
      out.push_back(gfx::HashBytes({l.bytes.data(), l.bytes.size()}) ^ l.width << 16 ^ l.height);
    }
  };
  for (int plane = 1; plane <= kPlaneCount; ++plane) {
    for (int k = 0; k < kPartKindCount; ++k)
      for (const gfx::TexturePtr& t : a.PartMesh(plane, static_cast<PartKind>(k))->textures)
        add(t.get());
    for (int s = 0; s < kSurfaceCount; ++s) {
      add(a.planes.paintSurface[plane - 1][s].get());
      add(a.planes.undoSurface[plane - 1][s].get());
    }
  }
  return out;
}

// What earlier loads kept serves later ones: every model, changed to again, wears the very
// textures its first load gave.
TEST_F(Assembly, ModelChangesGiveTheTexturesOfAFirstLoad) {
  ASSERT_EQ(CreateApp(), status::kOk);
  const auto change = [&](int model) {
    app->design.baseModel = app->design.fuselageModel = app->design.wingModel =
        app->design.stabModel = model;
    return app->RebuildPlane(1) == status::kOk && app->RebuildPlane(2) == status::kOk;
  };
  std::vector<std::vector<uint64_t>> first;
  for (int model = 1; model <= kModelCount; ++model) {
    gfx::texture_cache::Clear();
    ForgetParsedMeshes();
    ASSERT_TRUE(change(model)) << model;
    first.push_back(TextureLevels(*app));
    ASSERT_GT(first.back().size(), 100u);
  }
  for (int model : {2, 1, 8, 5, 4, 3, 6, 7, 1}) {
    ASSERT_TRUE(change(model)) << model;
    EXPECT_EQ(TextureLevels(*app), first[size_t(model - 1)]) << model;
  }
}

}  // namespace

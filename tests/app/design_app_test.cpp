// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design_app.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/program_resources.h"
#include "shell/platform/headless/headless_window_system.h"

namespace {

// Pins what a CDesignApp holds before any window or graphics device exists, and how it behaves
// around startup and shutdown. The tests from the starting state to device selection use a bare
// object and constant tables. The later ones go through StartupFixture, which plugs a headless
// window system and a resource source into app.instance before Startup is called. Results are then
// read from the app's own members and from what the headless system recorded, such as the current
// cursor and the message boxes.
TEST(DesignApp, FreshObjectHasItsStartingState) {
  CDesignApp app;
  // Shell part.
  EXPECT_EQ(app.adapterCount, 0);
  EXPECT_EQ(app.windowed, 0);
  EXPECT_EQ(app.appActive, 0);
  EXPECT_EQ(app.frameReady, 0);
  EXPECT_EQ(app.window, platform::WindowHandle::None);
  EXPECT_EQ(app.graphics, nullptr);
  EXPECT_EQ(app.device, nullptr);
  EXPECT_EQ(app.windowTitle, "Wingloft");
  EXPECT_EQ(app.depthBufferWanted, 1);
  EXPECT_EQ(app.minDepthBits, 16);
  EXPECT_EQ(app.minStencilBits, 0);
  EXPECT_STREQ(app.deviceLabel.data(), "");
  EXPECT_STREQ(app.frameRateLabel.data(), "");

  // Selection and design.
  EXPECT_EQ(app.modes.currentPlane, 0);
  EXPECT_EQ(app.paint.currentSurface, 0);
  EXPECT_EQ(app.design.fuselageModel, 1);
  EXPECT_EQ(app.design.wingModel, 1);
  EXPECT_EQ(app.design.stabModel, 1);
  EXPECT_EQ(app.design.baseModel, 1);
  EXPECT_EQ(app.workshop.partListPage, (std::array<int32_t, 3>{1, 1, 1}));
  EXPECT_EQ(app.workshop.baseMarkerY, 80);
  EXPECT_EQ(app.workshop.moveAlongLength, 1);
  EXPECT_EQ(app.view.speedLevel, 6);
  // Compared in double precision: -0.06f widened to double is off by about 1.3e-9, which is enough
  // to fail here.
  EXPECT_DOUBLE_EQ(app.view.flightSpeed, -0.06);
  EXPECT_EQ(app.view.buttonRepeatCount, 2);
  // Red sits in the low byte of a paint colour, so 0x000000FF is pure red. Texture pixels are
  // ARGB, where the same red reads 0xFFFF0000.
  EXPECT_EQ(app.paint.paintColor, 0x000000FFu);
  for (auto c : app.paint.customColors) EXPECT_EQ(c, 0x00FFFFFFu);
  // File names are indexed from 0 while planes are numbered from 1, so entry 0 belongs to plane 1.
  EXPECT_STREQ(app.design.planeFile[0].data(), "Default.akf");
  EXPECT_STREQ(app.design.planeFile[1].data(), "Default2.akf");
  EXPECT_EQ(app.view.viewDirection, (gfx::Vec3{0, 0, 1}));

  // Flags: all 0 but these five.
  const std::pair<const char*, int32_t> flags[] = {
      {"backgroundAvailable", app.modes.backgroundAvailable},
      {"welcomeOn", app.modes.welcomeOn},
      {"introPending", app.introPending},
      {"joystickEnabled", app.joystickEnabled},
      {"flightAtStart", app.view.flightAtStart},
  };
  for (auto [name, value] : flags) EXPECT_EQ(value, 1) << name;
  const int32_t zeroFlags[] = {
      app.modes.backgroundOn,
      app.modes.controlPanelOn,
      app.modes.viewButtonsOn,
      app.modes.paintBoothOn,
      app.modes.positionInfoOn,
      app.modes.sideBySideOn,
      app.paint.colorButtonDown,
      app.paint.nextButtonDown,
      app.paint.prevButtonDown,
      app.modes.autoRotateOn,
      app.paint.undoButtonDown,
      app.modes.pressToStartOn,
      app.modes.designShopOn,
      app.workshop.replaceFuselageOn(),
      app.workshop.replaceWingOn(),
      app.workshop.replaceStabOn(),
      app.workshop.partReplaced,
      app.workshop.sizeFuselageOn(),
      app.workshop.sizeWingOn(),
      app.workshop.sizeStabOn(),
      app.workshop.positionFuselageOn(),
      app.workshop.positionWingOn(),
      app.workshop.positionStabOn(),
      app.view.flying,
      app.view.canopyOpaque,
      app.flightSimOn,
      app.view.keyHeld,
      app.view.dragging,
      app.view.dragEnded,
      app.view.shiftDown,
      app.view.controlDown,
      app.workshop.heightChanged,
  };
  // A failure prints only the index into the list above, counted from 0: 13 means
  // replaceFuselageOn(). Inserting a flag in the middle shifts the numbers after it.
  for (size_t i = 0; i < std::size(zeroFlags); ++i) EXPECT_EQ(zeroFlags[i], 0) << i;
  for (const auto& swatch : app.paint.swatchUndoPending)
    for (auto f : swatch) EXPECT_EQ(f, 0);

  const gfx::Matrix* matrices[] = {
      &app.view.fuselageWorld, &app.view.wingWorld,     &app.view.stabWorld,  &app.view.plane2World,
      &app.view.stepRotation,  &app.view.fuselageScale, &app.view.wingScale,  &app.view.stabScale,
      &app.view.fromPivot1,    &app.view.toPivot1,      &app.view.fromPivot2, &app.view.toPivot2,
  };
  for (const gfx::Matrix* m : matrices) EXPECT_TRUE(m->IsIdentity());
  for (float v : app.design.partSizeChange) EXPECT_EQ(v, 0.0f);
  for (float v : app.design.partPositionChange) EXPECT_EQ(v, 0.0f);

  // Owned objects exist; device resources do not.
  ASSERT_NE(app.textFont, nullptr);
  EXPECT_STREQ(app.textFont->faceName(), "Arial");
  EXPECT_EQ(app.textFont->height(), 12);
  EXPECT_EQ(app.textFont->flags(), font_flags::kBold);
  // Planes count from 1 and part kinds from 0, hence the different loop bounds.
  for (int p = 1; p <= 2; ++p)
    for (int k = 0; k < kPartKindCount; ++k) {
      // ASSERT rather than EXPECT, because the next check dereferences the pointer.
      ASSERT_NE(app.PartMesh(p, static_cast<PartKind>(k)), nullptr);
      EXPECT_EQ(app.PartMesh(p, static_cast<PartKind>(k))->materialCount, 0u);
    }
  // The two planes must not share a mesh object, or loading a part for one would change the other.
  EXPECT_NE(app.PartMesh(1, PartKind::FUSE), app.PartMesh(2, PartKind::FUSE));
  // currentPlane is 0 during the welcome screen: no plane, not plane -1's memory.
  EXPECT_EQ(app.PartMesh(0, PartKind::FUSE), nullptr);
  EXPECT_EQ(app.PartMesh(3, PartKind::WHEELS), nullptr);
  for (const auto& t : app.art.uiTexture) EXPECT_EQ(t, nullptr);
  for (const auto& t : app.art.spriteTexture) EXPECT_EQ(t, nullptr);
}

// The ids have gaps (slot 0 is 164, slot 1 is 174), so a slot cannot be computed from an id by
// arithmetic. Drawing code picks textures by slot, so an entry added or dropped in the middle
// would show wrong pictures; the samples spread along the tables catch such a shift.
TEST(DesignApp, TextureSlotTables) {
  EXPECT_EQ(kUiTextureIds.front(), 164);
  EXPECT_EQ(kUiTextureIds[1], 174);
  EXPECT_EQ(kUiTextureIds.back(), 187);
  EXPECT_STREQ(kUiTextureLabels[7], "pelk.bmp");
  EXPECT_STREQ(kUiTextureLabels[14], "Saveb2.bmp");
  const std::pair<int, int> slots[] = {{0, 190},  {2, 220},  {4, 245},  {5, 192},
                                       {23, 257}, {28, 210}, {29, 243}, {36, 290},
                                       {41, 242}, {43, 240}, {45, 247}};
  for (auto [slot, id] : slots) EXPECT_EQ(kSpriteTextureIds[slot], id) << slot;
}

TEST(DesignApp, AcceptDeviceRefusesPureAndUnlitHardwareProcessing) {
  CDesignApp app;
  // Both devices offer hardware transform and light; only this one also reports directional
  // lights. That difference alone must decide the 0x40 and 0x80 cases. It claims pure device
  // support too, so the refusal of 0x50 cannot be put down to a missing capability.
  gfx::Caps lit;
  lit.vertexProcessingCaps = gfx::caps::kVtxDirectionalLights;
  lit.devCaps = gfx::caps::kDevHwTransformAndLight | gfx::caps::kDevPureDevice;
  gfx::Caps unlit;
  unlit.devCaps = gfx::caps::kDevHwTransformAndLight;

  struct Case {
    const gfx::Caps* caps;
    uint32_t behaviour;
    bool accepted;
  } cases[] = {
      {&lit, 0x50, false},  // pure, even on a device that could do it
      {&lit, 0x40, true},    {&lit, 0x80, true},   {&lit, 0x20, true},    {&unlit, 0x40, false},
      {&unlit, 0x80, false}, {&unlit, 0x20, true}, {&unlit, 0x30, false},
  };
  // The 0x10 bit is enough for a refusal: 0x40 passes on the lit device but 0x50 does not, and
  // 0x20 passes on the unlit one but 0x30 does not.
  for (const Case& c : cases) {
    // The verdict must not depend on the pixel format, so each case runs with three of them, the
    // unknown format included.
    for (gfx::Format f : {gfx::kFormatX8R8G8B8, gfx::kFormatR5G6B5, gfx::kFormatUnknown})
      EXPECT_EQ(Succeeded(app.AcceptDevice(*c.caps, c.behaviour, f)), c.accepted)
          << std::hex << c.behaviour;
  }
}

// The program's resources without the paint cursor.
class ResourcesWithoutCursor : public ProgramResources {
 public:
  // Ignores the id, so every lookup through this override finds nothing.
  const platform::CursorImage* FindCursor(int) const override { return nullptr; }
};

// The app keeps plain pointers to the window system and the resources. Members are destroyed in
// reverse order, so app is declared last and goes first, while both still exist.
struct StartupFixture : ::testing::Test {
  platform::HeadlessWindowSystem ws;
  ProgramResources resources;
  ResourcesWithoutCursor resourcesWithoutCursor;
  CDesignApp app;
  // Startup reads these pointers, so they are set before each test body; a test may still swap the
  // resources before it calls Startup.
  void SetUp() override {
    app.instance.windowSystem = &ws;
    app.instance.resources = &resources;
  }
};

TEST_F(StartupFixture, LoadsTheThreeCursorsAndShowsTheArrow) {
  EXPECT_EQ(app.Startup(), status::kOk);
  EXPECT_NE(app.arrowCursor, platform::CursorHandle::None);
  EXPECT_NE(app.waitCursor, platform::CursorHandle::None);
  EXPECT_NE(app.paintCursor, platform::CursorHandle::None);
  EXPECT_NE(app.arrowCursor, app.waitCursor);
  EXPECT_EQ(ws.currentCursor(), app.arrowCursor);
  // Looks the picture up again by its handle, which proves that the handle stands for the
  // program's own 32-pixel-wide image and hot spot and not just for some cursor.
  const platform::CursorImage* paint = ws.CursorPicture(app.paintCursor);
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->image.width, 32);
  EXPECT_EQ(paint->hotX, 7);
  EXPECT_EQ(paint->hotY, 11);
  EXPECT_TRUE(ws.boxes().empty());
}

TEST_F(StartupFixture, MissingPaintCursorIsReportedAndStartupGoesOn) {
  app.instance.resources = &resourcesWithoutCursor;
  // A missing paint cursor is not fatal: Startup still returns kOk, leaves the handle at None and
  // reports the failure in one message box.
  EXPECT_EQ(app.Startup(), status::kOk);
  EXPECT_EQ(app.paintCursor, platform::CursorHandle::None);
  EXPECT_EQ(ws.currentCursor(), app.arrowCursor);
  // Stops the test here if no box was shown, since the lines below index the first one.
  ASSERT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(ws.boxes()[0].text, "Error Code: 1814");
  EXPECT_EQ(ws.boxes()[0].caption, "Load Cursor FAILED");
  EXPECT_EQ(ws.boxes()[0].owner, platform::WindowHandle::None);
  EXPECT_EQ(ws.boxes()[0].flags, platform::mb::kOk);
}

// Runs the teardown steps in order on an app that never had a device, so each must succeed with
// nothing to release. The font goes in Shutdown, whereas the mesh objects outlive it.
TEST_F(StartupFixture, ShutdownDestroysTheFontButKeepsTheMeshes) {
  EXPECT_EQ(app.ReleaseVolatileResources(), status::kOk);
  EXPECT_EQ(app.ReleaseDeviceResources(), status::kOk);
  EXPECT_EQ(app.Shutdown(), status::kOk);
  EXPECT_EQ(app.textFont, nullptr);
  EXPECT_NE(app.PartMesh(2, PartKind::WHEELS), nullptr);
}

}  // namespace

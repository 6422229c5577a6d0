// SPDX-License-Identifier: GPL-3.0-or-later
// Paint surfaces, the fill at a click, the swatch colours and undo, on the recording device.
#include <gtest/gtest.h>

#include "tests/paint/paint_fixture.h"

namespace {

using Surfaces = PaintFixture;
using Painting = PaintFixture;

constexpr int kBody[2] = {100, 133};        // the white fuselage panel of model 1
constexpr int kBackground[2] = {5, 5};      // the fuselage image's background
constexpr int kPantsSwatch[2] = {50, 220};  // inside the wheel-pants box

std::vector<uint8_t> LoadedImage(CDesignApp& app, int id) {
  gfx::TexturePtr t;
  EXPECT_EQ(app.LoadSurfaceImage(id, &t), status::kOk) << id;
  return t ? t->level(0).bytes : std::vector<uint8_t>{};
}

// The colour reference as material 0 of a part holds it.
void ExpectPartColour(const gfx::Material& m, platform::ColorRef c) {
  const float r = float(c & 0xFF) * 0.003921569f, g = float(c >> 8 & 0xFF) * 0.003921569f,
              b = float(c >> 16 & 0xFF) * 0.003921569f;
  EXPECT_EQ(m.diffuse.r, r);
  EXPECT_EQ(m.diffuse.g, g);
  EXPECT_EQ(m.diffuse.b, b);
  EXPECT_EQ(m.diffuse.a, 1.0f);
  EXPECT_EQ(m.ambient, m.diffuse);
  EXPECT_EQ(m.specular, (gfx::ColorValue{1, 1, 1, 1}));
  EXPECT_EQ(m.emissive, (gfx::ColorValue{0, 0, 0, 0}));
  EXPECT_EQ(m.power, 20.0f);
}

TEST_F(Surfaces, EachPlaneWearsTheDefaultImagesOfItsModels) {
  app->design.fuselageModel = 3, app->design.wingModel = 1, app->design.stabModel = 8,
  app->design.baseModel = 5;
  ASSERT_EQ(app->LoadPlaneSurfaces(1), status::kOk);
  ASSERT_EQ(app->LoadPlaneSurfaces(2), status::kOk);
  const int plane1[kSurfaceCount] = {251, 166, 167, 168, 169, 325, 326, 327, 328};
  for (int s = 0; s < kSurfaceCount; ++s) {
    const int size = SurfaceSize(s).value;
    for (int plane : {1, 2}) {
      const int id = plane == 1 ? plane1[s] : DefaultBitmapId(5, s).value;  // 293 ... 301
      const std::vector<uint8_t> image = LoadedImage(*app, id);
      gfx::Texture* paint = Paint(plane, s);
      ASSERT_NE(paint, nullptr);
      EXPECT_EQ(paint->GetLevelCount(), 1u);
      EXPECT_EQ(paint->format(), gfx::kFormatA8R8G8B8);
      EXPECT_EQ(paint->level(0).width, uint32_t(size)) << s;
      EXPECT_EQ(paint->level(0).height, uint32_t(size)) << s;
      EXPECT_EQ(Pixels(paint), image) << "plane " << plane << " surface " << s;
      EXPECT_NE(Undo(plane, s), paint);
      EXPECT_EQ(Pixels(Undo(plane, s)), image);
      EXPECT_EQ(Pixels(Model(plane, s)), image);
      for (int y = 0; y < size; y += 17)
        for (int x = 0; x < size; x += 13) ASSERT_EQ(At(paint, x, y) >> 24, 0xFFu);
    }
  }
  EXPECT_NE(Pixels(Paint(1, 0)), LoadedImage(*app, 165));  // not model 1's fuselage
}

TEST_F(Surfaces, MagentaIsTransparentOnlyInInterfaceBitmaps) {
  // The button row is magenta but for its buttons.
  gfx::TexturePtr ui, asPaint;
  ASSERT_EQ(app->LoadInterfaceBitmap(174, &ui), status::kOk);
  ASSERT_EQ(app->LoadSurfaceImage(174, &asPaint), status::kOk);
  EXPECT_EQ(At(ui.get(), 250, 250), 0x00000000u);
  EXPECT_EQ(At(asPaint.get(), 250, 250), 0xFFFF00FFu);
  EXPECT_EQ(At(ui.get(), 20, 10), At(asPaint.get(), 20, 10));  // a button pixel is kept
  EXPECT_NE(At(ui.get(), 20, 10) >> 24, 0u);
  gfx::TexturePtr none;
  EXPECT_TRUE(Failed(app->LoadInterfaceBitmap(249, &none)));
  EXPECT_TRUE(Failed(app->LoadSurfaceImage(249, &none)));
}

// The program's resources with one bitmap missing.
class WithoutBitmap : public platform::ResourceModule {
 public:
  WithoutBitmap(const platform::ResourceModule& base, int missing)
      : base_(base), missing_(missing) {}
  const platform::MenuTemplate* FindMenu(int id) const override { return base_.FindMenu(id); }
  const platform::AcceleratorTable* FindAccelerators(int id) const override {
    return base_.FindAccelerators(id);
  }
  const platform::DialogTemplate* FindDialog(int id) const override { return base_.FindDialog(id); }
  const platform::CursorImage* FindCursor(int id) const override { return base_.FindCursor(id); }
  const platform::IconImage* FindIcon(int id) const override { return base_.FindIcon(id); }
  std::span<const uint8_t> FindBitmap(int id) const override {
    return id == missing_ ? std::span<const uint8_t>{} : base_.FindBitmap(id);
  }
  std::span<const uint8_t> FindData(std::string_view type, std::string_view name) const override {
    return base_.FindData(type, name);
  }

 private:
  const platform::ResourceModule& base_;
  int missing_;
};

TEST_F(Surfaces, AMissingBitmapStopsTheLoadWithTheEarlierSurfacesReplaced) {
  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));  // the model now shows a painted fuselage
  const std::vector<uint8_t> paintedModel = Pixels(Model(1, FSE));
  gfx::Texture* before[kSurfaceCount];
  for (int s = 0; s < kSurfaceCount; ++s) before[s] = Paint(1, s);

  const WithoutBitmap module(resources, 167);  // model 1's RWB
  app->instance.resources = &module;
  EXPECT_EQ(app->LoadPlaneSurfaces(1), status::kMediaNotFound);
  app->instance.resources = &resources;
  EXPECT_NE(Paint(1, FSE), before[FSE]);
  EXPECT_NE(Paint(1, RWT), before[RWT]);
  for (int s = RWB; s < kSurfaceCount; ++s) EXPECT_EQ(Paint(1, s), before[s]) << s;
  EXPECT_EQ(Pixels(Paint(1, FSE)), LoadedImage(*app, 165));
  EXPECT_EQ(Pixels(Model(1, FSE)), paintedModel);  // not copied
}

TEST_F(Painting, RedPaintFillsThePanelAndReachesTheModel) {
  const std::vector<uint8_t> loaded = Pixels(Paint(1, FSE));
  const uint32_t white = At(Paint(1, FSE), kBody[0], kBody[1]);
  ASSERT_EQ(app->paint.paintColor, 0x000000FFu);
  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));

  gfx::Texture* paint = Paint(1, FSE);
  EXPECT_EQ(At(paint, kBody[0], kBody[1]), 0xFFFF0000u);
  int changed = 0;
  // Every pixel that changed was the panel's colour and is now red.
  for (size_t i = 0; i < loaded.size(); i += 4) {
    uint32_t a, b;
    std::memcpy(&a, &loaded[i], 4);
    std::memcpy(&b, &Pixels(paint)[i], 4);
    if (a != b) {
      ASSERT_EQ(a, white);
      ASSERT_EQ(b, 0xFFFF0000u);
      ++changed;
    }
  }
  EXPECT_GT(changed, 1000);
  EXPECT_EQ(Pixels(Undo(1, FSE)), loaded);
  EXPECT_EQ(Pixels(Model(1, FSE)), Pixels(paint));
  EXPECT_EQ(device()->GetTexture(0), Model(1, FSE));
  EXPECT_EQ(app->frameReady, 1);  // the pause has ended
  EXPECT_FALSE(app->FrameClockStopped());
  EXPECT_EQ(app->paint.fillBits, nullptr);
  // The other plane and the other surfaces are untouched.
  EXPECT_EQ(Pixels(Paint(2, FSE)), loaded);
}

TEST_F(Painting, UndoStepsBackOneFillAtATimeAndRedoForwardAgain) {
  const std::vector<uint8_t> loaded = Pixels(Paint(1, FSE));
  // Before any fill Undo gives the loaded image.
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, FSE)), loaded);

  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));
  const std::vector<uint8_t> afterFirst = Pixels(Paint(1, FSE));
  app->paint.paintColor = 0x00FF0000;  // blue
  ASSERT_TRUE(ClickImage(kBackground[0], kBackground[1]));
  EXPECT_EQ(At(Paint(1, FSE), kBackground[0], kBackground[1]), 0xFF0000FFu);
  const std::vector<uint8_t> afterSecond = Pixels(Paint(1, FSE));

  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, FSE)), afterFirst);
  EXPECT_EQ(Pixels(Model(1, FSE)), afterFirst);
  EXPECT_EQ(device()->GetTexture(0), Model(1, FSE));
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, FSE)), loaded);
  EXPECT_EQ(Pixels(Model(1, FSE)), loaded);
  ASSERT_EQ(app->UndoPaint(), status::kOk);  // nothing left to undo
  EXPECT_EQ(Pixels(Paint(1, FSE)), loaded);
  ASSERT_EQ(app->RedoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, FSE)), afterFirst);
  ASSERT_EQ(app->RedoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, FSE)), afterSecond);
  EXPECT_EQ(Pixels(Model(1, FSE)), afterSecond);
  ASSERT_EQ(app->RedoPaint(), status::kOk);  // nothing left to redo
  EXPECT_EQ(Pixels(Paint(1, FSE)), afterSecond);
}

TEST_F(Painting, FiftyFillsUndoneGiveTheLoadedImageAndRedoTheLastFill) {
  const std::vector<uint8_t> loaded = Pixels(Paint(1, FSE));
  for (int i = 0; i < 50; ++i) {
    app->paint.paintColor = 0x00010203u * uint32_t(i + 1);
    ASSERT_TRUE(ClickImage(i % 2 ? kBody[0] : kBackground[0], i % 2 ? kBody[1] : kBackground[1]));
  }
  const std::vector<uint8_t> last = Pixels(Paint(1, FSE));
  EXPECT_EQ(app->paint.history[0][FSE].undoCount(), 50);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, FSE)), loaded);
  EXPECT_EQ(Pixels(Model(1, FSE)), loaded);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(app->RedoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, FSE)), last);
  // A new fill ends the redo steps.
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  app->paint.paintColor = 0x00FFFFFF;
  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));
  EXPECT_EQ(app->paint.history[0][FSE].redoCount(), 0);
}

TEST_F(Painting, EachSurfaceOfEachPlaneKeepsItsOwnUndo) {
  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));
  app->paint.currentSurface = RWT;
  ASSERT_TRUE(ClickImage(128, 128));
  app->modes.currentPlane = 2;
  app->paint.currentSurface = FSE;
  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));
  // Back to plane 1's fuselage: its undo still holds the image before its own fill.
  app->modes.currentPlane = 1;
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, FSE)), LoadedImage(*app, 165));
  EXPECT_NE(Pixels(Paint(1, RWT)), LoadedImage(*app, 166));
  EXPECT_NE(Pixels(Paint(2, FSE)), LoadedImage(*app, 165));
}

TEST_F(Painting, AClickThatChangesNoPixelIsNoUndoStep) {
  const std::vector<uint8_t> loaded = Pixels(Paint(1, FSE));
  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));
  const std::vector<uint8_t> painted = Pixels(Paint(1, FSE));
  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));  // already red
  EXPECT_EQ(Pixels(Paint(1, FSE)), painted);
  EXPECT_EQ(app->paint.history[0][FSE].undoCount(), 1);
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, FSE)), loaded);  // the first fill is undone

  // A stab image is 128 pixels, its click area 256: the rest paints nothing.
  app->paint.currentSurface = RST;
  ASSERT_TRUE(ClickImage(40, 40));
  const std::vector<uint8_t> stab = Pixels(Paint(1, RST));
  EXPECT_NE(stab, LoadedImage(*app, 170));
  for (const auto& [x, y] : {std::pair{128, 40}, {40, 128}, {255, 255}, {200, 10}}) {
    ASSERT_TRUE(ClickImage(x, y)) << x << "," << y;
    EXPECT_EQ(Pixels(Paint(1, RST)), stab);
    EXPECT_EQ(Pixels(Undo(1, RST)), stab);
  }
  EXPECT_EQ(app->frameReady, 1);
}

TEST_F(Painting, TheCanopySwatchColoursTheCanopyAndUndoRestoresIt) {
  // A pixel of the canopy area walled off from the sample pixel: the fill does not reach the
  // sample, the canopy takes the colour all the same.
  gfx::Texture* paint = Paint(1, FSE);
  const uint32_t canopy = At(paint, 160, 114);
  for (const auto& [x, y] : {std::pair{151, 107}, {153, 107}, {152, 106}, {152, 108}})
    Put(paint, x, y, 0xFF010203);
  const std::vector<uint8_t> walled = Pixels(paint);
  const gfx::Material spinner = Material0(1, PartKind::SPINNER);
  const gfx::Material otherCanopy = Material0(2, PartKind::CANOPY);
  const gfx::Material canopyBefore = Material0(1, PartKind::CANOPY);
  ASSERT_TRUE(ClickImage(152, 107));
  EXPECT_EQ(At(paint, 152, 107), 0xFFFF0000u);
  EXPECT_EQ(At(paint, 160, 114), canopy);
  ExpectPartColour(Material0(1, PartKind::CANOPY), 0x000000FF);
  EXPECT_EQ(app->paint.swatchUndoPending[0][0], 1);
  EXPECT_EQ(app->paint.swatchPreviousColor[0][0], paint::ColorRefFromPixel(canopy));
  // Other parts and the other plane keep their colours.
  EXPECT_EQ(Material0(1, PartKind::SPINNER), spinner);
  EXPECT_EQ(Material0(2, PartKind::CANOPY), otherCanopy);

  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(paint), walled);
  // The canopy is as it was before the fill, material and all.
  EXPECT_EQ(Material0(1, PartKind::CANOPY), canopyBefore);
  ASSERT_EQ(app->RedoPaint(), status::kOk);
  ExpectPartColour(Material0(1, PartKind::CANOPY), 0x000000FF);
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(app->paint.swatchUndoPending[0][0], 0);
}

TEST_F(Painting, TheWheelPantsSwatchColoursBothPantsOfThePlane) {
  app->paint.paintColor = 0x0000FF00;
  const gfx::Material leg = Material0(1, PartKind::LEG01);
  const gfx::Material canopy = Material0(1, PartKind::CANOPY);
  ASSERT_TRUE(ClickImage(kPantsSwatch[0], kPantsSwatch[1]));
  ExpectPartColour(Material0(1, PartKind::PANT01), 0x0000FF00);
  ExpectPartColour(Material0(1, PartKind::PANT02), 0x0000FF00);
  EXPECT_EQ(At(Paint(1, FSE), 58, 224), 0xFF00FF00u);
  EXPECT_EQ(Material0(1, PartKind::LEG01), leg);
  EXPECT_EQ(Material0(1, PartKind::CANOPY), canopy);
}

TEST_F(Painting, AFillOnOnePlaneLeavesTheOtherPlanesSwatchUndo) {
  const gfx::Material pantsBefore = Material0(2, PartKind::PANT01);
  app->modes.currentPlane = 2;
  app->paint.paintColor = 0x0000FF00;
  ASSERT_TRUE(ClickImage(kPantsSwatch[0], kPantsSwatch[1]));
  ExpectPartColour(Material0(2, PartKind::PANT01), 0x0000FF00);

  app->modes.currentPlane = 1;
  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));  // outside every swatch
  EXPECT_EQ(app->paint.swatchUndoPending[1][1], 1);

  // Undo on plane 2 restores both its image and its wheel pants.
  app->modes.currentPlane = 2;
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(2, FSE)), LoadedImage(*app, 165));
  EXPECT_EQ(Material0(2, PartKind::PANT01), pantsBefore);
  EXPECT_EQ(Material0(2, PartKind::PANT02), pantsBefore);

  // A plain fill on a plane does clear that plane's own pending swatch: its undo copy now
  // holds the painted swatch.
  ASSERT_TRUE(ClickImage(kPantsSwatch[0], kPantsSwatch[1]));
  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));
  EXPECT_EQ(app->paint.swatchUndoPending[1][1], 0);
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  ExpectPartColour(Material0(2, PartKind::PANT01), 0x0000FF00);
  EXPECT_EQ(At(Paint(2, FSE), 58, 224), 0xFF00FF00u);
}

TEST_F(Painting, ReloadReadsTheSwatchesBackAndLeavesNothingToUndo) {
  const gfx::Material otherCanopy = Material0(2, PartKind::CANOPY);
  app->paint.paintColor = 0x00FF0000;
  ASSERT_TRUE(ClickImage(155, 110));  // canopy
  ASSERT_TRUE(ClickImage(kPantsSwatch[0], kPantsSwatch[1]));
  // The Reload Bitmaps command: the current plane's default images, then the swatches read.
  ASSERT_EQ(app->LoadPlaneSurfaces(1), status::kOk);
  ASSERT_EQ(app->PaintAt(FSE, false), status::kOk);
  const std::vector<uint8_t> loaded = LoadedImage(*app, 165);
  EXPECT_EQ(Pixels(Paint(1, FSE)), loaded);
  EXPECT_EQ(Pixels(Model(1, FSE)), loaded);
  const PartKind kinds[4] = {PartKind::CANOPY, PartKind::PANT01, PartKind::LEG01,
                             PartKind::SPINNER};
  for (int s = 0; s < 4; ++s) {
    const paint::Swatch& w = paint::kSwatches[s];
    const platform::ColorRef c = paint::ColorRefFromPixel(At(Paint(1, FSE), w.sampleX, w.sampleY));
    ExpectPartColour(Material0(1, kinds[s]), c);
    EXPECT_EQ(app->paint.swatchPreviousColor[s][0], c);
    EXPECT_EQ(app->paint.swatchUndoPending[s][0], 0);
  }
  EXPECT_EQ(Material0(2, PartKind::CANOPY), otherCanopy);  // plane 2 not read

  const gfx::Material canopy = Material0(1, PartKind::CANOPY);
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, FSE)), loaded);
  EXPECT_EQ(Material0(1, PartKind::CANOPY), canopy);
  EXPECT_EQ(app->frameReady, 1);
}

TEST_F(Painting, AFailedStepUnlocksAndEndsThePause) {
  // No model texture to copy into: the one failure with a message.
  gfx::Texture* model = app->planes.modelTexture[0][FSE];
  app->planes.modelTexture[0][FSE] = nullptr;
  app->modes.paintBoothOn = 1;
  app->mouse.mouseX = ImageLeft() + kBody[0];
  app->mouse.mouseY = ImageTop() + kBody[1];
  int32_t frameReadyAtBox = -1;
  ws.onMessageBox = [&] { frameReadyAtBox = app->frameReady; };
  EXPECT_TRUE(Failed(app->PaintAt(FSE, true)));
  EXPECT_EQ(frameReadyAtBox, 0);  // shown while the loop was paused
  ASSERT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(ws.boxes()[0].text, "Load Surface from Surface FAILED.");
  EXPECT_EQ(ws.boxes()[0].owner, platform::WindowHandle::None);
  EXPECT_EQ(ws.boxes()[0].caption, platform::kDefaultMessageBoxCaption);
  EXPECT_EQ(At(Paint(1, FSE), kBody[0], kBody[1]), 0xFFFF0000u);  // painted all the same
  EXPECT_EQ(app->frameReady, 1);
  gfx::LockedRect lr;
  ASSERT_EQ(Paint(1, FSE)->LockRect(0, &lr, nullptr, 0), status::kOk);  // not left locked
  // A surface that cannot be locked: silent.
  EXPECT_TRUE(Failed(app->PaintAt(FSE, true)));
  EXPECT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(app->frameReady, 1);
  Paint(1, FSE)->UnlockRect(0);
  // Undo without a model texture: the paint surface is restored, then the failure.
  EXPECT_TRUE(Failed(app->UndoPaint()));
  EXPECT_EQ(Pixels(Paint(1, FSE)), LoadedImage(*app, 165));
  app->planes.modelTexture[0][FSE] = model;
  // Plane 0 (the welcome screen) has nothing to paint.
  app->modes.currentPlane = 0;
  EXPECT_TRUE(Failed(app->PaintAt(FSE, true)));
  EXPECT_TRUE(Failed(app->UndoPaint()));
  EXPECT_EQ(app->frameReady, 1);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Paint schemes in the program, headless: saved and opened through the file dialogs, matched
// to the parts, refused when they are no sheet; the question before paint is thrown away; the
// many-level undo reached by its keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "aircraft/paint_scheme.h"
#include "aircraft/scene_lighting.h"
#include "app/resource_tables.h"
#include "common/ids.h"
#include "paint/paint_at.h"
#include "tests/paint/paint_fixture.h"

namespace {

namespace fs = std::filesystem;
using Outcome = platform::FileDialogResult::Outcome;

constexpr int kBody[2] = {100, 133};        // the white fuselage panel of model 1
constexpr int kBackground[2] = {5, 5};      // the fuselage image's background
constexpr int kPantsSwatch[2] = {50, 220};  // inside the wheel-pants box

class Schemes : public PaintFixture {
 protected:
  void SetUp() override {
    PaintFixture::SetUp();
    folder_ = fs::temp_directory_path() / ("wingloft-scheme-app-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  void Choose(const std::string& path) {
    ws.QueueFileAnswer({Outcome::Chosen, path, fs::path(path).filename().string(), 0, {}});
  }
  void Command(int id) { app->HandleMessage(app->window, platform::msg::kCommand, id, 0); }
  // Three panels of the current plane painted, one of them the wheel-pants swatch.
  void PaintThree() {
    app->paint.currentSurface = FSE;
    app->paint.paintColor = 0x000000FF;
    ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));
    app->paint.paintColor = 0x0000FF00;
    ASSERT_TRUE(ClickImage(kPantsSwatch[0], kPantsSwatch[1]));
    app->paint.currentSurface = RWT;
    app->paint.paintColor = 0x00FF8000;
    ASSERT_TRUE(ClickImage(128, 128));
    app->paint.currentSurface = FSE;
  }
  std::array<std::vector<uint8_t>, kSurfaceCount> AllPixels(int plane) const {
    std::array<std::vector<uint8_t>, kSurfaceCount> all;
    for (int s = 0; s < kSurfaceCount; ++s) all[s] = Pixels(Paint(plane, s));
    return all;
  }
  fs::path folder_;
};

TEST_F(Schemes, SavedThenOpenedGivesThePaintAndTheAccessoryColoursBackOnBothPlanes) {
  for (int plane : {1, 2}) {
    SCOPED_TRACE(plane);
    app->modes.currentPlane = plane;
    PaintThree();
    const auto painted = AllPixels(plane);
    const gfx::Material pants = Material0(plane, PartKind::PANT01);
    const std::string file = Path(plane == 1 ? "one.png" : "two.png");
    Choose(file);
    Command(command::kSavePaintScheme);
    ASSERT_TRUE(fs::exists(file));
    const auto& request = ws.fileRequests().back();
    EXPECT_TRUE(request.save);
    EXPECT_TRUE(request.request.confirmOverwrite);
    EXPECT_EQ(request.request.title, "Save Paint Scheme");
    EXPECT_EQ(request.request.filters.at(0).second, "*.png");
    EXPECT_EQ(request.request.defaultExtension, "png");

    // The paint thrown away by a reload, then the scheme opened.
    ASSERT_EQ(app->LoadPlaneSurfaces(plane), status::kOk);
    ASSERT_EQ(app->PaintAt(FSE, false), status::kOk);
    ASSERT_NE(AllPixels(plane), painted);
    Choose(file);
    Command(command::kOpenPaintScheme);
    EXPECT_EQ(AllPixels(plane), painted);
    for (int s = 0; s < kSurfaceCount; ++s) EXPECT_EQ(Pixels(Model(plane, s)), painted[s]) << s;
    EXPECT_EQ(Material0(plane, PartKind::PANT01), pants);
    EXPECT_EQ(Material0(plane, PartKind::PANT02), pants);
    // Every accessory part wears its swatch's colour.
    for (const paint::Swatch& w : paint::kSwatches)
      EXPECT_EQ(Material0(plane, w.parts[0]), MakeMaterialOfColor(paint::ColorRefFromPixel(
                                                  At(Paint(plane, FSE), w.sampleX, w.sampleY))));
    EXPECT_FALSE(paint::PaintDiffers(app->paint, app->planes, plane));
    // Opening is one undo step per surface.
    ASSERT_EQ(app->UndoPaint(), status::kOk);
    EXPECT_NE(Pixels(Paint(plane, FSE)), painted[FSE]);
    ASSERT_EQ(app->RedoPaint(), status::kOk);
    EXPECT_EQ(Pixels(Paint(plane, FSE)), painted[FSE]);
  }
  EXPECT_TRUE(ws.boxes().empty()) << ws.boxes().front().text;
}

TEST_F(Schemes, ASchemeOfOtherPartsAsksOnceAndNeverPastesOnTheWrongPart) {
  PaintThree();
  Choose(Path("cap.png"));
  Command(command::kSavePaintScheme);
  // The same scheme said to be painted on the Pattern's wing.
  scheme::PaintScheme sheet;
  std::string reason;
  ASSERT_TRUE(scheme::ReadSchemeFile(Path("cap.png"), &sheet, &reason)) << reason;
  for (int s : {RWT, RWB, LWT, LWB}) sheet.origin[s].model = 3;
  ASSERT_TRUE(scheme::WriteSchemeFile(Path("pattern.png"), sheet, &reason)) << reason;
  ASSERT_EQ(app->LoadPlaneSurfaces(1), status::kOk);
  const auto loaded = AllPixels(1);

  // No: the fuselage and stabs are opened, the wing keeps its image.
  ws.QueueBoxAnswer(platform::kIdNo);
  Choose(Path("pattern.png"));
  Command(command::kOpenPaintScheme);
  ASSERT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(ws.boxes()[0].flags & platform::mb::kButtonMask, platform::mb::kYesNo);
  EXPECT_NE(ws.boxes()[0].text.find("wing (painted on the Pattern's, this one is the Cap 232's)"),
            std::string::npos)
      << ws.boxes()[0].text;
  EXPECT_EQ(app->design.wingModel, 1);
  EXPECT_EQ(Pixels(Paint(1, RWT)), loaded[RWT]);
  EXPECT_NE(Pixels(Paint(1, FSE)), loaded[FSE]);  // painted, saved, opened

  // Yes: the wing becomes the Pattern's, as Change > Wing would, and wears the scheme.
  ws.QueueBoxAnswer(platform::kIdYes);
  Choose(Path("pattern.png"));
  Command(command::kOpenPaintScheme);
  ASSERT_EQ(ws.boxes().size(), 2u);
  EXPECT_EQ(app->design.wingModel, 3);
  EXPECT_EQ(app->design.fuselageModel, 1);
  for (int s = 0; s < kSurfaceCount; ++s) {
    std::vector<uint8_t> want(sheet.surfaces[s].size() * 4);
    std::memcpy(want.data(), sheet.surfaces[s].data(), want.size());
    EXPECT_EQ(Pixels(Paint(1, s)), want) << s;
  }
}

TEST_F(Schemes, ASheetWithoutNotesIsAppliedWithANoteAndBadFilesChangeNothing) {
  PaintThree();
  Choose(Path("a.png"));
  Command(command::kSavePaintScheme);
  scheme::PaintScheme sheet;
  std::string reason;
  ASSERT_TRUE(scheme::ReadSchemeFile(Path("a.png"), &sheet, &reason)) << reason;
  // Edited outside: a pixel changed and the notes gone (the program's encoder always writes
  // them, so the PNG is written here without).
  sheet.surfaces[LSB][5] = 0xFF123456u;
  std::vector<uint8_t> png;
  {
    std::vector<uint32_t> argb(size_t(scheme::kSheetWidth) * scheme::kSheetHeight);
    for (int s = 0; s < kSurfaceCount; ++s) {
      const scheme::SheetRect r = scheme::SurfaceRect(s);
      for (int y = 0; y < r.size; ++y)
        for (int x = 0; x < r.size; ++x)
          argb[size_t(r.y + y) * scheme::kSheetWidth + r.x + x] =
              sheet.surfaces[s][size_t(y) * r.size + x];
    }
    png = gfx::EncodePng(argb.data(), scheme::kSheetWidth, scheme::kSheetHeight);
  }
  std::ofstream(Path("edited.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  ASSERT_EQ(app->LoadPlaneSurfaces(1), status::kOk);
  app->modes.currentPlane = 1;
  Choose(Path("edited.png"));
  Command(command::kOpenPaintScheme);
  ASSERT_EQ(ws.boxes().size(), 1u);
  EXPECT_NE(ws.boxes()[0].text.find("\"edited.png\" carries no notes"), std::string::npos);
  EXPECT_EQ(At(Paint(1, LSB), 5, 0), 0xFF123456u);

  const auto before = AllPixels(1);
  fs::create_directories(Path("folder.png"));
  std::ofstream(Path("text.png")) << "not a picture";
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {{"folder.png", "it is a folder, not a file"},
               {"text.png", "it is not a PNG image"},
               {"missing.png", "it cannot be opened (No such file or directory)"}};
  for (const Case& c : cases) {
    Choose(Path(c.name));
    Command(command::kOpenPaintScheme);
    EXPECT_EQ(ws.boxes().back().text, "The paint scheme \"" + std::string(c.name) +
                                          "\" cannot be opened: " + c.reason +
                                          ".\n\nThe current paint is kept.");
    EXPECT_EQ(AllPixels(1), before) << c.name;
  }
}

// "Save the paint scheme?" comes exactly when paint would be lost: Exit, Open Aircraft File, a
// model change and a Replace, on paint that was neither loaded, saved nor opened.
TEST_F(Schemes, TheSaveQuestionComesExactlyWhenPaintWouldBeLost) {
  const auto questions = [&] {
    int n = 0;
    for (const auto& b : ws.boxes()) n += b.text == "Save the paint scheme?";
    return n;
  };
  // Never painted: a part Replace asks nothing.
  Command(ReplaceCommand(PartGroup::Wing, 2).value);
  EXPECT_EQ(app->design.wingModel, 2);
  EXPECT_EQ(questions(), 0);

  PaintThree();
  // Cancel keeps everything: the part, the paint, the window.
  const auto painted = AllPixels(1);
  ws.QueueBoxAnswer(platform::kIdCancel);
  Command(ReplaceCommand(PartGroup::Wing, 3).value);
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(ws.boxes().back().flags & platform::mb::kButtonMask, platform::mb::kSaveDiscardCancel);
  EXPECT_EQ(ws.boxes().back().caption, "Wingloft - Plane #1");
  EXPECT_EQ(app->design.wingModel, 2);
  EXPECT_EQ(AllPixels(1), painted);
  ws.QueueBoxAnswer(platform::kIdOk);  // the model change's own question
  ws.QueueBoxAnswer(platform::kIdCancel);
  Command(ModelsMenuCommand(4).value);
  ws.QueueBoxAnswer(platform::kIdCancel);
  Command(command::kOpenAircraftFile);
  EXPECT_EQ(questions(), 3);
  EXPECT_EQ(app->design.baseModel, 1);
  EXPECT_TRUE(ws.fileRequests().empty()) << "no dialog after a cancel";
  app->HandleMessage(app->window, platform::msg::kClose, 0, 0);
  EXPECT_EQ(questions(), 4);
  EXPECT_TRUE(ws.IsWindow(app->window));

  // Save: the dialog, then the replace goes on and asks no more.
  ws.QueueBoxAnswer(platform::kIdYes);
  Choose(Path("kept.png"));
  Command(ReplaceCommand(PartGroup::Wing, 3).value);
  EXPECT_EQ(questions(), 5);
  EXPECT_TRUE(fs::exists(Path("kept.png")));
  EXPECT_EQ(app->design.wingModel, 3);
  // Undone back to the loaded image: nothing to lose, nothing asked.
  PaintThree();
  for (int i = 0; i < 2; ++i) ASSERT_EQ(app->UndoPaint(), status::kOk);
  app->paint.currentSurface = RWT;
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_FALSE(paint::PaintDiffers(app->paint, app->planes, 1));
  PaintThree();
  // Discard lets the window close.
  ws.QueueBoxAnswer(platform::kIdNo);
  app->HandleMessage(app->window, platform::msg::kClose, 0, 0);
  EXPECT_EQ(questions(), 6);
  EXPECT_FALSE(ws.IsWindow(app->window));
}

TEST_F(Schemes, UndoAndRedoComeFromTheirKeysAndTheBoothsSaveButtonOpensTheDialog) {
  const auto& keys = MainAccelerators();
  const auto press = [&](int key, uint32_t modifiers) {
    platform::Message m;
    m.window = app->window;
    m.message = platform::msg::kKeyDown;
    m.wParam = uintptr_t(key);
    m.modifiers = modifiers;
    return ws.TranslateAccelerator(app->window, &keys, m);
  };
  const std::vector<uint8_t> loaded = Pixels(Paint(1, FSE));
  ASSERT_TRUE(ClickImage(kBody[0], kBody[1]));
  const std::vector<uint8_t> first = Pixels(Paint(1, FSE));
  app->paint.paintColor = 0x00FF0000;
  ASSERT_TRUE(ClickImage(kBackground[0], kBackground[1]));
  const std::vector<uint8_t> second = Pixels(Paint(1, FSE));
  ASSERT_TRUE(press(platform::vk::kF8, 0));
  ASSERT_TRUE(press(platform::vk::kF8, 0));
  EXPECT_EQ(Pixels(Paint(1, FSE)), loaded);
  ASSERT_TRUE(press(platform::vk::kF8, platform::modifier::kShift));
  EXPECT_EQ(Pixels(Paint(1, FSE)), first);
  ASSERT_TRUE(press('Y', platform::modifier::kControl));
  EXPECT_EQ(Pixels(Paint(1, FSE)), second);
  EXPECT_FALSE(press('Y', 0));
  EXPECT_FALSE(press(platform::vk::kF8, platform::modifier::kControl));

  // The Save button: its press posts the command, which opens the save dialog.
  app->mouse.mouseX = W() - 120;
  app->mouse.mouseY = H() / 2 + 120;
  ASSERT_TRUE(app->HandlePaintBoothClick());
  ws.QueueFileAnswer({Outcome::Cancelled, "", "", 0, {}});
  platform::Message posted;
  while (ws.PeekMessage(&posted, true)) ws.DispatchMessage(posted);
  ASSERT_EQ(ws.fileRequests().size(), 1u);
  EXPECT_TRUE(ws.fileRequests()[0].save);
  EXPECT_EQ(ws.fileRequests()[0].request.title, "Save Paint Scheme");
}

TEST_F(Schemes, TrimStepsThroughTheModelsTrimsAndUndoBringsThePreviousImageBack) {
  const auto image = [&](int model, int surface, int trim) {
    gfx::TexturePtr t;
    EXPECT_EQ(app->LoadSurfaceImage(TrimBitmapId(model, surface, trim).value, &t), status::kOk);
    return t ? t->level(0).bytes : std::vector<uint8_t>{};
  };
  app->modes.paintBoothOn = 1;
  app->paint.currentSurface = RWT;
  const std::vector<uint8_t> own = Pixels(Paint(1, RWT));
  ASSERT_EQ(own, image(1, RWT, 0));
  Command(command::kTrim);
  EXPECT_EQ(Pixels(Paint(1, RWT)), image(1, RWT, 1));
  EXPECT_EQ(Pixels(Model(1, RWT)), image(1, RWT, 1));
  EXPECT_EQ(app->paint.trim[0][RWT], 1);
  ASSERT_TRUE(ClickImage(128, 128));
  const std::vector<uint8_t> painted = Pixels(Paint(1, RWT));
  ASSERT_NE(painted, image(1, RWT, 1));
  // The next trim comes in its default colours; Undo brings the painted one back.
  Command(command::kTrim);
  EXPECT_EQ(Pixels(Paint(1, RWT)), image(1, RWT, 2));
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, RWT)), painted);
  EXPECT_EQ(app->paint.trim[0][RWT], 1);
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  ASSERT_EQ(app->UndoPaint(), status::kOk);
  EXPECT_EQ(Pixels(Paint(1, RWT)), own);
  EXPECT_EQ(app->paint.trim[0][RWT], 0);
  // Round the trims and back to the model's own.
  for (int t = 1; t < kTrimCount; ++t) Command(command::kTrim);
  EXPECT_EQ(Pixels(Paint(1, RWT)), image(1, RWT, kTrimCount - 1));
  Command(command::kTrim);
  EXPECT_EQ(Pixels(Paint(1, RWT)), own);

  // A fuselage trim: the swatches' parts take its colours. The trims go into the scheme.
  app->paint.currentSurface = FSE;
  Command(command::kTrim);
  Command(command::kTrim);
  EXPECT_EQ(Pixels(Paint(1, FSE)), image(1, FSE, 2));
  for (const paint::Swatch& w : paint::kSwatches)
    EXPECT_EQ(
        Material0(1, w.parts[0]),
        MakeMaterialOfColor(paint::ColorRefFromPixel(At(Paint(1, FSE), w.sampleX, w.sampleY))));
  Choose(Path("trim.png"));
  Command(command::kSavePaintScheme);
  scheme::PaintScheme sheet;
  std::string reason;
  ASSERT_TRUE(scheme::ReadSchemeFile(Path("trim.png"), &sheet, &reason)) << reason;
  EXPECT_EQ(sheet.origin[FSE].trim, 2);
  EXPECT_EQ(sheet.origin[RWT].trim, 0);
  ASSERT_EQ(app->LoadPlaneSurfaces(1), status::kOk);
  Choose(Path("trim.png"));
  Command(command::kOpenPaintScheme);
  EXPECT_EQ(app->paint.trim[0][FSE], 2);
  Command(command::kTrim);  // on from the opened trim
  EXPECT_EQ(Pixels(Paint(1, FSE)), image(1, FSE, 3));
}

}  // namespace

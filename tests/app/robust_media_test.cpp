// SPDX-License-Identifier: GPL-3.0-or-later
// The image files read from disk at run time ("bkgimg.bmp", "required.bmp", "required1.bmp",
// "required2.bmp") missing or broken in every way a disk can break them: each gives its box, and
// the program starts or stops as it must, without hanging on a pipe or an endless device.
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "aircraft/catalogue.h"
#include "tests/app/running_app_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBackgroundBox =
    "The file 'bkgimg.bmp' was not found.\n\nWithout this file, the background color will\nbe "
    "medium blue and it cannot be changed.";
constexpr const char* kPlane1Box =
    "\t ERROR - Could not load required bitmaps.\n\n    This error may occur when the aircraft "
    "file is in a folder other \n    than the original 'Wingloft\\Version 1.3 Demo'  folder. "
    "\n\n    SOLUTION:  Move aircraft file to the folder described above.";
constexpr const char* kMediaFatal =
    "Could not load required bitmap files.\n\nHangarhue will now end.";

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Put32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = uint8_t(v >> (8 * i));
}

// A whole 24-bit bitmap of side x side pixels in a gradient.
std::vector<uint8_t> Bitmap(uint32_t side) {
  const uint32_t row = (side * 3 + 3) / 4 * 4;
  std::vector<uint8_t> b(54 + size_t(row) * side, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(&b, 2, uint32_t(b.size()));
  Put32(&b, 10, 54);
  Put32(&b, 14, 40);
  Put32(&b, 18, side);
  Put32(&b, 22, side);
  b[26] = 1, b[28] = 24;
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x) {
      uint8_t* p = &b[54 + size_t(y) * row + x * 3];
      p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 4), p[2] = 0x80;
    }
  return b;
}

enum class Breakage {
  Absent,
  Empty,
  Truncated,     // the first half of the real file
  ClaimsHuge,    // the real header with 60000 x 60000 pixels claimed
  WrongSize,     // a sound 64 x 64 bitmap
  NotABitmap,    // text
  Directory,     // a folder of that name
  NamedPipe,     // nobody ever writes to it
  EndlessDevice  // a link to /dev/zero
};

const char* Name(Breakage b) {
  switch (b) {
    case Breakage::Absent:
      return "absent";
    case Breakage::Empty:
      return "empty";
    case Breakage::Truncated:
      return "truncated";
    case Breakage::ClaimsHuge:
      return "claims a huge size";
    case Breakage::WrongSize:
      return "valid bitmap of the wrong size";
    case Breakage::NotABitmap:
      return "not a bitmap";
    case Breakage::Directory:
      return "a directory";
    case Breakage::NamedPipe:
      return "a named pipe";
    case Breakage::EndlessDevice:
      return "an endless device";
  }
  return "?";
}

constexpr Breakage kAllBreakages[] = {
    Breakage::Absent,     Breakage::Empty,     Breakage::Truncated,
    Breakage::ClaimsHuge, Breakage::WrongSize, Breakage::NotABitmap,
    Breakage::Directory,  Breakage::NamedPipe, Breakage::EndlessDevice};

// The build's data files in a media folder of their own, one of them broken, and an empty
// working directory; removed at the end.
class BrokenMedia {
 public:
  BrokenMedia(const std::string& file, Breakage breakage) {
    root_ = fs::temp_directory_path() / ("wingloft-robust-" + std::to_string(::getpid()) + "-" +
                                         file + "-" + std::to_string(int(breakage)));
    fs::remove_all(root_);
    fs::create_directories(root_ / "media");
    fs::create_directories(root_ / "work");
    for (const auto& entry : fs::directory_iterator(WINGLOFT_DATA_DIR))
      fs::copy_file(entry.path(), root_ / "media" / entry.path().filename());
    const fs::path target = root_ / "media" / file;
    const std::vector<uint8_t> good = ReadAll(target);
    fs::remove(target);
    std::vector<uint8_t> bytes;
    switch (breakage) {
      case Breakage::Absent:
        return;
      case Breakage::Empty:
        break;
      case Breakage::Truncated:
        bytes.assign(good.begin(), good.begin() + good.size() / 2);
        break;
      case Breakage::ClaimsHuge:
        bytes.assign(good.begin(), good.begin() + 4096);
        Put32(&bytes, 18, 60000);
        Put32(&bytes, 22, 60000);
        break;
      case Breakage::WrongSize:
        bytes = Bitmap(64);
        break;
      case Breakage::NotABitmap: {
        const std::string text = "This is no picture at all.\n";
        bytes.assign(text.begin(), text.end());
        break;
      }
      case Breakage::Directory:
        fs::create_directory(target);
        return;
      case Breakage::NamedPipe:
        EXPECT_EQ(::mkfifo(target.c_str(), 0644), 0);
        return;
      case Breakage::EndlessDevice:
        fs::create_symlink("/dev/zero", target);
        return;
    }
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  ~BrokenMedia() { fs::remove_all(root_); }
  std::string media() const { return (root_ / "media").string() + "/"; }
  fs::path work() const { return root_ / "work"; }

 private:
  fs::path root_;
};

struct MediaCase {
  const char* file;
  Breakage breakage;
};
void PrintTo(const MediaCase& c, std::ostream* os) {
  *os << c.file << " " << Name(c.breakage);
}

class RobustMedia : public RunningAppFixture, public ::testing::WithParamInterface<MediaCase> {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<BrokenMedia>(GetParam().file, GetParam().breakage);
    cwd_ = std::make_unique<ScopedWorkingDirectory>(folder_->work());
    ws.mediaFolderOverride = folder_->media();
  }
  void TearDown() override {
    app.reset();
    cwd_.reset();
    folder_.reset();
  }
  // The boxes' own texts, without the note below a data file's box (checked by NotesNameTheFile).
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : ws.boxes()) out.push_back(b.text.substr(0, b.text.find("\n\n'")));
    return out;
  }
  // Every data file's box says which file and how to point the program at its data.
  void ExpectNotesName(const std::string& file) const {
    for (const auto& b : ws.boxes()) {
      const size_t note = b.text.find("\n\n'");
      if (note == std::string::npos) continue;
      EXPECT_NE(b.text.find(file, note), std::string::npos) << b.text;
      EXPECT_NE(b.text.find("WINGLOFT_DATA_DIR", note), std::string::npos) << b.text;
    }
  }
  // A few frames of the 3D view with the background shown where it can be.
  void DrawTheView() {
    app->introPending = 0;
    app->modes.welcomeOn = 0;
    app->modes.designShopOn = 0;
    Command(40007);
    EXPECT_EQ(app->modes.backgroundOn, app->modes.backgroundAvailable);
    for (int i = 0; i < 3; ++i) {
      ws.AdvanceClock(0.02);
      ASSERT_EQ(app->RenderOneFrame(), status::kOk);
    }
  }

 private:
  std::unique_ptr<BrokenMedia> folder_;
  std::unique_ptr<ScopedWorkingDirectory> cwd_;
};

TEST_P(RobustMedia, GivesItsBoxesAndStartsOrStopsAsItMust) {
  const std::string file = GetParam().file;
  const bool sound = GetParam().breakage == Breakage::WrongSize;
  const Status created = CreateApp();
  const std::vector<std::string> boxes = BoxTexts();
  ExpectNotesName(file);

  if (file == "bkgimg.bmp") {
    // Optional: one box and no background, and the program goes on.
    ASSERT_EQ(created, status::kOk);
    if (sound) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(app->modes.backgroundAvailable, 1);
      ASSERT_NE(app->art.backgroundTexture, nullptr);
      EXPECT_EQ(app->art.backgroundTexture->level(0).width, 64u);
      EXPECT_EQ(app->art.backgroundTexture->GetLevelCount(), 7u);
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{kBackgroundBox});
      EXPECT_EQ(ws.boxes().back().owner, app->window);
      EXPECT_EQ(app->modes.backgroundAvailable, 0);
      EXPECT_EQ(app->art.backgroundTexture, nullptr);
    }
    EXPECT_EQ(app->modes.backgroundOn, 0);
    DrawTheView();
  } else if (file == "required1.bmp") {
    // Only the High Wing's wheel pants wear it: the start never reads it, and the High Wing
    // without it has plain pants and no box.
    ASSERT_EQ(created, status::kOk);
    EXPECT_TRUE(boxes.empty());
    app->modes.designShopOn = 0;
    const StatusOr<int> highWing = ModelsMenuCommand(4);
    ASSERT_TRUE(highWing.ok());
    ws.QueueBoxAnswer(platform::kIdOk);  // erase the size and position changes
    Command(highWing.value);
    EXPECT_EQ(app->design.baseModel, 4);
    EXPECT_EQ(app->design.fuselageModel, 4);
    ASSERT_EQ(ws.boxes().size(), 1u);
    EXPECT_NE(ws.boxes()[0].text.find("All Size and Position Changes will be erased"),
              std::string::npos);
    for (int plane = 1; plane <= 2; ++plane) {
      const CPartMesh* pants = app->PartMesh(plane, PartKind::PANT01);
      bool textured = false;
      for (const gfx::TexturePtr& t : pants->textures) textured |= t != nullptr;
      EXPECT_EQ(textured, sound);
      EXPECT_NE(pants->deviceMesh, nullptr);
    }
    DrawTheView();
  } else if (sound) {
    // A painted part's texture file of another size: the part wears a texture of its
    // surface's size instead, which shows the whole surface one to one.
    ASSERT_EQ(created, status::kOk);
    EXPECT_TRUE(boxes.empty());
    for (int s : file == "required.bmp" ? std::vector<int>{FSE, RWT, RWB, LWT, LWB}
                                        : std::vector<int>{RST, RSB, LST, LSB}) {
      SCOPED_TRACE(s);
      const gfx::Texture* model = app->planes.modelTexture[0][s];
      const gfx::Texture* surface = app->planes.paintSurface[0][s].get();
      ASSERT_NE(model, nullptr);
      ASSERT_NE(surface, nullptr);
      EXPECT_EQ(model->level(0).width, surface->level(0).width);
      EXPECT_EQ(model->level(0).height, surface->level(0).height);
      EXPECT_TRUE(model->level(0).bytes == surface->level(0).bytes);
    }
    DrawTheView();
  } else {
    // A painted part without its texture stops the start: the fuselage's with the plane 1
    // box first, the stabs' silently, then the shell's fatal box; the window is gone.
    EXPECT_TRUE(Failed(created));
    if (file == "required.bmp")
      EXPECT_EQ(boxes, (std::vector<std::string>{kPlane1Box, kMediaFatal}));
    else
      EXPECT_EQ(boxes, std::vector<std::string>{kMediaFatal});
    ASSERT_FALSE(ws.boxes().empty());
    EXPECT_EQ(ws.boxes().back().caption, "Wingloft");
    EXPECT_EQ(ws.boxes().back().flags, platform::mb::kOk | platform::mb::kIconWarning);
    EXPECT_FALSE(ws.IsWindow(app->window));
  }
}

std::vector<MediaCase> AllCases() {
  std::vector<MediaCase> out;
  for (const char* file : {"bkgimg.bmp", "required.bmp", "required1.bmp", "required2.bmp"})
    for (Breakage b : kAllBreakages) out.push_back({file, b});
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryFileEveryBreakage, RobustMedia, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<MediaCase>& info) {
                           std::string name =
                               std::string(info.param.file) + "_" + Name(info.param.breakage);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The texture files vanish while the program runs: a whole-model change fails on both planes
// with their boxes, the planes stay without the groups that failed, and painting, undo, the
// reload, the workshop and the flight go on without touching a texture that is gone. With the
// files back, the next change restores both planes.
class VanishingMedia : public RunningAppFixture {
 protected:
  BrokenMedia folder{"bkgimg.bmp", Breakage::WrongSize};
  ScopedWorkingDirectory cwd{folder.work()};

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump();
      ws.AdvanceClock(0.02);
      if (app->appActive && app->frameReady) {
        ASSERT_EQ(app->RenderOneFrame(), status::kOk);
      }
    }
  }
  void ClickGrid(int step) {
    for (int y = 0; y < H(); y += step)
      for (int x = 0; x < W(); x += step) {
        ws.PostMouse(app->window, platform::msg::kLButtonDown, x, y, platform::mouse_state::kLeft);
        ws.PostMouse(app->window, platform::msg::kLButtonUp, x, y);
        Frames(1);
        // Back to the screen under test if a click left it.
        if (app->modes.controlPanelOn) Command(command::kControlPanel);
      }
  }
};

TEST_F(VanishingMedia, ChangesFailWithTheirBoxesAndTheProgramGoesOn) {
  ws.mediaFolderOverride = folder.media();
  StartRunning();
  if (HasFatalFailure()) return;
  Command(command::kPaintBooth);
  ASSERT_EQ(app->modes.paintBoothOn, 1);
  const size_t before = ws.boxes().size();

  const std::string moved = folder.media() + "moved-";
  for (const char* f : {"required.bmp", "required2.bmp"}) fs::rename(folder.media() + f, moved + f);
  ws.QueueBoxAnswer(platform::kIdOk);
  const StatusOr<int> biplane = ModelsMenuCommand(5);
  ASSERT_TRUE(biplane.ok());
  Command(biplane.value);
  ASSERT_EQ(app->design.baseModel, 5);
  std::vector<std::string> shown;
  for (size_t i = before; i < ws.boxes().size(); ++i)
    shown.push_back(ws.boxes()[i].text.substr(0, ws.boxes()[i].text.find("\n\n'")));
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_NE(shown[0].find("All Size and Position Changes"), std::string::npos);
  EXPECT_EQ(shown[1], kPlane1Box);
  EXPECT_EQ(shown[2], "\n\nFunction 'Change Models' Failed.");
  EXPECT_EQ(shown[3], "The file 'Default2FSE.bmp' was not found.");
  EXPECT_EQ(shown[4], "\n\nFunction 'Change Models2' Failed.");
  EXPECT_EQ(app->frameReady, 1);
  for (int p = 0; p < kPlaneCount; ++p)
    for (int s = 0; s < kSurfaceCount; ++s) EXPECT_EQ(app->planes.modelTexture[p][s], nullptr);

  // Everything a user may do next, on planes without their textured parts.
  Frames(3);
  ClickGrid(37);
  Command(command::kUndo);
  Command(command::kReloadBitmaps);
  Command(command::kPlane2);
  ClickGrid(53);
  Command(command::kReloadBitmaps);
  Command(command::kPlane1);
  Command(command::kDesignWorkshop);
  ClickGrid(41);
  Command(command::kFlightSimulator);
  ws.PostKey(app->window, platform::vk::kSpace, true);
  ws.PostKey(app->window, platform::vk::kUp, true);
  Frames(30);
  ws.PostKey(app->window, platform::vk::kUp, false);
  Command(command::kFlightSimulator);
  Frames(3);

  // The files back: the next change brings both planes back whole.
  for (const char* f : {"required.bmp", "required2.bmp"}) fs::rename(moved + f, folder.media() + f);
  const size_t boxesNow = ws.boxes().size();
  app->modes.designShopOn = 0;
  ws.QueueBoxAnswer(platform::kIdOk);
  const StatusOr<int> cub = ModelsMenuCommand(4);
  ASSERT_TRUE(cub.ok());
  Command(cub.value);
  EXPECT_EQ(ws.boxes().size(), boxesNow + 1);  // the question only
  for (int p = 0; p < kPlaneCount; ++p)
    for (int s = 0; s < kSurfaceCount; ++s) EXPECT_NE(app->planes.modelTexture[p][s], nullptr);
  Frames(3);
}

// A folder named like a media file in the working directory is passed over for the media
// folder's file.
using MediaLookup = RunningAppFixture;

TEST_F(MediaLookup, PassesOverAFolderOfTheSameName) {
  BrokenMedia folder("bkgimg.bmp", Breakage::WrongSize);
  ScopedWorkingDirectory cwd(folder.work());
  ws.mediaFolderOverride = folder.media();
  fs::create_directory(folder.work() / "required.bmp");
  fs::create_directory(folder.work() / "bkgimg.bmp");
  ASSERT_EQ(CreateApp(), status::kOk);
  EXPECT_TRUE(ws.boxes().empty());
  EXPECT_EQ(app->modes.backgroundAvailable, 1);
  std::string path;
  EXPECT_EQ(app->FindMediaFile(&path, "required.bmp"), status::kOk);
  EXPECT_EQ(path, folder.media() + "required.bmp");
}

}  // namespace

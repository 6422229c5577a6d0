// SPDX-License-Identifier: GPL-3.0-or-later
// A design named on the command line: opened as the Open command would after its dialog, once
// the welcome screen ends; its failures give the Open command's boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "aircraft/aircraft_file.h"
#include "tests/app/running_app_fixture.h"

namespace {

namespace fs = std::filesystem;

class StartupDesign : public RunningAppFixture {
 protected:
  fs::path folder = fs::temp_directory_path() / ("wingloft-startup-" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(StartupDesign, TheNamedDesignIsOpenWhenTheWelcomeScreenEnds) {
  akf::Shape shape;
  shape.wingModel = 5;
  shape.sizeChange[3] = 0.25f;  // wing width, 5 steps
  const auto bytes = akf::BuildFile(shape);
  const fs::path design = folder / "wide wing.akf";
  std::ofstream(design, std::ios::binary).write(bytes.data(), bytes.size());

  app->startupDesign = design.string();
  StartRunning();
  EXPECT_EQ(app->design.wingModel, 5);
  EXPECT_EQ(app->design.fuselageModel, 1);
  EXPECT_FLOAT_EQ(app->design.partSizeChange[3], 0.25f);
  EXPECT_STREQ(app->design.planeFile[0].data(), "wide wing.akf");
  EXPECT_EQ(ws.GetWindowText(app->window), "Wingloft - Plane #1  wide wing.akf");
  // In the workshop, as after Open: the fuselage's Replace choice with a part picked.
  EXPECT_EQ(app->modes.designShopOn, 1);
  EXPECT_EQ(app->workshop.replaceFuselageOn(), 1);
  EXPECT_EQ(app->workshop.partReplaced, 1);
  EXPECT_TRUE(ws.boxes().empty());
  EXPECT_EQ(app->frameReady, 1);  // the pause around the open has ended
  EXPECT_TRUE(app->startupDesign.empty());
}

struct Unreadable {
  const char* name;
  std::string bytes;  // empty: the file does not exist
  const char* box;
  const char* note;  // below it: the file and why
};

class StartupDesignUnreadable : public StartupDesign,
                                public ::testing::WithParamInterface<Unreadable> {};

TEST_P(StartupDesignUnreadable, GivesTheOpenCommandsBoxAndTheDefaultsStay) {
  const Unreadable& c = GetParam();
  if (!c.bytes.empty()) std::ofstream(folder / c.name, std::ios::binary) << c.bytes;
  app->startupDesign = (folder / c.name).string();
  StartRunning();
  ASSERT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(ws.boxes().back().text,
            std::string(c.box) + "\n\n" + (folder / c.name).string() + c.note);
  EXPECT_EQ(ws.boxes().back().caption, "Wingloft");
  EXPECT_EQ(app->design.wingModel, 1);
  EXPECT_STREQ(app->design.planeFile[0].data(), "Default.akf");
  EXPECT_EQ(app->modes.designShopOn, 1);
  EXPECT_EQ(app->frameReady, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupDesignUnreadable,
    ::testing::Values(
        Unreadable{"missing.akf", "",
                   "   Unable to open the file !!    \n    Invalid Handle Value.    ",
                   ": No such file or directory"},
        Unreadable{"short.akf", std::string(89, '0'),
                   "   The aircraft file is corrupt !!    \n    ERROR encountered when reading "
                   "the file.    ",
                   " is 89 bytes; a design file has 90"}),
    [](const auto& info) { return std::string(info.param.name).substr(0, 5); });

TEST_F(StartupDesign, WithoutADesignNothingIsOpened) {
  StartRunning();
  EXPECT_TRUE(ws.fileRequests().empty());
  EXPECT_TRUE(ws.boxes().empty());
  EXPECT_EQ(ws.GetWindowText(app->window), "Wingloft - Plane #1  Default.akf");
}

}  // namespace

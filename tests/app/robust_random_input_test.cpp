// SPDX-License-Identifier: GPL-3.0-or-later
// A long run of random input through the program's own message loop rules: every key the
// program knows and its accelerators, clicks anywhere (the panels, the workshop, the strip),
// right clicks for the Control Panel, drags, the wheel, menu commands, focus changes and
// resizes; every box and dialog is answered from the script (aircraft files to open and save,
// colours). Reproducible from its seed. WINGLOFT_ROBUST_FRAMES sets the number of frames (2,000;
// 10,000 in the sanitized build), WINGLOFT_ROBUST_SEED the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "aircraft/aircraft_file.h"
#include "shell/graphics/gl/gl_backend.h"
#include "tests/app/running_app_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace msg = platform::msg;
namespace vk = platform::vk;

#ifndef WINGLOFT_ROBUST_FRAMES_DEFAULT
#define WINGLOFT_ROBUST_FRAMES_DEFAULT 2000
#endif

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class RobustRandomInput : public RunningAppFixture {
 protected:
  void SetUp() override {
    // WINGLOFT_ROBUST_GL=1: on the OpenGL backend (EGL) instead of the recording device.
    if (EnvInt("WINGLOFT_ROBUST_GL", 0))
      createGraphics = [] { return gfx::gl::CreateGraphicsSystem(); };
    ws.secondsPerPeek = 0.002;  // timed waits inside the program end
    folder_ = fs::temp_directory_path() / ("wingloft-random-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "media");
    // A media folder of the run's own, whose texture files come and go during the run.
    for (const auto& entry : fs::directory_iterator(WINGLOFT_DATA_DIR))
      fs::copy_file(entry.path(), folder_ / "media" / entry.path().filename());
    ws.mediaFolderOverride = (folder_ / "media").string() + "/";
    // A failed open returns the program to its media folder: the working directory is the
    // run's own and is given back at the end.
    cwd_ = std::make_unique<ScopedWorkingDirectory>(folder_);
    // Aircraft files to open: a sound one, one with every record out of range, a short one.
    akf::Shape shape;
    shape.fuselageModel = 3, shape.wingModel = 5, shape.stabModel = 8;
    shape.sizeChange[1] = 0.5f, shape.positionChange[0] = -1.0f;
    const auto sound = akf::BuildFile(shape);
    std::ofstream(folder_ / "sound.akf", std::ios::binary).write(sound.data(), sound.size());
    std::ofstream(folder_ / "wild.akf", std::ios::binary) << std::string(90, '9');
    std::ofstream(folder_ / "short.akf", std::ios::binary) << "001\r\n";
  }
  void TearDown() override {
    app.reset();
    cwd_.reset();
    fs::remove_all(folder_);
  }

  // The run loop's handling of what is queued, accelerators included.
  bool Deliver(const platform::AcceleratorTable* accelerators) {
    platform::Message m;
    while (ws.PeekMessage(&m, true)) {
      if (m.message == msg::kQuit) return false;
      if (!ws.TranslateAccelerator(app->window, accelerators, m)) {
        ws.TranslateMessage(m);
        ws.DispatchMessage(m);
      }
    }
    return true;
  }

  platform::FileDialogResult FileAnswer(std::mt19937& random, bool save) {
    platform::FileDialogResult r;
    const char* names[] = {"sound.akf", "wild.akf", "short.akf", "missing.akf", "saved.akf"};
    switch (random() % 4) {
      case 0:
        r.outcome = platform::FileDialogResult::Outcome::Cancelled;
        return r;
      case 1:
        r.outcome = platform::FileDialogResult::Outcome::Error;
        r.errorCode = 0x3002;
        return r;
    }
    r.outcome = platform::FileDialogResult::Outcome::Chosen;
    r.fileTitle = save ? "saved.akf" : names[random() % 5];
    r.path = (folder_ / r.fileTitle).string();
    return r;
  }

  fs::path folder_;
  std::unique_ptr<ScopedWorkingDirectory> cwd_;
};

TEST_F(RobustRandomInput, TheProgramSurvivesLongRandomUse) {
  const int frames = EnvInt("WINGLOFT_ROBUST_FRAMES", WINGLOFT_ROBUST_FRAMES_DEFAULT);
  const unsigned seed = unsigned(EnvInt("WINGLOFT_ROBUST_SEED", 1));
  SCOPED_TRACE("seed " + std::to_string(seed));
  StartRunning();
  if (HasFatalFailure()) return;

  const platform::AcceleratorTable* accelerators =
      ws.LoadAccelerators(resources, resource_id::kAccelerators);
  ASSERT_NE(accelerators, nullptr);
  // Keys: the accelerators (but Exit) and the view and flight keys.
  std::vector<int> keys = {vk::kLeft,    vk::kRight,   vk::kUp,    vk::kDown, vk::kShift,
                           vk::kControl, vk::kEscape,  vk::kSpace, vk::kAdd,  vk::kSubtract,
                           vk::kNumpad1, vk::kNumpad2, vk::kF1,    vk::kF2,   vk::kF3,
                           vk::kF4,      vk::kF5,      vk::kF6,    vk::kF7,   vk::kF8,
                           vk::kF9,      vk::kF10,     vk::kF11,   vk::kF12};
  std::vector<int> exitKeys;
  for (const auto& a : accelerators->entries)
    (a.command == command::kExit ? exitKeys : keys).push_back(a.virtualKey);
  const auto exits = [&](int key) {
    return std::find(exitKeys.begin(), exitKeys.end(), key) != exitKeys.end();
  };

  const bool gl = EnvInt("WINGLOFT_ROBUST_GL", 0) != 0;
  if (gl) ::testing::internal::CaptureStderr();
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return int(random() % unsigned(n)); };
  int heldKeys = 0, drawn = 0, boxesAnswered = 0;
  // Frames spent in each screen: the run must reach them all.
  int inWorkshop = 0, inBooth = 0, inFlight = 0, inPanel = 0, onPlane2 = 0;
  bool dragging = false;
  for (int frame = 0; frame < frames; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const int W = std::max(1, this->W()), H = std::max(1, this->H());
    const int x = pick(W + 40) - 20, y = pick(H + 40) - 20;  // off the edges now and then
    // Answers for whatever the next action opens; unused ones answer later boxes.
    if (pick(8) == 0) {
      ws.QueueBoxAnswer(pick(2) ? platform::kIdOk : platform::kIdCancel);
      ++boxesAnswered;
    }
    if (pick(20) == 0) ws.QueueFileAnswer(FileAnswer(random, pick(2)));
    if (pick(30) == 0) {
      platform::HeadlessWindowSystem::ColorAnswer c;
      c.confirmed = pick(2);
      c.color = random() & 0xFFFFFF;
      ws.QueueColorAnswer(c);
    }
    if (pick(25) == 0) ws.QueueDialogAnswer(pick(2) ? platform::kIdOk : platform::kIdCancel);

    const int action = pick(100);
    if (action < 30) {
      const int key = keys[size_t(pick(int(keys.size())))];
      const uint32_t mods = pick(6) == 0   ? platform::modifier::kShift
                            : pick(8) == 0 ? platform::modifier::kControl
                                           : 0;
      ws.PostKey(app->window, key, true, mods, pick(4) == 0);
      if (pick(3) != 0)
        ws.PostKey(app->window, key, false, mods);
      else
        ++heldKeys;
    } else if (action < 33) {
      const int key = 1 + pick(254);  // any key at all
      if (!exits(key)) ws.PostKey(app->window, key, pick(2));
    } else if (action < 58) {
      ws.PostMouse(app->window, msg::kLButtonDown, x, y, platform::mouse_state::kLeft);
      ws.PostMouse(app->window, msg::kLButtonUp, x, y);
    } else if (action < 62) {
      ws.PostMouse(app->window, msg::kRButtonDown, x, y, platform::mouse_state::kRight);
      ws.PostMouse(app->window, msg::kRButtonUp, x, y);
    } else if (action < 78) {
      // A drag over a few frames: press here, moves now, release later.
      if (!dragging)
        ws.PostMouse(app->window, msg::kLButtonDown, x, y, platform::mouse_state::kLeft);
      dragging = true;
      ws.PostMouse(app->window, msg::kMouseMove, x, y, platform::mouse_state::kLeft);
      if (pick(4) == 0) {
        ws.PostMouse(app->window, msg::kLButtonUp, x, y);
        dragging = false;
      }
    } else if (action < 83) {
      ws.PostMouse(app->window, msg::kMouseMove, x, y);
    } else if (action < 86) {
      ws.PostWheel(app->window, pick(2) ? 120 : -120, x, y);
    } else if (action < 94) {
      // A menu item or button command; Exit ends the run instead, below.
      int id = 40007 + pick(85);
      if (id == command::kExit) id = command::kBackground;
      ws.PostMessage(app->window, msg::kCommand, uintptr_t(id), 0);
    } else if (action < 96) {
      ws.Activate(app->window, false);
      ws.Activate(app->window, true);
    } else if (action < 97) {
      ws.Minimize(app->window);
      ws.Restore(app->window);
    } else if (action < 98) {
      const platform::Rect r = ws.GetWindowRect(app->window);
      ws.DragResize(app->window,
                    {r.left, r.top, r.left + 200 + pick(1000), r.top + 200 + pick(700)});
    } else if (action < 99 || pick(3) != 0) {
      ws.Expose(app->window);
    } else {
      // A texture file goes away, or comes back; the next rebuild meets it.
      const char* files[] = {"required.bmp", "required1.bmp", "required2.bmp"};
      const fs::path present = folder_ / "media" / files[pick(3)];
      const fs::path away = fs::path(present).concat(".away");
      if (fs::exists(present))
        fs::rename(present, away);
      else if (fs::exists(away))
        fs::rename(away, present);
    }
    ASSERT_TRUE(Deliver(accelerators))
        << "the program quit after action " << action
        << ", last box: " << (ws.boxes().empty() ? "" : ws.boxes().back().text);
    ASSERT_TRUE(ws.IsWindow(app->window));
    if (app->appActive && app->frameReady) {
      ws.AdvanceClock(1.0 / 60);
      ASSERT_EQ(app->RenderOneFrame(), status::kOk);
      ++drawn;
    }
    inWorkshop += app->modes.designShopOn;
    inBooth += app->modes.paintBoothOn;
    inFlight += app->flightSimOn;
    inPanel += app->modes.controlPanelOn;
    onPlane2 += app->modes.currentPlane == 2;
    if (log) log->Clear();  // the recording device keeps every call
  }
  if (gl) {
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported.find("Wingloft GL:"), std::string::npos) << reported;
  }
  // Every key let go, then the window closed as the user closes it.
  for (int key : keys) ws.PostKey(app->window, key, false);
  ws.PostMouse(app->window, msg::kLButtonUp, 0, 0);
  ASSERT_TRUE(Deliver(accelerators));
  // Random clicks in the booth paint: the close asks about each painted plane; discard.
  ws.ClearBoxAnswers();
  ws.QueueBoxAnswer(platform::kIdNo);
  ws.QueueBoxAnswer(platform::kIdNo);
  ws.ClickCloseBox(app->window);
  EXPECT_FALSE(Deliver(accelerators));
  EXPECT_FALSE(ws.IsWindow(app->window));
  EXPECT_EQ(app->device, nullptr);
  // The run really went through the program: frames drawn and boxes shown along the way.
  EXPECT_GT(drawn, frames / 4);
  EXPECT_GT(ws.boxes().size(), 0u);
  if (frames >= 1000) {
    EXPECT_GT(inWorkshop, 0);
    EXPECT_GT(inBooth, 0);
    EXPECT_GT(inFlight, 0);
    EXPECT_GT(inPanel, 0);
    EXPECT_GT(onPlane2, 0);
  }
  RecordProperty("frames_workshop", inWorkshop);
  RecordProperty("frames_booth", inBooth);
  RecordProperty("frames_flight", inFlight);
  RecordProperty("frames_control_panel", inPanel);
  RecordProperty("frames_drawn", drawn);
  RecordProperty("boxes_shown", int(ws.boxes().size()));
  RecordProperty("held_keys", heldKeys);
  RecordProperty("box_answers_queued", boxesAnswered);
}

}  // namespace

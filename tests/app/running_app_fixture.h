// SPDX-License-Identifier: GPL-3.0-or-later
// The program created headless (tests/app/app_fixture.h) on a window system whose clock can
// run while the program looks into its queue, and whose "user" can act at those moments. That
// is what the welcome screen's own loop needs; the other tests use it to get past the welcome
// screen into the running program.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/app/app_fixture.h"

class ScriptedWindowSystem : public platform::HeadlessWindowSystem {
 public:
  double secondsPerPeek = 0;        // the clock advances by this much on every look
  std::function<void()> onPeek;     // the user acts (after the clock moved)
  std::string mediaFolderOverride;  // another media folder than the fixture's, when set

  bool PeekMessage(platform::Message* out, bool remove) override {
    if (secondsPerPeek > 0) AdvanceClock(secondsPerPeek);
    if (onPeek) onPeek();
    return HeadlessWindowSystem::PeekMessage(out, remove);
  }
  std::string MediaFolder() const override {
    return mediaFolderOverride.empty() ? HeadlessWindowSystem::MediaFolder() : mediaFolderOverride;
  }
};

// Runs the test in a working directory of its own (the program looks for media files there
// first), restoring the previous one afterwards.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::filesystem::path& dir)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedWorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

class RunningAppFixture : public BasicAppFixture<ScriptedWindowSystem> {
 protected:
  // Creates the program and ends the welcome screen with a key press: the program is then
  // running in the Design Workshop on plane 1.
  void StartRunning() {
    ASSERT_EQ(CreateApp(), status::kOk);
    ws.AdvanceClock(0.02);
    ws.PostKey(app->window, 'A', true);
    ASSERT_EQ(app->RenderOneFrame(), status::kOk);
    ASSERT_EQ(app->modes.designShopOn, 1);
    ASSERT_EQ(app->modes.currentPlane, 1);
    Pump();
  }

  // Frames at `fps` for `seconds`, each drawn at its exact microsecond of the headless clock.
  void FramesAt(int fps, double seconds) {
    const int64_t frames = std::llround(seconds * fps);
    int64_t done = 0;
    for (int64_t k = 1; k <= frames; ++k) {
      const int64_t at = std::llround(k * 1e6 / fps);
      ws.AdvanceClock((at - done) / 1e6 + 1e-9);
      done = at;
      ASSERT_EQ(app->RenderOneFrame(), status::kOk);
    }
  }
};

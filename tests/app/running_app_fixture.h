// The program created headless, as in app_fixture.h, on a window system whose clock can run
// while the program looks into its queue, and whose "user" can act at those moments. That is
// what the welcome screen's own loop needs; the other tests use it to get past the welcome
// screen into the running program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/design_app.h"
#include "app/program_resources.h"
#include "shell/graphics/recording/recording_backend.h"
#include "shell/platform/headless/headless_window_system.h"

#ifndef WINGLOFT_DATA_DIR
#error "tests of the program need WINGLOFT_DATA_DIR (the build's data folder)"
#endif

class ScriptedWindowSystem : public platform::HeadlessWindowSystem {
 public:
  double secondsPerPeek = 0;     // the clock advances by this much on every look
  std::function<void()> onPeek;  // the user acts (after the clock moved)

  bool PeekMessage(platform::Message* out, bool remove) override {
    if (secondsPerPeek > 0) AdvanceClock(secondsPerPeek);
    if (onPeek) onPeek();
    return HeadlessWindowSystem::PeekMessage(out, remove);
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

class RunningAppFixture : public ::testing::Test {
 protected:
  ScriptedWindowSystem ws;
  ProgramResources resources;
  std::unique_ptr<CDesignApp> app = std::make_unique<CDesignApp>();
  std::shared_ptr<gfx::recording::Log> log;
  gfx::recording::Options options;

  static std::string DataFolder() { return std::string(WINGLOFT_DATA_DIR) + "/"; }

  Status CreateApp(const std::string& mediaFolder = DataFolder()) {
    ws.SetMediaFolder(mediaFolder);
    ModuleInstance mi;
    mi.windowSystem = &ws;
    mi.resources = &resources;
    mi.createGraphics = [this] { return gfx::recording::CreateGraphicsSystem(options, &log); };
    return app->Create(mi);
  }

  // Creates the program and ends the welcome screen with a key press: the program is then
  // running in the Design Workshop on plane 1.
  void StartRunning() {
    ASSERT_EQ(CreateApp(), status::kOk);
    ws.AdvanceClock(0.02);
    ws.PostKey(app->window, 'A', true);
    ASSERT_EQ(app->RenderOneFrame(), status::kOk);
    ASSERT_EQ(app->designShopOn, 1);
    ASSERT_EQ(app->currentPlane, 1);
    Pump();
  }

  gfx::Device* device() const { return app->device.get(); }
  int W() const { return static_cast<int>(app->backBufferDesc.width); }
  int H() const { return static_cast<int>(app->backBufferDesc.height); }

  intptr_t Command(int id) {
    return app->HandleMessage(app->window, platform::msg::kCommand, static_cast<uintptr_t>(id), 0);
  }
  void Pump() {
    platform::Message m;
    while (ws.PeekMessage(&m, true)) {
      ws.TranslateMessage(m);
      ws.DispatchMessage(m);
    }
  }
};

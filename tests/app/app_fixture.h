// A CDesignApp created on the headless window system and the recording device, with the
// program's own resources (menus, dialogs, embedded art) and the build's data folder as the
// media folder. Tests drive it through messages as a user would.
#pragma once

#include <gtest/gtest.h>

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

// WindowSystem: the headless one, or a test's own kind of it (a clock that moves by itself).
template <class WindowSystem = platform::HeadlessWindowSystem>
class BasicAppFixture : public ::testing::Test {
 protected:
  WindowSystem ws;
  ProgramResources resources;
  std::unique_ptr<CDesignApp> app = std::make_unique<CDesignApp>();
  std::shared_ptr<gfx::recording::Log> log;
  gfx::recording::Options options;
  // Another graphics system to run on (the GL one); the recording one when empty.
  std::function<gfx::GraphicsSystemPtr()> createGraphics;

  // Creates the program; the window and device exist afterwards.
  Status CreateApp() {
    ws.SetMediaFolder(std::string(WINGLOFT_DATA_DIR) + "/");
    ModuleInstance mi;
    mi.windowSystem = &ws;
    mi.resources = &resources;
    mi.createGraphics = createGraphics ? createGraphics : [this] {
      return gfx::recording::CreateGraphicsSystem(options, &log);
    };
    return app->Create(mi);
  }

  gfx::Device* device() const { return app->device.get(); }
  int W() const { return static_cast<int>(app->backBufferDesc.width); }
  int H() const { return static_cast<int>(app->backBufferDesc.height); }

  // Sends a command as the menu would, handled at once.
  intptr_t Command(int id) {
    return app->HandleMessage(app->window, platform::msg::kCommand, static_cast<uintptr_t>(id), 0);
  }
  // Delivers every queued message (posted commands, input) to the program.
  void Pump() {
    platform::Message m;
    while (ws.PeekMessage(&m, true)) {
      ws.TranslateMessage(m);
      ws.DispatchMessage(m);
    }
  }
};

using AppFixture = BasicAppFixture<>;

// SPDX-License-Identifier: GPL-3.0-or-later
// Entry routine: build the application object, create it on the platform, run the loop.
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/design_app.h"
#include "app/program_resources.h"
#include "assets/resources.h"
#include "shell/command_line.h"
#include "shell/graphics/gl/gl_backend.h"
#include "shell/input/sdl/sdl_joystick.h"
#include "shell/platform/qt/qt_window_system.h"
#include "shell/text_font.h"

namespace {

constexpr const char* kProgram = "wingloft";

constexpr const char* kUsage = "Usage: wingloft [OPTION]... [DESIGN.akf]\n";

constexpr const char* kAbout =
    "\n"
    "Design a 3D model aircraft in four steps (Design Workshop, Paint Booth, View Model,\n"
    "Flight Simulator) and save its shape to an .akf file. DESIGN.akf opens once the\n"
    "welcome screen ends, as File > Open Aircraft File would. The window opens on the\n"
    "display that DISPLAY or WAYLAND_DISPLAY names.\n"
    "\n"
    "Options:\n";

constexpr const char* kClosing =
    "\n"
    "Exit status: 0 when the program is closed, 1 when there is no display or it cannot\n"
    "start (the reason is shown or printed), 2 on a usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  const cli::Option options[] = {
      {"help", 'h', nullptr, "show this help and exit", nullptr},
      {"version", 'V', nullptr, "show the version and exit", nullptr},
  };
  switch (cli::FindHelpOrVersion(argc, argv)) {
    case cli::Early::Help:
      std::fputs((std::string(kUsage) + kAbout + cli::OptionLines(options) + kClosing).c_str(),
                 stdout);
      return 0;
    case cli::Early::Version:
      std::fputs(cli::VersionText(kProgram).c_str(), stdout);
      return 0;
    case cli::Early::None:
      break;
  }
  std::vector<std::string> designs;
  std::string error;
  if (!cli::Parse(argc, argv, options, &designs, &error))
    return cli::UsageError(kProgram, kUsage, error);
  if (designs.size() > 1) return cli::UsageError(kProgram, kUsage, "more than one design given");

  if (!platform::QtWindowSystem::DisplayAvailable()) {
    std::fprintf(stderr, "wingloft: no display: no X or Wayland display could be opened.\n");
    return 1;
  }
  if (const std::string problem = assets::ArtProblem(); !problem.empty()) {
    std::fprintf(stderr, "wingloft: the program's art cannot be read: %s\n", problem.c_str());
    return 1;
  }
  // The GL driver loads on a thread of its own while the program and the window system
  // start; the environment both read is set first.
  platform::QtWindowSystem::PrepareEnvironment();
  std::shared_ptr<gfx::gl::PreparedSystem> preparedGraphics = gfx::gl::PrepareGraphicsSystem();
  const std::future<void> fontConfiguration = LoadFontConfigurationAhead();

  std::unique_ptr<input::SdlJoystick> joystick;  // outlives the program that uses it
  CDesignApp app;
  ProgramResources resources;
  // Qt sees the program's name alone: every argument has been read above.
  platform::QtWindowSystem windowSystem(1, argv);
  // "wingloft DESIGN.akf" opens that design once the welcome screen ends.
  if (!designs.empty()) app.startupDesign = designs[0];
  app.loadAfterFirstFrame = true;


  ModuleInstance instance;
  instance.windowSystem = &windowSystem;
  // Started once the first frame is on screen. Without SDL's joystick subsystem the program
  // runs on keyboard and mouse alone.
  instance.startJoystick = [&joystick] {
    joystick = input::SdlJoystick::Create();
    return joystick.get();
  };
  instance.resources = &resources;
  instance.createGraphics = [&windowSystem, &preparedGraphics] {
    gfx::gl::Options options;
    options.surfaceFor = [&windowSystem](platform::WindowHandle w) {
      return windowSystem.GetNativeSurface(w);
    };
    const platform::Rect desktop = windowSystem.GetDesktopRect();
    options.desktopWidth = static_cast<uint32_t>(desktop.Width());
    options.desktopHeight = static_cast<uint32_t>(desktop.Height());
    return gfx::gl::CreateGraphicsSystem(options, std::move(preparedGraphics));
  };

  // A failure has been reported to the user already.
  if (Failed(app.Create(instance))) return 1;
  return app.Run();
}

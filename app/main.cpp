// Entry routine: build the application object, create it on the platform, run the loop.
#include <cstdio>
#include <memory>

#include "app/design_app.h"
#include "app/program_resources.h"
#include "shell/graphics/gl/gl_backend.h"
#include "shell/input/sdl/sdl_joystick.h"
#include "shell/platform/qt/qt_window_system.h"

int main(int argc, char** argv) {
  CDesignApp app;
  ProgramResources resources;

  if (!platform::QtWindowSystem::DisplayAvailable()) {
    std::fprintf(stderr, "Wingloft needs a display: no X or Wayland display could be opened.\n");
    return 0;
  }
  platform::QtWindowSystem windowSystem(argc, argv);
  // "wingloft DESIGN.akf" opens that design once the welcome screen ends.
  if (argc > 1 && argv[1][0] != '-') app.startupDesign = argv[1];

  // Without SDL's joystick subsystem the program runs on keyboard and mouse alone.
  const std::unique_ptr<input::SdlJoystick> joystick = input::SdlJoystick::Create();

  ModuleInstance instance;
  instance.windowSystem = &windowSystem;
  instance.joystick = joystick.get();
  instance.resources = &resources;
  instance.createGraphics = [&windowSystem] {
    gfx::gl::Options options;
    options.surfaceFor = [&windowSystem](platform::WindowHandle w) {
      return windowSystem.GetNativeSurface(w);
    };
    const platform::Rect desktop = windowSystem.GetDesktopRect();
    options.desktopWidth = static_cast<uint32_t>(desktop.Width());
    options.desktopHeight = static_cast<uint32_t>(desktop.Height());
    return gfx::gl::CreateGraphicsSystem(options);
  };

  // A failure has been reported to the user already.
  if (Failed(app.Create(instance))) return 0;
  return app.Run();
}

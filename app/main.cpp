// Entry routine: build the application object, create it on the platform, run the loop.
#include <cstdio>

#include "app/design_app.h"
#include "app/program_resources.h"

int main() {
  CDesignApp app;
  ProgramResources resources;
  ModuleInstance instance;
  instance.resources = &resources;
  // FIXME: the window-system and graphics backends are wired in with the real window.
  if (!instance.windowSystem) {
    std::puts("Wingloft: the window is not built yet; the program has nothing to show.");
    return 0;
  }
  if (Failed(app.Create(instance))) return 0;
  return app.Run();
}

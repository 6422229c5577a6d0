// CDesignApp's message handling: commands, keys and the mouse, then the shell's handler.
#include "app/design_app.h"
#include "app/resource_ids.h"

intptr_t CDesignApp::HandleMessage(platform::WindowHandle w, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam) {
  if (message == platform::msg::kCommand) {
    switch (platform::LowWord(wParam)) {
      case command::kDemoHelp:
        ShowHelpBox(resource_id::kDemoHelpDialog);
        break;
      case command::kWorkshopHelp:
        ShowHelpBox(resource_id::kWorkshopHelpDialog);
        break;
    }
  }
  return CAppShell::HandleMessage(w, message, wParam, lParam);
}

void CDesignApp::ShowHelpBox(int dialogId) {
  Pause(true);
  if (instance.resources) windowSystem()->DialogBox(*instance.resources, dialogId, window);
  Pause(false);
}

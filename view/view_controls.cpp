// Turning and placing the planes outside the flight simulator.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
Status CDesignApp::AdvanceFrame() {
  return CAppShell::AdvanceFrame();
}
void CDesignApp::HandleViewKeyDown(int) {}
void CDesignApp::HandleViewKeyUp(int) {}
void CDesignApp::ApplyViewRates() {}
void CDesignApp::UpdateDragRotation() {}
void CDesignApp::SetViewPreset(int) {}
void CDesignApp::PlacePlanes() {}

// Frame composition and the welcome screen.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
Status CDesignApp::DrawFrame() {
  return CAppShell::DrawFrame();
}
void CDesignApp::PlayIntro() {
  CAppShell::PlayIntro();
}
bool CDesignApp::PumpOneMessage() {
  return false;
}

// Opening and saving the aircraft file through the file dialogs.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
int CDesignApp::OpenAircraftFile() {
  return 1;
}
int CDesignApp::SaveAircraftFile() {
  return 1;
}

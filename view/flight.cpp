// The flight simulator.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
void CDesignApp::ApplyJoystick() {}
void CDesignApp::FlightStep() {}
void CDesignApp::ApplyFlightRates() {}
void CDesignApp::UpdateFlightSpeed() {}

// Pure rules of the command handling, shared with the tests.
#pragma once

#include <string>

// The paint area of the Paint Booth, where the paint cursor shows: x from W-300 to W-44, y from
// H/2-160 to H/2+96 (integer half), left and top edges inside.
bool InPaintArea(int x, int y, int width, int height);

// "Wingloft - Plane #n  <file>", with the flight simulator's suffix while it is on.
std::string PlaneTitle(int plane, const char* planeFile, bool flightSim);

// SPDX-License-Identifier: GPL-3.0-or-later
// The figures a modeller checks before the first flight, computed with the flight model itself.
#pragma once

#include <string>

#include "flight/airframe.h"
#include "flight/flight_model.h"

namespace flight {

struct DataSheet {
  double wingArea = 0;  // m^2
  double wingSpan = 0;  // m
  double aspectRatio = 0;
  double mass = 0;             // kg
  double wingLoading = 0;      // kg/m^2
  double meanChord = 0;        // m
  double centreOfGravity = 0;  // % of the mean chord, from its leading edge
  double neutralPoint = 0;     // % of the mean chord
  double staticMargin = 0;     // % of the mean chord, neutral point behind the centre of gravity
  double stallSpeed = 0;       // m/s
  bool unstable = false;       // the centre of gravity is behind the neutral point
};

DataSheet ComputeDataSheet(const Airframe& airframe, const ModelOptions& options = {});

// Lines of text, metric with the ounces-per-square-foot wing loading modellers quote.
std::string FormatDataSheet(const DataSheet& sheet);

}  // namespace flight

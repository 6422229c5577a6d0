// SPDX-License-Identifier: GPL-3.0-or-later
// The exported plane as the flight model measures it.
#pragma once

#include <string>
#include <vector>

#include "export/export_plane.h"
#include "flight/airframe.h"

namespace exporter {

std::vector<flight::PartShape> FlightShapes(const ExportPlane& plane);

// The design data sheet of the plane; false with `error` set when it has no wing or fuselage.
bool DataSheetText(const ExportPlane& plane, std::string* text, std::string* error);

}  // namespace exporter

// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/flight_data.h"

#include "flight/data_sheet.h"

namespace exporter {

// Keeps the plane's part order and passes positions untransformed beside their world matrix.
std::vector<flight::PartShape> FlightShapes(const ExportPlane& plane) {
  std::vector<flight::PartShape> shapes;
  for (const ExportPart& part : plane.parts)
    shapes.push_back({part.kind, part.positions, part.indices, part.world});
  return shapes;
}

// `text` is written only once the airframe is built; on failure the reason in `error` is the one
// BuildAirframe gave.
bool DataSheetText(const ExportPlane& plane, std::string* text, std::string* error) {
  flight::Airframe airframe;
  if (!flight::BuildAirframe(FlightShapes(plane), flight::BuildOptions{}, &airframe, error))
    return false;
  *text = flight::FormatDataSheet(flight::ComputeDataSheet(airframe));
  return true;
}

}  // namespace exporter

// Reads a design file with the program's own reader and assembles plane 1 as the program
// draws it.
#pragma once

#include <string>

#include "aircraft/aircraft_file.h"
#include "export/export_plane.h"

namespace exporter {

// designPath "-" is the all-defaults design. False with `error` set (the reason the program
// would give) when the design cannot be read or a part cannot be loaded.
bool AssembleDesign(const std::string& designPath, ExportPlane* out, std::string* error);
// The same for a design already read.
bool AssembleShape(const akf::Shape& shape, ExportPlane* out, std::string* error);

}  // namespace exporter

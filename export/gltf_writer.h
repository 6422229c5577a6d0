// SPDX-License-Identifier: GPL-3.0-or-later
// An assembled plane as a glTF 2.0 asset: a root "Plane" holding the group nodes Fuselage,
// Wing, Stab and Accessories, one node per part under them named after the part; metres, +Y
// up, right-handed with the nose towards +Z (the program's left-handed model space mirrored
// in z). Identical materials are shared.
#pragma once

#include <string>
#include <vector>

#include "export/export_plane.h"

namespace exporter {

// One model unit of the program is one foot.
constexpr double kMetresPerUnit = 0.3048;

enum class GltfContainer { Binary, Text };

// The file's bytes, or an empty vector with `error` set. `metresPerUnit` scales the plane
// (one foot a unit unless a span asks otherwise).
std::vector<uint8_t> WriteGltf(const ExportPlane& plane, GltfContainer container,
                               std::string* error, double metresPerUnit = kMetresPerUnit);

// "Wingloft 1.3": the generator the files name.
std::string GeneratorName();

}  // namespace exporter

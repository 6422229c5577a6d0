// An assembled plane as a glTF 2.0 asset: one node per part under one root, metres, +Y up,
// right-handed with the nose towards +Z (the program's left-handed model space mirrored in z).
#pragma once

#include <string>
#include <vector>

#include "export/export_plane.h"

namespace exporter {

// One model unit of the program is one foot.
constexpr double kMetresPerUnit = 0.3048;

enum class GltfContainer { Binary, Text };

// The file's bytes, or an empty vector with `error` set.
std::vector<uint8_t> WriteGltf(const ExportPlane& plane, GltfContainer container,
                               std::string* error);

}  // namespace exporter

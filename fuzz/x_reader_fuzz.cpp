// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the X-text reader: any input is refused or read into a consistent mesh.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "aircraft/x_reader.h"

// Parses each input once and aborts, which libFuzzer reports as a crash, if a refusal lacks its
// reason or an accepted mesh is inconsistent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XMesh mesh;
  XReadError error;
  const Status s = ReadXText({reinterpret_cast<const char*>(data), size}, &mesh, &error);
  if (Failed(s)) {
    if (s != kXMalformed || error.message.empty() || error.line < 1) std::abort();
    return 0;
  }
  const gfx::MeshData& g = mesh.geometry;
  // Indices are 16-bit, hence at most 65536 positions; 12 indices make 4 triangles and need 4
  // attributes.
  if (g.positions.empty() || g.positions.size() > 65536 || g.indices.empty() ||
      g.indices.size() % 3 != 0 || g.attributes.size() != g.indices.size() / 3)
    std::abort();
  if (!g.normals.empty() && g.normals.size() != g.positions.size()) std::abort();
  if (!g.uvs.empty() && g.uvs.size() != g.positions.size()) std::abort();
  for (uint16_t i : g.indices)
    if (i >= g.positions.size()) std::abort();
  // Without materials only attribute 0 passes; with 3 materials, 0 to 2 do.
  for (uint32_t a : g.attributes)
    if (mesh.materials.empty() ? a != 0 : a >= mesh.materials.size()) std::abort();
  return 0;
}

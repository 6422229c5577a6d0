// SPDX-License-Identifier: GPL-3.0-or-later
// Reader for the X text meshes the program embeds: "xof 0303txt 0032", an optional Header,
// template declarations (skipped), and one unnamed top-level Mesh with MeshNormals,
// MeshTextureCoords and a MeshMaterialList of inline Materials with TextureFilename.
// Anything else is refused with the line and what was expected there. Pure: no device.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/graphics/graphics.h"
#include "shell/status.h"

// The text is not a mesh of the supported kind.
constexpr Status kXMalformed = gfx::kInvalidData;

struct XMaterial {
  // Diffuse, specular, emissive and power as written; ambient is left 0 (the caller decides),
  // specular and emissive alpha are 1.
  gfx::Material material;
  std::string textureFile;  // empty when the material names no texture
};

struct XMesh {
  // One vertex per (position, normal) pair that the faces use: a vertex that the text gives
  // several normals is split. normals is empty when the text has no MeshNormals, uvs when it
  // has no MeshTextureCoords. attributes holds one material index per face, always.
  gfx::MeshData geometry;
  std::vector<XMaterial> materials;
};

struct XReadError {
  int line = 0;         // 1-based line where reading stopped
  std::string message;  // what was expected there
  std::string ToString() const { return "line " + std::to_string(line) + ": " + message; }
};

// Reads one mesh text. On failure returns kXMalformed, leaves *out empty and, when error is
// given, says where and why.
Status ReadXText(std::string_view text, XMesh* out, XReadError* error = nullptr);

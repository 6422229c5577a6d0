// SPDX-License-Identifier: GPL-3.0-or-later
// The material and light records the planes are lit with: part colours (start-up accessory
// colours, swatch paint) and the scene's one light. Plain records, no device.
#pragma once

#include "shell/graphics/math_types.h"
#include "shell/graphics/matrix.h"
#include "shell/platform/window_system.h"

// Diffuse and ambient (r, g, b, a), white specular of power 20, no emission.
inline gfx::Material MakeMaterial(float r, float g, float b, float a) {
  gfx::Material m;
  m.diffuse = m.ambient = {r, g, b, a};
  m.specular = {1, 1, 1, 1};
  m.emissive = {0, 0, 0, 0};
  m.power = 20.0f;
  return m;
}

// A dim light of 0.2 grey at (x, y, z), shining along (x, y, z) normalised, reaching 1000 units.
inline gfx::Light MakeLight(gfx::LightType type, float x, float y, float z) {
  gfx::Light l{};
  l.type = type;
  l.diffuse = {0.2f, 0.2f, 0.2f, 0};
  l.specular = {0.2f, 0.2f, 0.2f, 0};
  l.ambient = {0, 0, 0, 0};
  l.position = {x, y, z};
  l.direction = gfx::D3DXVec3Normalize({x, y, z});
  l.range = 1000.0f;
  return l;
}

// Material of a colour reference 0x00BBGGRR: each byte times the single nearest 1/255, opaque.
inline gfx::Material MakeMaterialOfColor(platform::ColorRef color) {
  constexpr float kByteToUnit = 0.003921569f;
  return MakeMaterial(static_cast<float>(color & 0xFF) * kByteToUnit,
                      static_cast<float>(color >> 8 & 0xFF) * kByteToUnit,
                      static_cast<float>(color >> 16 & 0xFF) * kByteToUnit, 1.0f);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The recording backend: no GPU. Textures and buffers are the shared CPU objects; every call,
// clear and draw is kept in a log (draws with their full state and the vertices as drawn).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/graphics/graphics.h"

namespace gfx::recording {

struct CallRecord {
  std::string name;
  uint32_t a = 0, b = 0;
};

struct ClearRecord {
  uint32_t flags = 0, color = 0;
  float z = 0;
  Viewport viewport;
};

struct DrawRecord {
  DeviceState state;  // textures, matrices, material, render and stage states at the draw
  PrimitiveType type = kPtTriangleList;
  uint32_t primitiveCount = 0;
  uint32_t format = 0;
  uint32_t stride = 0;
  // The vertices in drawing order (indices resolved), stride bytes each.
  std::vector<uint8_t> vertices;
  std::vector<uint16_t> indices;  // as given, empty for non-indexed draws

  // Position (x, y, z) of drawn vertex i.
  Vec3 Position(uint32_t i) const;
  uint32_t VertexCount() const { return stride ? uint32_t(vertices.size() / stride) : 0; }
};

struct Log {
  std::vector<CallRecord> calls;
  std::vector<ClearRecord> clears;
  std::vector<DrawRecord> draws;
  int presents = 0;
  int resets = 0;
  // Draws that reached the backend naming a vertex outside their buffer: the device checks
  // every range before any backend, so this stays 0 unless that check is wrong.
  int outOfRangeDraws = 0;
  // What Reset answers; a test sets a failure to see how the program takes it.
  Status resetResult = status::kOk;
  void Clear() { *this = Log{}; }
  // How many calls of that name were logged.
  int Count(const std::string& name) const;
};

struct Options {
  SystemReport report = DefaultReport();
  // Device types whose creation fails (with status::kNotAvailable).
  std::vector<DeviceType> failingTypes;
  // Size of every window, for windowed back buffers given as 0 x 0.
  uint32_t windowWidth = 800, windowHeight = 600;
  // Whether devices keep their frame after Present (false: like a window's own back buffer).
  bool keepsFrame = true;

  // One adapter "Recording device" with a hardware and a reference type, a 1024x768
  // X8R8G8B8 desktop and the usual modes.
  static SystemReport DefaultReport();
};

// The log is shared by every device the system creates.
GraphicsSystemPtr CreateGraphicsSystem(Options options, std::shared_ptr<Log>* log = nullptr);

}  // namespace gfx::recording

// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the aircraft file reader: exactly the 90-byte inputs are read, into
// models 1..8 and finite changes, and what is read is written back stably.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "aircraft/aircraft_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
  akf::Shape shape;
  const bool read = akf::ParseFile(bytes, &shape);
  if (read != (size == size_t(akf::kFileSize))) std::abort();
  if (!read) return 0;
  for (int model : {shape.fuselageModel, shape.wingModel, shape.stabModel})
    if (model < 1 || model > 8) std::abort();
  for (float v : shape.sizeChange)
    if (!std::isfinite(v) || v < -0.96f || v > 2.5f) std::abort();
  for (float v : shape.positionChange)
    if (!std::isfinite(v) || std::abs(v) > 4.96f) std::abort();
  // Once written, a design reads back into the same file.
  const auto written = akf::BuildFile(shape);
  akf::Shape again;
  if (!akf::ParseFile(written, &again) || akf::BuildFile(again) != written) std::abort();
  return 0;
}

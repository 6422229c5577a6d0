// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the paint scheme reader: whatever the bytes, a sheet is refused with a
// reason or read into nine opaque surfaces of their sizes with valid notes, and what is read
// writes back into a sheet that reads the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "aircraft/paint_scheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  scheme::PaintScheme read;
  std::string reason;
  if (!scheme::DecodeScheme(std::span<const uint8_t>(data, size), &read, &reason)) {
    if (reason.empty()) std::abort();
    return 0;
  }
  for (int s = 0; s < kSurfaceCount; ++s) {
    const size_t side = size_t(SurfaceSize(s).value);
    if (read.surfaces[s].size() != side * side) std::abort();
    for (uint32_t p : read.surfaces[s])
      if (p >> 24 != 0xFF) std::abort();
    if (!IsValidModel(read.origin[s].model) || read.origin[s].trim < 0 ||
        read.origin[s].trim >= scheme::kTrimCount)
      std::abort();
  }
  const std::vector<uint8_t> written = scheme::EncodeScheme(read);
  scheme::PaintScheme again;
  if (written.empty() || !scheme::DecodeScheme(written, &again, &reason) ||
      again.surfaces != read.surfaces || again.origin != read.origin || !again.hasNotes)
    std::abort();
  return 0;
}

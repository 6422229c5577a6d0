// Writes a whole file or nothing: the bytes go to a temporary file beside the target, which
// replaces the target only once it is complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exporter {

// False with `error` set when the file could not be written; the target is then unchanged.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace exporter

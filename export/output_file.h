// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a whole file or nothing, through files::ReplaceFile (shell/files/file_replace.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exporter {

// False with `error` set when the file could not be written; the target is then unchanged.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace exporter

// SPDX-License-Identifier: GPL-3.0-or-later
// Design files on disk: reading the 90 bytes of an aircraft file. (Every file is written through
// files::ReplaceFile, shell/files/file_replace.h.) Shared by the program and the export command.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "aircraft/aircraft_file.h"

namespace akf {

enum class ReadResult { Ok, OpenFailed, Corrupt, ReadFailed };

// Reads a design. Only a regular file of exactly kFileSize bytes is read (a pipe or a folder
// is corrupt, and never waited on); its records are decoded into *out. A failure sets *reason
// (when given) to why, as a person reads it: the system's words ("No such file or directory")
// or what the file is ("is a folder", "is 1,203 bytes; a design file has 90").
ReadResult ReadDesignFile(const std::string& path, Shape* out, std::string* reason = nullptr);
// The same, giving the file's bytes undecoded.
ReadResult ReadDesignBytes(const std::string& path, std::array<char, kFileSize>* bytes,
                           std::string* reason = nullptr);

// "path: reason" or "path is ..." : the line a message box shows below its own text.
std::string FileProblemLine(const std::string& path, const std::string& reason);
// A whole number with thousands separated by commas (1,203).
std::string GroupedNumber(long long n);

}  // namespace akf

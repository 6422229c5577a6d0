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
// is corrupt, and never waited on); its records are decoded into *out.
ReadResult ReadDesignFile(const std::string& path, Shape* out);
// The same, giving the file's bytes undecoded.
ReadResult ReadDesignBytes(const std::string& path, std::array<char, kFileSize>* bytes);

}  // namespace akf

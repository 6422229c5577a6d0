// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a design file with the program's own reader and assembles plane 1 as the program
// draws it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "aircraft/aircraft_file.h"
#include "export/export_plane.h"

namespace exporter {

// A design read from a file, or from a stream (standard input) to its end. False with `error`
// set (the reason the program would give) when it cannot be read; `notes` says which records
// were read other than as written (out of range), as the program would read them silently.
bool ReadDesign(const std::string& path, akf::Shape* shape, std::vector<std::string>* notes,
                std::string* error);
bool ReadDesignStream(std::FILE* stream, akf::Shape* shape, std::vector<std::string>* notes,
                      std::string* error);

// Plane 1 of a design. False with `error` set when a part cannot be loaded.
bool AssembleDesign(const akf::Shape& shape, ExportPlane* out, std::string* error);
// The same for a design file, named after it.
bool AssembleDesign(const std::string& designPath, ExportPlane* out, std::string* error);

// A design's name from its file's: the name without folder and extension.
std::string TitleOfPath(const std::string& path);

}  // namespace exporter

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's data folder: the run-time images and the art file, shared by both programs.
#pragma once

#include <string>
#include <vector>

namespace platform {

// WINGLOFT_DATA_DIR when set; else share/wingloft under the binary's prefix (installed), or
// data/ at the top of the build tree the binary runs from. Ends in '/'; empty when none exists.
std::string DataFolder();

// The folders DataFolder looks at, in its order (the variable's, the installed one, the build
// tree's), whether they exist or not: what a message about missing data lists.
std::vector<std::string> DataFolderCandidates();

// The lines a box about a data file shows below its own text: a file that was found but could
// not be read (foundAt) is named; one that was not found is listed with the folders searched
// (the working folder, then `dataFolder`, or when that is empty every candidate). Both end by
// saying how to point the program at its data.
std::string DataFileNote(const std::string& file, const std::string& foundAt,
                         const std::string& workingFolder, const std::string& dataFolder);

}  // namespace platform

// The program's data folder: the run-time images and the art file, shared by both programs.
#pragma once

#include <string>

namespace platform {

// WINGLOFT_DATA_DIR when set; else share/wingloft under the binary's prefix (installed), or
// data/ at the top of the build tree the binary runs from. Ends in '/'; empty when none exists.
std::string DataFolder();

}  // namespace platform

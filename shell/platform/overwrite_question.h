// SPDX-License-Identifier: GPL-3.0-or-later
// The question a save dialog asks before replacing a file.
#pragma once

#include <string>

namespace platform {

// "NAME already exists. Do you want to replace it?", and, when the save would write another
// file than the one named (a link on the way), the file that will really be replaced, or that
// the link will not be followed.
std::string OverwriteQuestion(const std::string& path);

}  // namespace platform

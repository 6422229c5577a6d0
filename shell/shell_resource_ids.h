// SPDX-License-Identifier: GPL-3.0-or-later
// The resources and commands the shell itself uses; the app's tables use the same ids.
#pragma once

namespace shell_id {
constexpr int kIcon = 101;
constexpr int kAccelerators = 113;
constexpr int kMainMenu = 141;
constexpr int kAboutDialog = 145;
constexpr int kCommandExit = 40006;
constexpr int kCommandAbout = 40009;
}  // namespace shell_id

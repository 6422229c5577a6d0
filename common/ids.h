// SPDX-License-Identifier: GPL-3.0-or-later
// Identifiers of the program's resources and commands: a leaf header that every subsystem
// may include (the shell's own ids come from below).
#pragma once

#include "shell/shell_resource_ids.h"

namespace resource_id {
// Gives names to the integers that identify resources and commands. Ids the shell also uses are
// forwarded from shell_id, so both layers keep one value; the rest are set here. All are
// compile-time constants.
constexpr int kIcon = shell_id::kIcon;
constexpr int kAccelerators = shell_id::kAccelerators;
constexpr int kMainMenu = shell_id::kMainMenu;
constexpr int kAboutDialog = shell_id::kAboutDialog;
constexpr int kWorkshopHelpDialog = 147;
constexpr int kDemoHelpDialog = 148;
constexpr int kPaintCursor = 188;
}  // namespace resource_id

namespace command {
constexpr int kExit = shell_id::kCommandExit;
constexpr int kBackground = 40007;
constexpr int kButtons = 40008;
constexpr int kAbout = shell_id::kCommandAbout;
constexpr int kPaintBooth = 40011;
constexpr int kNext = 40012;
constexpr int kChooseColor = 40013;
constexpr int kPrevious = 40014;
constexpr int kRotate = 40026;
constexpr int kUndo = 40027;
constexpr int kDemoHelp = 40028;
constexpr int kControlPanel = 40029;
constexpr int kReloadBitmaps = 40031;
// bench/program_bench.cpp sends this command as the literal 40032, so a new value has to be
// changed there too.
constexpr int kSideBySide = 40032;
constexpr int kFlightSimulator = 40033;
constexpr int kPlane1 = 40035;
constexpr int kPlane2 = 40036;
constexpr int kSideView = 40038;
constexpr int kTopView = 40039;
constexpr int kBottomView = 40040;
constexpr int kResetView = 40041;
constexpr int kSpeedUp = 40042;
constexpr int kSpeedDown = 40043;
constexpr int kCanopyTransparent = 40044;
constexpr int kCanopyOpaque = 40045;
constexpr int kDesignWorkshop = 40063;
constexpr int kWorkshopHelp = 40065;
constexpr int kOpenAircraftFile = 40066;
constexpr int kSaveAircraftFile = 40067;
// The list is not in numeric order: 40100 to 40103 stand before 40095 and 40096. Look through all
// of it before taking a number for a new command.
constexpr int kSavePaintScheme = 40100;
constexpr int kOpenPaintScheme = 40101;
constexpr int kRedo = 40102;
constexpr int kTrim = 40103;
constexpr int kRealFlight = 40095;
constexpr int kDataSheet = 40096;
}  // namespace command

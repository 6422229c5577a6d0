// SPDX-License-Identifier: GPL-3.0-or-later
// The command table and the pure rules of the command handling, shared with the tests.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "shell/status.h"

// The modes a command needs; a command whose rule does not hold does nothing. Together the
// rules are the program's interlock table.
namespace mode_rule {
constexpr uint32_t kNone = 0;
constexpr uint32_t kNotInWorkshop = 1u << 0;
constexpr uint32_t kNotUnderPanel = 1u << 1;  // the Control Panel is not shown
constexpr uint32_t kNotInFlightSim = 1u << 2;
constexpr uint32_t kInPaintBooth = 1u << 3;
constexpr uint32_t kBackgroundAvailable = 1u << 4;
}  // namespace mode_rule

class CommandRunner;

// A key of a command with SHIFT or CTRL held: the modifier bits above the virtual key.
constexpr int kWithShift = 1 << 16;
constexpr int kWithControl = 2 << 16;

// One command: its identifier, its menu text (nullptr when it has no menu item), the keys
// that send it (0 = none; kWithShift or kWithControl added for a modifier), the rule that enables it and its action (nullptr for the
// commands the shell acts on).
struct CommandEntry {
  int id;
  const char* menuText;
  std::array<int, 2> keys;
  uint32_t rule;
  Status (*action)(CommandRunner&);
};

// Every command that has a menu item with a fixed text or a key, in menu order; the part
// and base-model commands come from the catalogue.
std::span<const CommandEntry> CommandTable();
// The row of a command; nullptr when it has none.
const CommandEntry* FindCommand(int id);

// The paint area of the Paint Booth, where the paint cursor shows: x from W-300 to W-44, y from
// H/2-160 to H/2+96 (integer half), left and top edges inside.
bool InPaintArea(int x, int y, int width, int height);

// "Wingloft - Plane #n  <file>", with the flight simulator's suffix while it is on.
std::string PlaneTitle(int plane, const char* planeFile, bool flightSim);

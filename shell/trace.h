// SPDX-License-Identifier: GPL-3.0-or-later
// Diagnostics for end-to-end tests: WINGLOFT_TRACE=1 (anything but empty or "0") makes the
// program report start-up, resets, frames and the welcome screen's phases on stderr.
#pragma once

bool Tracing();

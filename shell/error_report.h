// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the status codes the shell reports.
#pragma once

#include <string>

#include "shell/status.h"

namespace report_kind {
constexpr int kFatal = 1;
constexpr int kReferenceWarning = 2;
}  // namespace report_kind

constexpr int kReportBufferSize = 512;

// The message of a status, without the ending a report kind adds.
const char* StatusMessage(Status status);
// The whole text a report of that kind shows (at most kReportBufferSize - 1 characters).
std::string ReportText(Status status, int kind);

// SPDX-License-Identifier: GPL-3.0-or-later
// The module's one entry (app/export_writers.h).
#include "app/export_writers.h"

namespace {

bool KnowsFormat(const std::string& path) {
  return exporter::FormatOfPath(path).has_value();
}

}  // namespace

extern "C" __attribute__((visibility("default")))
const app_export::Writers wingloft_export_writers = {KnowsFormat, exporter::WriteModelFile};

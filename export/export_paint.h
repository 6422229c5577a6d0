// SPDX-License-Identifier: GPL-3.0-or-later
// wingloft-export --paint: a paint scheme sheet in place of the default paint.
#pragma once

#include <string>

#include "export/export_plane.h"

namespace exporter {

// Reads the sheet and gives its surfaces to the plane, and its fuselage swatches' colours to
// the parts they colour. False with `error` when the sheet cannot be read or was painted on
// other parts than the plane's (naming them); `note` says when the sheet had no notes and was
// applied by its size alone.
bool ApplyPaintScheme(const std::string& path, ExportPlane* plane, std::string* error,
                      std::string* note);

}  // namespace exporter

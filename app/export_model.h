// File > Export Model...: the current plane, as it is drawn now with its paint, written
// through the export library in the format the chosen file's name asks for.
#pragma once

#include "aircraft/design_state.h"
#include "aircraft/plane_resources.h"
#include "shell/app_shell.h"

namespace app_export {

// The save dialog (one filter per format, a span field, the overwrite question), then the
// file written whole; 1 when written or cancelled, 0 on a failure (after a message).
int ExportModel(const aircraft::PlaneResources& planes, const aircraft::DesignState& design,
                int plane, bool canopyOpaque, CAppShell& shell);

}  // namespace app_export

// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a plane's paint as a paint scheme sheet and opening one onto a plane: the file
// dialogs, the matching of surfaces to parts, and the messages.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "aircraft/catalogue.h"
#include "aircraft/paint_scheme.h"
#include "aircraft/plane_resources.h"
#include "paint/paint_state.h"
#include "shell/app_shell.h"

namespace paint {

// The plane's paint as a scheme; `models` are the plane's fuselage, wing and stab models.
scheme::PaintScheme SchemeOfPlane(const PaintState& paint, const aircraft::PlaneResources& planes,
                                  int plane, const std::array<int, 3>& models);

// The save dialog, then the sheet written in place of any old file. True once saved; the paint
// saved is then the kept paint. A failure is shown in a box.
bool SavePaintScheme(PaintState& paint, aircraft::PlaneResources& planes, CAppShell& shell,
                     int plane, const std::array<int, 3>& models);
// Saving to a chosen file, with the failure box.
bool SavePaintSchemeTo(PaintState& paint, aircraft::PlaneResources& planes, CAppShell& shell,
                       int plane, const std::array<int, 3>& models, const std::string& path);

// Changes a part group of plane 1 to a base model as the Change menu does.
using ReplaceGroup = std::function<void(PartGroup group, int model)>;

// The open dialog, then the sheet onto the plane: every surface painted on the part's model
// replaces its image (one undo step each). Surfaces painted on other models are never pasted
// on: for plane 1 the program asks once whether to change those parts to match (`replace`),
// else they are left. A sheet without notes is applied to the current parts, with a note. A
// file that is no sheet is refused in a box and nothing changes. `models` is read again after
// a replace. True when any surface was applied.
bool OpenPaintScheme(PaintState& paint, aircraft::PlaneResources& planes, CAppShell& shell,
                     int plane, const std::function<std::array<int, 3>()>& models,
                     const ReplaceGroup& replace);
bool OpenPaintSchemeAt(PaintState& paint, aircraft::PlaneResources& planes, CAppShell& shell,
                       int plane, const std::function<std::array<int, 3>()>& models,
                       const ReplaceGroup& replace, const std::string& path);

}  // namespace paint

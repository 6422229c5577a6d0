// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, rebuilding and drawing the two planes, and their paint surfaces. Each function
// works on the planes' resources and the design, with the shell for the device, the window
// system and the media folder.
#pragma once

#include "aircraft/catalogue.h"
#include "aircraft/design_state.h"
#include "aircraft/plane_resources.h"
#include "shell/app_shell.h"

namespace aircraft {

// --- Paint surfaces (aircraft/paint_surfaces.cpp) ---------------------------------------
// A default or paint image at its own size, 32-bit, no filter, no colour key.
Status LoadSurfaceImage(gfx::Device* device, const platform::ResourceModule* resources,
                        int bitmapId, gfx::TexturePtr* out);
// The plane's nine paint surfaces and their undo copies from the default images of its models,
// then copied into the model textures.
Status LoadPlaneSurfaces(PlaneResources& planes, const DesignState& design, CAppShell& shell,
                         int plane);
Status CopySurfaceToModel(PlaneResources& planes, int plane, int surface);

// --- Assembly and drawing (aircraft/aircraft_assembly.cpp) ------------------------------
Status LoadGroup(PlaneResources& planes, const DesignState& design, CAppShell& shell, int plane,
                 PartGroup group);
void DestroyGroup(PlaneResources& planes, int plane, PartGroup group);
Status RebuildGroup(PlaneResources& planes, const DesignState& design, CAppShell& shell,
                    PartGroup group);
Status RebuildPlane(PlaneResources& planes, DesignState& design, CAppShell& shell, int plane);
// Both planes' groups, their start-up colours and their paint surfaces.
Status LoadPlanes(PlaneResources& planes, const DesignState& design, CAppShell& shell);
// The device's copy of every loaded part of a plane (0: of both planes).
void CreateDeviceCopies(PlaneResources& planes, gfx::Device* device, int plane = 0);

// The world matrices a plane is drawn with.
struct PlaneWorlds {
  const gfx::Matrix& fuselage;
  const gfx::Matrix& wing;
  const gfx::Matrix& stab;
  const gfx::Matrix& plane2;
};
void DrawPlane(const PlaneResources& planes, gfx::Device* device, int plane, bool canopyOpaque,
               const PlaneWorlds& worlds);

}  // namespace aircraft

// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/paint_scheme_io.h"

#include "paint/paint_at.h"

namespace paint {
namespace {

// Carries a plane's paint to and from a scheme file, with the dialogs and boxes around that. The
// two dialog functions only obtain a path and hand it to SavePaintSchemeTo or OpenPaintSchemeAt,
// which check the plane number and do the work. Saving gathers pixels, models and trims through
// SchemeOfPlane; opening reads the sheet, settles the parts that differ, then replaces surface by
// surface. Success in either direction also renews the kept paint, against which later changes are
// judged.
constexpr const char* kCaption = "Wingloft";

platform::FileDialogRequest SchemeRequest(platform::WindowSystem* ws, const char* title) {
  platform::FileDialogRequest r;
  r.owner = ws->GetFocus();
  r.title = title;
  r.filters = {{"Paint Schemes (*.png)", "*.png"}, {"All Files (*.*)", "*.*"}};
  r.defaultExtension = "png";
  return r;
}

// The part after the last slash, for the messages: "/art/red.png" gives "red.png", and a path
// without a slash comes back whole.
std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A dialog that gave no file: a cancel is no failure, an error says so.
void ShowDialogError(platform::WindowSystem* ws, const platform::FileDialogResult& result) {
  if (result.outcome == platform::FileDialogResult::Outcome::Error)
    ws->MessageBox(platform::WindowHandle::None,
                   "The file dialog failed (error " + std::to_string(result.errorCode) + ").",
                   kCaption, platform::mb::kOk | platform::mb::kIconWarning);
}

}  // namespace

// `plane` counts from 1 and is not checked here, though it indexes paint.trim as plane - 1, so
// callers must pass 1 to kPlaneCount.
scheme::PaintScheme SchemeOfPlane(const PaintState& paint, const aircraft::PlaneResources& planes,
                                  int plane, const std::array<int, 3>& models) {
  scheme::PaintScheme s;
  for (int i = 0; i < kSurfaceCount; ++i) {
    s.surfaces[i] = SurfacePixels(planes, plane, i);
    // The alpha of a texel is no part of the paint.
    for (uint32_t& p : s.surfaces[i]) p |= 0xFF000000u;
    // The model is looked up by the surface's part group, so surfaces of one group share it, while
    // the trim is the surface's own.
    s.origin[i] = {models[int(SurfaceGroup(i).value)], paint.trim[plane - 1][i]};
  }
  return s;
}

bool SavePaintScheme(PaintState& paint, aircraft::PlaneResources& planes, CAppShell& shell,
                     int plane, const std::array<int, 3>& models) {
  platform::WindowSystem* ws = shell.windowSystem();
  if (!ws) return false;
  const platform::FileDialogResult chosen = ws->GetSaveFileName([&] {
    platform::FileDialogRequest r = SchemeRequest(ws, "Save Paint Scheme");
    r.confirmOverwrite = true;
    return r;
  }());
  if (chosen.outcome != platform::FileDialogResult::Outcome::Chosen) {
    ShowDialogError(ws, chosen);
    return false;
  }
  return SavePaintSchemeTo(paint, planes, shell, plane, models, chosen.path);
}

bool SavePaintSchemeTo(PaintState& paint, aircraft::PlaneResources& planes, CAppShell& shell,
                       int plane, const std::array<int, 3>& models, const std::string& path) {
  platform::WindowSystem* ws = shell.windowSystem();
  if (!ws || plane < 1 || plane > kPlaneCount) return false;
  // Runs before SchemeOfPlane reads paint.trim, whose entries, like the history and the kept
  // pixels, belong to one particular surface load.
  ForgetReloadedPaint(paint, planes, plane);
  std::string reason;
  if (!scheme::WriteSchemeFile(path, SchemeOfPlane(paint, planes, plane, models), &reason)) {
    ws->MessageBox(shell.window,
                   "The paint scheme \"" + NameOf(path) + "\" cannot be saved: " + reason + ".",
                   kCaption, platform::mb::kOk | platform::mb::kIconWarning);
    return false;
  }
  // Reached only after the file was written, so a failed save leaves the kept pixels alone and
  // unsaved paint still counts as changed.
  KeepPaint(paint, planes, plane);
  return true;
}

// `models` is handed on uncalled, because the parts may change while the scheme is being opened
// and must be read afresh then.
bool OpenPaintScheme(PaintState& paint, aircraft::PlaneResources& planes, CAppShell& shell,
                     int plane, const std::function<std::array<int, 3>()>& models,
                     const ReplaceGroup& replace) {
  platform::WindowSystem* ws = shell.windowSystem();
  if (!ws) return false;
  const platform::FileDialogResult chosen = ws->GetOpenFileName([&] {
    platform::FileDialogRequest r = SchemeRequest(ws, "Open Paint Scheme");
    r.mustExist = true;
    return r;
  }());
  if (chosen.outcome != platform::FileDialogResult::Outcome::Chosen) {
    ShowDialogError(ws, chosen);
    return false;
  }
  return OpenPaintSchemeAt(paint, planes, shell, plane, models, replace, chosen.path);
}

bool OpenPaintSchemeAt(PaintState& paint, aircraft::PlaneResources& planes, CAppShell& shell,
                       int plane, const std::function<std::array<int, 3>()>& models,
                       const ReplaceGroup& replace, const std::string& path) {
  platform::WindowSystem* ws = shell.windowSystem();
  if (!ws || plane < 1 || plane > kPlaneCount) return false;
  scheme::PaintScheme sheet;
  std::string reason;
  // The sheet is read into a local first, so a file that fails here has touched neither the parts
  // nor the paint.
  if (!scheme::ReadSchemeFile(path, &sheet, &reason)) {
    ws->MessageBox(shell.window,
                   "The paint scheme \"" + NameOf(path) + "\" cannot be opened: " + reason +
                       ".\n\nThe current paint is kept.",
                   kCaption, platform::mb::kOk | platform::mb::kIconWarning);
    return false;
  }

  const std::vector<std::string> differing = scheme::DifferingParts(sheet, models());
  if (!differing.empty()) {
    std::string list;
    for (const std::string& part : differing) list += "\n    " + part;
    if (plane == 1) {
      // One question for all of them; never a picture on a part it was not painted for.
      if (ws->MessageBox(shell.window,
                         "This paint scheme was painted on other parts:" + list +
                             "\n\nChange those parts to match? (No leaves them as they are.)",
                         kCaption,
                         platform::mb::kYesNo | platform::mb::kIconQuestion) == platform::kIdYes) {
        // The first surface of a group that does not match names the model for the whole group,
        // and the break keeps it to one replace per group. models() is called again for each test,
        // so a change already made for an earlier group is taken into account.
        for (int g = 0; g < 3; ++g)
          for (int s = 0; s < kSurfaceCount; ++s)
            if (int(SurfaceGroup(s).value) == g && !scheme::SurfaceMatches(sheet, s, models())) {
              replace(PartGroup(g), sheet.origin[s].model);
              break;
            }
      }
    } else {
      ws->MessageBox(shell.window,
                     "This paint scheme was painted on other parts:" + list +
                         "\n\nPlane #2 keeps its paint there.",
                     kCaption, platform::mb::kOk | platform::mb::kIconInformation);
    }
  }

  bool applied = false;
  // Read after any replace: surfaces of parts just changed can match now, while those of parts
  // left as they were still fail the test below and keep their paint.
  const std::array<int, 3> now = models();
  // Each surface stands alone: a mismatch or a failed replace skips that one and the loop goes on.
  // Without notes the sheet's trim is not used and 0, the model's own, is passed. The kept pixels
  // are read back from the plane after the replace, not copied from the sheet.
  for (int s = 0; s < kSurfaceCount; ++s)
    if (scheme::SurfaceMatches(sheet, s, now) &&
        Succeeded(ReplaceSurface(paint, planes, shell.device.get(), plane, s, sheet.surfaces[s],
                                 sheet.hasNotes ? sheet.origin[s].trim : 0))) {
      // What was opened is kept; a surface left alone keeps what it had.
      paint.keptPixels[plane - 1][s] = SurfacePixels(planes, plane, s);
      applied = true;
    }
  // Texture stage 0 is set to the current surface's image whether or not that surface was
  // replaced. The index is checked first because it selects the entry in modelTexture.
  if (shell.device && IsValidSurface(paint.currentSurface))
    shell.device->SetTexture(0, planes.modelTexture[plane - 1][paint.currentSurface]);
  if (!sheet.hasNotes)
    ws->MessageBox(shell.window,
                   "The paint scheme \"" + NameOf(path) +
                       "\" carries no notes of the parts it was painted on (an image program "
                       "may have left them out). It was applied to the current parts.",
                   kCaption, platform::mb::kOk | platform::mb::kIconInformation);
  // A sheet that was read without error still gives false when no surface matched or no replace
  // succeeded.
  return applied;
}

}  // namespace paint

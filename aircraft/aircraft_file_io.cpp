// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving the aircraft file through the file dialogs.
#include "aircraft/aircraft_file_io.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "aircraft/aircraft_file.h"
#include "aircraft/design_file.h"
#include "aircraft/plane_loading.h"
#include "common/ids.h"
#include "common/modes.h"
#include "shell/files/file_replace.h"

namespace {

// Carries plane 1's design between the aircraft file and the running program, and reports failures
// in message boxes. Opening takes three calls: AskFileToOpen gets the path and name, ReadDesign
// reads the file and rebuilds the plane, and ShowDesignFile stores the name and sets the title.
// ShowDesignFile has to come last, because a successful RebuildPlane resets both the stored name
// and the title to the default file. SaveDesign does the whole opposite journey in one call.
constexpr const char* kCaption = "Wingloft";
constexpr const char* kDialogFailedCaption = "Wingloft - GetOpenFileName FAILED";
constexpr const char* kOpenFailed =
    "   Unable to open the file !!    \n    Invalid Handle Value.    ";
constexpr const char* kCorrupt =
    "   The aircraft file is corrupt !!    \n    ERROR encountered when reading the file.    ";
constexpr const char* kReadFailed =
    "   Unable to read the file !!    \n    ERROR encountered when reading the file.    ";
constexpr const char* kCannotRecover =
    "\t FATAL ERROR  -  UNABLE TO RECOVER !!\t\t\n\n\t Wingloft will now close.\t";
constexpr const char* kCreateFailed =
    "   Unable to create the file !!    \n    Invalid Handle Value.    ";
constexpr const char* kWriteFailed =
    "   Unable to write the AKF file !!    \n    Unexpected error has occurred.    ";
constexpr const char* kCloseFailed = "   Unable to close the AKF file. Aborting...   ";

// Holds what both dialogs share; the callers add their own condition, an existing file for opening
// or a question before overwriting for saving. The owner is whichever window has the focus at the
// time of the call.
platform::FileDialogRequest AircraftFileRequest(platform::WindowSystem* ws, const char* title) {
  platform::FileDialogRequest r;
  r.owner = ws->GetFocus();
  r.title = title;
  r.filters = {{"Aircraft Files (*.akf)", "*.akf"}, {"All Files (*.*)", "*.*"}};
  r.defaultExtension = "akf";
  return r;
}

// A dialog that gave no file: cancelled is no failure; an error shows its code.
int DialogGaveNoFile(platform::WindowSystem* ws, const platform::FileDialogResult& result) {
  if (result.outcome == platform::FileDialogResult::Outcome::Cancelled) return 1;
  char code[16];
  std::snprintf(code, sizeof code, "%x", result.errorCode);
  ws->MessageBox(platform::WindowHandle::None, code, kDialogFailedCaption, platform::mb::kOk);
  return 0;
}

// The box's own text, and below it which file and why.
std::string WithFileNote(const char* text, const std::string& path, const std::string& reason) {
  return std::string(text) + "\n\n" + akf::FileProblemLine(path, reason);
}

// A link another user planted is not followed; the box names it and where it points.
std::string UntrustedLinkText(const files::ReplaceResult& r) {
  return "   Unable to create the file !!    \n    " + r.link + " is a link to " + r.linkTarget +
         "    \n    made by another user: it is not followed.    ";
}

// Cuts the name to leave room for the terminator: of a 100-character name the first 89 are kept.
// Bytes after the terminator keep their old contents, so the array must be read as a C string.
void StoreFileName(std::array<char, 90>* target, const std::string& name) {
  const size_t n = std::min(name.size(), target->size() - 1);
  std::memcpy(target->data(), name.data(), n);
  (*target)[n] = '\0';
}

}  // namespace

namespace aircraft {

// The outputs are written only when a file was chosen, so on any other result the caller's strings
// are unchanged.
std::optional<int> AskFileToOpen(CAppShell& shell, std::string* path, std::string* fileTitle) {
  platform::WindowSystem* ws = shell.windowSystem();
  if (!ws) return 0;
  const platform::FileDialogResult chosen = ws->GetOpenFileName([&] {
    platform::FileDialogRequest r = AircraftFileRequest(ws, "Open Aircraft File");
    r.mustExist = true;
    return r;
  }());
  if (chosen.outcome != platform::FileDialogResult::Outcome::Chosen)
    return DialogGaveNoFile(ws, chosen);
  *path = chosen.path;
  *fileTitle = chosen.fileTitle;
  // An empty optional is the success case here: it tells the caller to go on and read the file,
  // while a number is the final result to return.
  return std::nullopt;
}

// The file is read into a local Shape first, so a file that cannot be read leaves the design and
// the meshes as they were.
bool ReadDesign(PlaneResources& planes, DesignState& design, CAppShell& shell,
                const std::string& path) {
  platform::WindowSystem* ws = shell.windowSystem();
  const platform::WindowHandle window = shell.window;
  if (!ws) return false;
  akf::Shape shape;
  std::string reason;
  switch (akf::ReadDesignFile(path, &shape, &reason)) {
    case akf::ReadResult::Ok:
      break;
    case akf::ReadResult::OpenFailed:
      ws->MessageBox(window, WithFileNote(kOpenFailed, path, reason), kCaption, platform::mb::kOk);
      return false;
    case akf::ReadResult::Corrupt:
      ws->MessageBox(window, WithFileNote(kCorrupt, path, reason), kCaption, platform::mb::kOk);
      return false;
    case akf::ReadResult::ReadFailed:
      ws->MessageBox(window, WithFileNote(kReadFailed, path, reason), kCaption, platform::mb::kOk);
      return false;
  }

  // RebuildPlane takes the model numbers from the design, so the new ones must be stored before it
  // runs; the old ones are kept here for the way back.
  const int previous[3] = {design.fuselageModel, design.wingModel, design.stabModel};
  design.fuselageModel = shape.fuselageModel;
  design.wingModel = shape.wingModel;
  design.stabModel = shape.stabModel;
  if (Failed(RebuildPlane(planes, design, shell, 1))) {
    // Back to the models that worked, found from the program's own data folder.
    design.fuselageModel = previous[0];
    design.wingModel = previous[1];
    design.stabModel = previous[2];
    if (!ws->SetCurrentDirectory(ws->MediaFolder())) {
      // The close message is queued, not handled at once, so the rebuild below still runs before
      // the window acts on it.
      ws->MessageBox(window, kCannotRecover, kCaption, platform::mb::kOk);
      ws->PostMessage(window, platform::msg::kClose, 0, 0);
    }
    RebuildPlane(planes, design, shell, 1);
    return false;
  }
  // Taken only once the new models stand. After a failed rebuild the design therefore still has
  // the changes that belong to the restored models.
  design.partSizeChange = shape.sizeChange;
  design.partPositionChange = shape.positionChange;
  return true;
}

// The title is built from the stored copy, so a name that was cut appears cut there too.
// "trainer.akf" gives "Wingloft - Plane #1  trainer.akf", with the simulator's suffix after it
// while that is on.
void ShowDesignFile(DesignState& design, CAppShell& shell, const std::string& fileTitle) {
  StoreFileName(&design.planeFile[0], fileTitle);
  std::string title = std::string("Wingloft - Plane #1  ") + design.planeFile[0].data();
  if (shell.flightSimOn) title += "  -  R/C Flight Simulator ";
  shell.windowSystem()->SetWindowText(shell.window, title);
}

int SaveDesign(DesignState& design, common::Modes& modes, CAppShell& shell) {
  platform::WindowSystem* ws = shell.windowSystem();
  const platform::WindowHandle window = shell.window;
  if (!ws) return 0;
  const platform::FileDialogResult chosen = ws->GetSaveFileName([&] {
    platform::FileDialogRequest r = AircraftFileRequest(ws, "Save Aircraft File");
    r.confirmOverwrite = true;
    return r;
  }());
  if (chosen.outcome != platform::FileDialogResult::Outcome::Chosen)
    return DialogGaveNoFile(ws, chosen);

  // The bytes are complete before the file is touched. Changes are rounded to 0.05 steps and
  // limited on the way: a size change of 3.0 is saved as 049, which reads back as 2.45.
  const std::array<char, akf::kFileSize> bytes = akf::BuildFile(design.FileShape());
  const std::string& path = chosen.path;
  const files::ReplaceResult saved = files::ReplaceFile(path, bytes.data(), bytes.size());
  // Below the box's own text: which file and why.
  const std::string reason = files::FailureReason(saved);
  // Each failure returns before the name is stored, so the design keeps its previous file name
  // unless the save succeeded.
  switch (saved.status) {
    case files::ReplaceStatus::Ok:
      break;
    // This text already names the link and its target, so it is shown without the usual path and
    // reason below it.
    case files::ReplaceStatus::UntrustedLink:
      ws->MessageBox(window, UntrustedLinkText(saved).c_str(), kCaption, platform::mb::kOk);
      return 0;
    case files::ReplaceStatus::WriteFailed:
      ws->MessageBox(window, WithFileNote(kWriteFailed, path, reason), kCaption, platform::mb::kOk);
      return 0;
    case files::ReplaceStatus::SyncFailed:
      ws->MessageBox(window, WithFileNote(kCloseFailed, path, reason), kCaption, platform::mb::kOk);
      return 0;
    // Every status without a case of its own is reported as a failure to create the file,
    // including one added to the enum later.
    default:
      ws->MessageBox(window, WithFileNote(kCreateFailed, path, reason), kCaption,
                     platform::mb::kOk);
      return 0;
  }

  StoreFileName(&design.planeFile[0], chosen.fileTitle);
  if (modes.designShopOn) {
    // Selecting plane 1 shows the new name in the title; the workshop stays as it was.
    modes.designShopOn = 0;
    // SendMessage returns only after the command has been handled, so the handler runs with the
    // flag at 0 and the flag is back before anyone else reads it. A posted message would arrive
    // with the flag already at 1.
    ws->SendMessage(window, platform::msg::kCommand, command::kPlane1, 0);
    modes.designShopOn = 1;
  }
  return 1;
}

}  // namespace aircraft

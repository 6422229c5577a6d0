// Opening and saving the aircraft file through the file dialogs.
#include <cstdio>
#include <cstring>
#include <string>

#include "aircraft/aircraft_file.h"
#include "aircraft/design_file.h"
#include "app/design_app.h"
#include "common/ids.h"
#include "shell/graphics/matrix.h"

namespace {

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

void StoreFileName(std::array<char, 90>* target, const std::string& name) {
  const size_t n = std::min(name.size(), target->size() - 1);
  std::memcpy(target->data(), name.data(), n);
  (*target)[n] = '\0';
}

}  // namespace

int CDesignApp::OpenAircraftFile() {
  platform::WindowSystem* ws = windowSystem();
  modes.currentPlane = 1;
  if (!ws) return 0;
  const platform::FileDialogResult chosen = ws->GetOpenFileName([&] {
    platform::FileDialogRequest r = AircraftFileRequest(ws, "Open Aircraft File");
    r.mustExist = true;
    return r;
  }());
  if (chosen.outcome != platform::FileDialogResult::Outcome::Chosen)
    return DialogGaveNoFile(ws, chosen);
  return OpenAircraftFileAt(chosen.path, chosen.fileTitle);
}

int CDesignApp::OpenAircraftFileAt(const std::string& path, const std::string& fileTitle) {
  platform::WindowSystem* ws = windowSystem();
  modes.currentPlane = 1;
  if (!ws) return 0;
  akf::Shape shape;
  std::string reason;
  switch (akf::ReadDesignFile(path, &shape, &reason)) {
    case akf::ReadResult::Ok:
      break;
    case akf::ReadResult::OpenFailed:
      ws->MessageBox(window, WithFileNote(kOpenFailed, path, reason), kCaption, platform::mb::kOk);
      return 0;
    case akf::ReadResult::Corrupt:
      ws->MessageBox(window, WithFileNote(kCorrupt, path, reason), kCaption, platform::mb::kOk);
      return 0;
    case akf::ReadResult::ReadFailed:
      ws->MessageBox(window, WithFileNote(kReadFailed, path, reason), kCaption, platform::mb::kOk);
      return 0;
  }

  const int previous[3] = {design.fuselageModel, design.wingModel, design.stabModel};
  design.fuselageModel = shape.fuselageModel;
  design.wingModel = shape.wingModel;
  design.stabModel = shape.stabModel;
  if (Failed(RebuildPlane(1))) {
    // Back to the models that worked, found from the program's own data folder.
    design.fuselageModel = previous[0];
    design.wingModel = previous[1];
    design.stabModel = previous[2];
    if (!ws->SetCurrentDirectory(ws->MediaFolder())) {
      ws->MessageBox(window, kCannotRecover, kCaption, platform::mb::kOk);
      ws->PostMessage(window, platform::msg::kClose, 0, 0);
    }
    RebuildPlane(1);
    return 0;
  }
  design.partSizeChange = shape.sizeChange;
  design.partPositionChange = shape.positionChange;

  // Re-apply the shape in the view the planes are in now: plane 2's turn and place.
  gfx::Matrix turn = view.plane2World;
  turn.SetTranslation({0, 0, 0});
  for (int r = 0; r < 3; ++r) turn.m[r][3] = 0.0f;
  turn.m[3][3] = 1.0f;
  const gfx::Vec3 p2 = view.plane2World.Translation();
  ApplyPartSizes();
  gfx::Vec3 p = p2;
  if (modes.sideBySideOn) p.x -= 6.0f;
  const gfx::Matrix rest = turn * gfx::D3DXMatrixTranslation(p.x, p.y, p.z);
  auto place = [&](gfx::Matrix* group, const gfx::Matrix& scale, float y, float z) {
    *group = gfx::D3DXMatrixTranslation(0.0f, y, z) * view.stepRotation * scale * rest;
  };
  place(&view.fuselageWorld, view.fuselageScale, design.partPositionChange[1],
        design.partPositionChange[0]);
  place(&view.wingWorld, view.wingScale, design.partPositionChange[3],
        design.partPositionChange[2]);
  place(&view.stabWorld, view.stabScale, design.partPositionChange[5],
        design.partPositionChange[4]);
  view.plane2World = view.stepRotation * turn;
  view.plane2World.SetTranslation(p2);

  StoreFileName(&design.planeFile[0], fileTitle);
  std::string title = std::string("Wingloft - Plane #1  ") + design.planeFile[0].data();
  if (flightSimOn) title += "  -  R/C Flight Simulator ";
  ws->SetWindowText(window, title);

  if (modes.designShopOn) {
    // The workshop shows the fuselage's Replace choice with a part picked; no other choice
    // may stay active behind it.
    workshop.sizeFuselageOn() = workshop.sizeWingOn() = workshop.sizeStabOn() = 0;
    workshop.positionFuselageOn() = workshop.positionWingOn() = workshop.positionStabOn() = 0;
    workshop.replaceWingOn() = workshop.replaceStabOn() = 0;
    workshop.replaceFuselageOn() = 1;
    workshop.partReplaced = 1;
  }
  return 1;
}

int CDesignApp::SaveAircraftFile() {
  platform::WindowSystem* ws = windowSystem();
  modes.currentPlane = 1;
  if (!ws) return 0;
  const platform::FileDialogResult chosen = ws->GetSaveFileName([&] {
    platform::FileDialogRequest r = AircraftFileRequest(ws, "Save Aircraft File");
    r.confirmOverwrite = true;
    return r;
  }());
  if (chosen.outcome != platform::FileDialogResult::Outcome::Chosen)
    return DialogGaveNoFile(ws, chosen);

  akf::Shape shape;
  shape.fuselageModel = design.fuselageModel;
  shape.wingModel = design.wingModel;
  shape.stabModel = design.stabModel;
  shape.sizeChange = design.partSizeChange;
  shape.positionChange = design.partPositionChange;
  const std::array<char, akf::kFileSize> bytes = akf::BuildFile(shape);
  std::string reason;
  const std::string& path = chosen.path;
  switch (akf::WriteFileReplacing(path, bytes.data(), bytes.size(), &reason)) {
    case akf::WriteResult::Ok:
      break;
    case akf::WriteResult::CreateFailed:
      ws->MessageBox(window, WithFileNote(kCreateFailed, path, reason), kCaption,
                     platform::mb::kOk);
      return 0;
    case akf::WriteResult::WriteFailed:
      ws->MessageBox(window, WithFileNote(kWriteFailed, path, reason), kCaption, platform::mb::kOk);
      return 0;
    case akf::WriteResult::CloseFailed:
      ws->MessageBox(window, WithFileNote(kCloseFailed, path, reason), kCaption, platform::mb::kOk);
      return 0;
  }

  StoreFileName(&design.planeFile[0], chosen.fileTitle);
  if (modes.designShopOn) {
    // Selecting plane 1 shows the new name in the title; the workshop stays as it was.
    modes.designShopOn = 0;
    ws->SendMessage(window, platform::msg::kCommand, command::kPlane1, 0);
    modes.designShopOn = 1;
  }
  return 1;
}

void CDesignApp::OpenStartupDesign() {
  if (startupDesign.empty()) return;
  const std::string path = std::move(startupDesign);
  startupDesign.clear();
  const size_t slash = path.rfind('/');
  // As the Open command does around its dialog.
  view.flying = 0;
  Pause(true);
  OpenAircraftFileAt(path, slash == std::string::npos ? path : path.substr(slash + 1));
  Pause(false);
}

// Opening and saving the aircraft file through the file dialogs.
#include <cstdio>
#include <cstring>
#include <string>

#include "aircraft/aircraft_file.h"
#include "aircraft/design_file.h"
#include "app/design_app.h"
#include "common/ids.h"
#include "shell/files/file_replace.h"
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

// A link another user planted is not followed; the box names it and where it points.
std::string UntrustedLinkText(const files::ReplaceResult& r) {
  return "   Unable to create the file !!    \n    " + r.link + " is a link to " + r.linkTarget +
         "    \n    made by another user: it is not followed.    ";
}

void StoreFileName(std::array<char, 90>* target, const std::string& name) {
  const size_t n = std::min(name.size(), target->size() - 1);
  std::memcpy(target->data(), name.data(), n);
  (*target)[n] = '\0';
}

}  // namespace

int CDesignApp::OpenAircraftFile() {
  platform::WindowSystem* ws = windowSystem();
  currentPlane = 1;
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
  currentPlane = 1;
  if (!ws) return 0;
  akf::Shape shape;
  switch (akf::ReadDesignFile(path, &shape)) {
    case akf::ReadResult::Ok:
      break;
    case akf::ReadResult::OpenFailed:
      ws->MessageBox(window, kOpenFailed, kCaption, platform::mb::kOk);
      return 0;
    case akf::ReadResult::Corrupt:
      ws->MessageBox(window, kCorrupt, kCaption, platform::mb::kOk);
      return 0;
    case akf::ReadResult::ReadFailed:
      ws->MessageBox(window, kReadFailed, kCaption, platform::mb::kOk);
      return 0;
  }

  const int previous[3] = {fuselageModel, wingModel, stabModel};
  fuselageModel = shape.fuselageModel;
  wingModel = shape.wingModel;
  stabModel = shape.stabModel;
  if (Failed(RebuildPlane(1))) {
    // Back to the models that worked, found from the program's own data folder.
    fuselageModel = previous[0];
    wingModel = previous[1];
    stabModel = previous[2];
    if (!ws->SetCurrentDirectory(ws->MediaFolder())) {
      ws->MessageBox(window, kCannotRecover, kCaption, platform::mb::kOk);
      ws->PostMessage(window, platform::msg::kClose, 0, 0);
    }
    RebuildPlane(1);
    return 0;
  }
  partSizeChange = shape.sizeChange;
  partPositionChange = shape.positionChange;

  // Re-apply the shape in the view the planes are in now: plane 2's turn and place.
  gfx::Matrix turn = plane2World;
  turn.SetTranslation({0, 0, 0});
  for (int r = 0; r < 3; ++r) turn.m[r][3] = 0.0f;
  turn.m[3][3] = 1.0f;
  const gfx::Vec3 p2 = plane2World.Translation();
  ApplyPartSizes();
  gfx::Vec3 p = p2;
  if (sideBySideOn) p.x -= 6.0f;
  const gfx::Matrix rest = turn * gfx::D3DXMatrixTranslation(p.x, p.y, p.z);
  auto place = [&](gfx::Matrix* group, const gfx::Matrix& scale, float y, float z) {
    *group = gfx::D3DXMatrixTranslation(0.0f, y, z) * stepRotation * scale * rest;
  };
  place(&fuselageWorld, fuselageScale, partPositionChange[1], partPositionChange[0]);
  place(&wingWorld, wingScale, partPositionChange[3], partPositionChange[2]);
  place(&stabWorld, stabScale, partPositionChange[5], partPositionChange[4]);
  plane2World = stepRotation * turn;
  plane2World.SetTranslation(p2);

  StoreFileName(&planeFile[0], fileTitle);
  std::string title = std::string("Wingloft - Plane #1  ") + planeFile[0].data();
  if (flightSimOn) title += "  -  R/C Flight Simulator ";
  ws->SetWindowText(window, title);

  if (designShopOn) {
    // The workshop shows the fuselage's Replace choice with a part picked; no other choice
    // may stay active behind it.
    sizeFuselageOn = sizeWingOn = sizeStabOn = 0;
    positionFuselageOn = positionWingOn = positionStabOn = 0;
    replaceWingOn = replaceStabOn = 0;
    replaceFuselageOn = 1;
    partReplaced = 1;
  }
  return 1;
}

int CDesignApp::SaveAircraftFile() {
  platform::WindowSystem* ws = windowSystem();
  currentPlane = 1;
  if (!ws) return 0;
  const platform::FileDialogResult chosen = ws->GetSaveFileName([&] {
    platform::FileDialogRequest r = AircraftFileRequest(ws, "Save Aircraft File");
    r.confirmOverwrite = true;
    return r;
  }());
  if (chosen.outcome != platform::FileDialogResult::Outcome::Chosen)
    return DialogGaveNoFile(ws, chosen);

  akf::Shape shape;
  shape.fuselageModel = fuselageModel;
  shape.wingModel = wingModel;
  shape.stabModel = stabModel;
  shape.sizeChange = partSizeChange;
  shape.positionChange = partPositionChange;
  const std::array<char, akf::kFileSize> bytes = akf::BuildFile(shape);
  const files::ReplaceResult saved = files::ReplaceFile(chosen.path, bytes.data(), bytes.size());
  switch (saved.status) {
    case files::ReplaceStatus::Ok:
      break;
    case files::ReplaceStatus::UntrustedLink:
      ws->MessageBox(window, UntrustedLinkText(saved).c_str(), kCaption, platform::mb::kOk);
      return 0;
    case files::ReplaceStatus::WriteFailed:
      ws->MessageBox(window, kWriteFailed, kCaption, platform::mb::kOk);
      return 0;
    case files::ReplaceStatus::SyncFailed:
      ws->MessageBox(window, kCloseFailed, kCaption, platform::mb::kOk);
      return 0;
    default:
      ws->MessageBox(window, kCreateFailed, kCaption, platform::mb::kOk);
      return 0;
  }

  StoreFileName(&planeFile[0], chosen.fileTitle);
  if (designShopOn) {
    // Selecting plane 1 shows the new name in the title; the workshop stays as it was.
    designShopOn = 0;
    ws->SendMessage(window, platform::msg::kCommand, command::kPlane1, 0);
    designShopOn = 1;
  }
  return 1;
}

void CDesignApp::OpenStartupDesign() {
  if (startupDesign.empty()) return;
  const std::string path = std::move(startupDesign);
  startupDesign.clear();
  const size_t slash = path.rfind('/');
  // As the Open command does around its dialog.
  flying = 0;
  Pause(true);
  OpenAircraftFileAt(path, slash == std::string::npos ? path : path.substr(slash + 1));
  Pause(false);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Opening an aircraft file in the running program: the Open command with the file dialog
// answered by the fuzzed file, on the headless window system and the recording device. Any
// file either gives its box and leaves the design as it was, or becomes plane 1 with models
// 1..8, changes in their ranges and every part drawable; a frame is drawn after each.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "aircraft/aircraft_file.h"
#include "app/design_app.h"
#include "app/program_resources.h"
#include "common/ids.h"
#include "shell/graphics/recording/recording_backend.h"
#include "shell/platform/headless/headless_window_system.h"

// Starting the program parses every mesh and makes every texture, freeing as much as it keeps;
// AddressSanitizer's default quarantine of freed blocks (256 MB) held that resident, 450 MB
// before the first input against 100 MB without it. A small quarantine still catches a use
// after free of what one input frees, and leaves the process a wide margin below its limit
// (scripts/fuzz_smoke.sh).
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=32";
}

namespace {

struct Program {
  platform::HeadlessWindowSystem ws;
  ProgramResources resources;
  std::unique_ptr<CDesignApp> app = std::make_unique<CDesignApp>();
  std::shared_ptr<gfx::recording::Log> log;
  int fd = -1;
  std::string path;

  Program() {
    ws.SetMediaFolder(std::string(WINGLOFT_DATA_DIR) + "/");
    ModuleInstance mi;
    mi.windowSystem = &ws;
    mi.resources = &resources;
    mi.createGraphics = [this] { return gfx::recording::CreateGraphicsSystem({}, &log); };
    if (Failed(app->Create(mi))) __builtin_trap();
    app->introPending = 0;
    app->modes.welcomeOn = 0;
    fd = ::memfd_create("aircraft-file", MFD_CLOEXEC);
    if (fd < 0) __builtin_trap();
    path = "/proc/self/fd/" + std::to_string(fd);
  }
};

Program& TheProgram() {
  static Program p;
  return p;
}

void Write(int fd, const uint8_t* data, size_t size) {
  if (::ftruncate(fd, 0) != 0) __builtin_trap();
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, off_t(done));
    if (n <= 0) __builtin_trap();
    done += size_t(n);
  }
}

bool InRange(float v, float lo, float hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Program& p = TheProgram();
  CDesignApp& app = *p.app;
  Write(p.fd, data, size);
  const size_t boxesBefore = p.ws.boxes().size();
  platform::FileDialogResult answer;
  answer.outcome = platform::FileDialogResult::Outcome::Chosen;
  answer.path = p.path;
  answer.fileTitle = "fuzz.akf";
  p.ws.QueueFileAnswer(answer);
  app.HandleMessage(app.window, platform::msg::kCommand, command::kOpenAircraftFile, 0);

  // Only a file of the right size is read; every other one is refused with one box.
  const bool refused = p.ws.boxes().size() != boxesBefore;
  if (refused != (size != size_t(akf::kFileSize))) __builtin_trap();
  if (app.frameReady != 1 || app.modes.currentPlane != 1) __builtin_trap();
  for (int m : {app.design.fuselageModel, app.design.wingModel, app.design.stabModel})
    if (m < 1 || m > 8) __builtin_trap();
  for (float v : app.design.partSizeChange)
    if (!InRange(v, -0.96f, 2.5f)) __builtin_trap();
  for (float v : app.design.partPositionChange)
    if (!InRange(v, -4.96f, 4.96f)) __builtin_trap();
  for (int k = 0; k < kPartKindCount; ++k)
    if (!app.PartMesh(1, static_cast<PartKind>(k))->deviceMesh) __builtin_trap();
  for (const gfx::Matrix* m : {&app.view.fuselageWorld, &app.view.wingWorld, &app.view.stabWorld})
    for (const auto& row : m->m)
      for (float v : row)
        if (!std::isfinite(v)) __builtin_trap();
  if (!refused && p.ws.GetWindowText(app.window) != "Wingloft - Plane #1  fuzz.akf")
    __builtin_trap();
  if (Failed(app.AdvanceFrame()) || Failed(app.DrawFrame())) __builtin_trap();
  p.log->Clear();  // the device records every call; only this input's are of interest
  return 0;
}

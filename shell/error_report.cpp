// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/error_report.h"

#include <cstdio>
#include <cstring>

#include "shell/app_shell.h"
#include "shell/platform/data_folder.h"

namespace {

// Turns status codes into the texts the user sees and shows them. ReportText joins a status
// message and the ending of its kind in a fixed buffer; ReportError puts the result in a message
// box and hands the status back, so a caller can report and return in one step. A fatal report
// also asks the main window to close.
constexpr const char* kFatalEnding = "\n\nHangarhue will now end.";
constexpr const char* kReferenceEnding =
    "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\n"
    "Direct3D feature set, but runs very slowly.";

// Appends as much of `text` as fits, always leaving the terminator.
void Append(char (&buffer)[kReportBufferSize], const char* text) {
  // strncat writes its terminator beyond the count it is given, hence the 1 taken off: with 500
  // characters used, at most 11 more go in.
  const size_t used = std::strlen(buffer);
  std::strncat(buffer, text, kReportBufferSize - 1 - used);
}

}  // namespace

const char* StatusMessage(Status s) {
  switch (s) {
    case status::kNoDirect3D:
      return "Could not initialize Direct3D. You may\nwant to check that DirectX is correctly\n"
             "installed on your system. This program\nrequires DirectX 8.0 or higher.\n \n ";
    case status::kNoCompatibleDevices:
      return "Could not find any compatible Direct3D\ndevices.";
    case status::kNoWindowableDevices:
      return "This program cannot run in a desktop      \nwindow with the current display "
             "settings. \nPlease change your desktop settings to    \na 16- or 32-bit display "
             "mode and re-start \nthis program.";
    case status::kNoHardwareDevice:
      return "\t DIRECT3D INITIALIZATION FAILED.  \n\nNo hardware-accelerated Direct3D Graphics "
             "Adapters were found.  \nThis program requires a DirectX 8.0+ compatible Graphics "
             "Adapter \nwith 3D hardware acceleration. Without it, PELK will not run.\n";
    case status::kMediaNotFound:
      return "Could not load required bitmap files.";
    case status::kResetFailed:
      return "Could not reset the Direct3D device.";
    case status::kOutOfMemory:
      return "Not enough memory.";
    case status::kOutOfVideoMemory:
      return "Not enough video memory.";
    // Any status without a text of its own ends up here, so the result is never null.
    default:
      return "This program has encountered an error.\n ";
  }
}

std::string ReportText(Status s, int kind) {
  // The zero fill matters: the first Append measures the buffer with strlen.
  char buffer[kReportBufferSize] = {};
  Append(buffer, StatusMessage(s));
  if (kind == report_kind::kFatal) Append(buffer, kFatalEnding);
  if (kind == report_kind::kReferenceWarning) Append(buffer, kReferenceEnding);
  return buffer;
}

std::string CAppShell::WithDataNote(const char* text, const std::string& file,
                                    const std::string& foundAt) {
  platform::WindowSystem* ws = windowSystem();
  // Without a window system the note is made with empty folder names.
  const std::string note = platform::DataFileNote(
      file, foundAt, ws ? ws->GetCurrentDirectory() : std::string(), ws ? ws->MediaFolder() : "");
  std::fprintf(stderr, "wingloft: %s\n", note.c_str());
  return std::string(text) + "\n\n" + note;
}

Status CAppShell::ReportError(Status s, int kind) {
  platform::WindowSystem* ws = windowSystem();
  // With no window system nothing is shown, and the caller still gets its status.
  if (!ws) return s;
  ws->MessageBox(platform::WindowHandle::None, ReportText(s, kind), windowTitle.c_str(),
                 platform::mb::kOk | platform::mb::kIconWarning);
  // Checked after the message box returns, since the window may never have been made or may be
  // gone by then.
  if (kind == report_kind::kFatal && window != platform::WindowHandle::None && ws->IsWindow(window))
    ws->SendMessage(window, platform::msg::kClose, 0, 0);
  return s;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A small program on the Qt window-system backend: the main window with the program's menu,
// accelerators and dialogs, a GL surface cleared each timer tick, and every message its
// window procedure receives logged on stdout. The end-to-end tests drive it with xdotool.
//
//   qt_backend_demo [--idle] [--egl-first]
//     --idle       no timer and no drawing (the loop only waits)
//     --cursor-art a cursor 188 picture (32x32, hot spot 7,11) for the image-cursor path;
//                  keys A, W, G pick the arrow, wait or image cursor, H hides/shows it
//     --no-cursor-art  no cursor 188 at all, for the missing-cursor path
//     --egl-first  make a surfaceless EGL context current before every use of the window's
//                  surface, as the graphics layer does with its own contexts
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/program_resources.h"
#include "common/ids.h"
#include "shell/platform/qt/qt_window_system.h"

using namespace platform;

namespace {

constexpr const char* kTitle = "Wingloft Backend Demo";
// Passed both to AdjustWindowRect and to CreateWindow in main, so the frame that is measured is
// the frame the window gets. A style changed in only one of the two calls would make the computed
// size wrong.
constexpr uint32_t kStyle = style::kPopup | style::kVisible | style::kCaption | style::kSysMenu |
                            style::kThickFrame | style::kMinimizeBox;

// GL through the surface's loader only, so no GL header is needed here.
constexpr unsigned kColorBufferBit = 0x4000;
constexpr unsigned kVersion = 0x1F02;
constexpr unsigned kRenderer = 0x1F01;
using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
using ViewportFn = void (*)(int, int, int, int);
using GetStringFn = const unsigned char* (*)(unsigned);

// The program's resources, with a stand-in picture for cursor 188 when asked for.
class DemoResources final : public ResourceModule {
 public:
  const MenuTemplate* FindMenu(int id) const override { return program.FindMenu(id); }
  const AcceleratorTable* FindAccelerators(int id) const override {
    return program.FindAccelerators(id);
  }
  const DialogTemplate* FindDialog(int id) const override { return program.FindDialog(id); }
  // withoutCursor is tested first, so it wins when both cursor switches are given. The drawn
  // picture is used only once its pixels are filled in; otherwise the program's own cursor 188, or
  // its absence, decides. The returned pointer aims into this object, which therefore has to
  // outlive its users.
  const CursorImage* FindCursor(int id) const override {
    if (withoutCursor && id == resource_id::kPaintCursor) return nullptr;
    return id == resource_id::kPaintCursor && !cursor.image.pixels.empty() ? &cursor
                                                                           : program.FindCursor(id);
  }
  const IconImage* FindIcon(int id) const override { return program.FindIcon(id); }
  std::span<const uint8_t> FindBitmap(int id) const override { return program.FindBitmap(id); }
  std::span<const uint8_t> FindData(std::string_view type, std::string_view name) const override {
    return program.FindData(type, name);
  }
  void MakeCursorArt() {
    // A black cross on a white ring, 32x32, its point at (7, 11).
    cursor.image.width = cursor.image.height = 32;
    cursor.image.pixels.assign(32 * 32, 0);
    for (int i = 0; i < 32; ++i) {
      // Pixels are stored row by row at y * 32 + x. This line fills row 11 and the next fills
      // column 7; they meet at index 11 * 32 + 7 = 359, which is the hot spot set below.
      cursor.image.pixels[11 * 32 + i] = 0xFF000000;
      cursor.image.pixels[i * 32 + 7] = 0xFF000000;
    }
    cursor.hotX = 7;
    cursor.hotY = 11;
  }
  ProgramResources program;
  CursorImage cursor;
  bool withoutCursor = false;
};

// Chosen by key presses but applied only when the next kSetCursor message arrives.
enum class CursorMode { Arrow, Wait, Image };

// The state shared by main, the window procedure and the drawing code. The procedure is a plain
// function with no argument for user data, so it reaches all of this through the one global
// instance.
struct Demo {
  // Points at a local of main and is not owned. It has to be set before the window is created,
  // because the procedure dereferences it for each message.
  QtWindowSystem* ws = nullptr;
  DemoResources resources;
  CursorMode cursorMode = CursorMode::Arrow;
  CursorHandle imageCursor = CursorHandle::None;
  bool cursorHidden = false;
  WindowHandle window = WindowHandle::None;
  bool idle = false;
  bool eglFirst = false;
  EGLDisplay eglDisplay = EGL_NO_DISPLAY;
  // Also serves as the flag that the surfaceless context has been created.
  EGLContext eglContext = EGL_NO_CONTEXT;
  int ticks = 0;
  // Counts completed draws, whether started by the timer or by a paint message, so it need not
  // equal ticks.
  int frames = 0;
  bool modelChecked = false;
  std::array<ColorRef, 16> customColors{};
  ColorRef color = 0x000000FF;
  // Stays null with --idle, which is what keeps Draw from doing anything there.
  NativeSurface* surface = nullptr;
  ClearColorFn clearColor = nullptr;
  ClearFn clear = nullptr;
  ViewportFn viewport = nullptr;
};

Demo demo;

// Returns null for a message that has no entry, and the procedure then leaves it out of its
// general log line. Cases there that print the name directly rely on an entry here, so a new one
// needs both.
const char* Name(uint32_t m) {
  switch (m) {
    case msg::kCreate:
      return "create";
    case msg::kDestroy:
      return "destroy";
    case msg::kSize:
      return "size";
    case msg::kActivate:
      return "activate";
    case msg::kSetFocus:
      return "setfocus";
    case msg::kKillFocus:
      return "killfocus";
    case msg::kPaint:
      return "paint";
    case msg::kClose:
      return "close";
    case msg::kSetCursor:
      return "setcursor";
    case msg::kGetMinMaxInfo:
      return "getminmaxinfo";
    case msg::kKeyDown:
      return "keydown";
    case msg::kKeyUp:
      return "keyup";
    case msg::kChar:
      return "char";
    case msg::kCommand:
      return "command";
    case msg::kTimer:
      return "timer";
    case msg::kMouseMove:
      return "mousemove";
    case msg::kLButtonDown:
      return "lbuttondown";
    case msg::kLButtonUp:
      return "lbuttonup";
    case msg::kRButtonDown:
      return "rbuttondown";
    case msg::kRButtonUp:
      return "rbuttonup";
    case msg::kMouseWheel:
      return "mousewheel";
    case msg::kEnterMenuLoop:
      return "entermenuloop";
    case msg::kExitMenuLoop:
      return "exitmenuloop";
    case msg::kEnterSizeMove:
      return "entersizemove";
    case msg::kExitSizeMove:
      return "exitsizemove";
  }
  return nullptr;
}

// A context of the other kind the graphics layer keeps: surfaceless, made current on this
// thread before the window's surface is used.
bool MakeSurfacelessCurrent() {
  // Created on first use and kept for later calls. After a failure the context is still
  // EGL_NO_CONTEXT, so the next call tries again from the start.
  if (demo.eglContext == EGL_NO_CONTEXT) {
    // An extension function has to be looked up at run time; null means this EGL does not offer
    // it.
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return false;
    demo.eglDisplay = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (demo.eglDisplay == EGL_NO_DISPLAY || !eglInitialize(demo.eglDisplay, nullptr, nullptr))
      return false;
    // Must come before eglCreateContext, which creates a context for the currently bound API;
    // EGL's default is OpenGL ES.
    eglBindAPI(EGL_OPENGL_API);
    // Name and value pairs ended by EGL_NONE: an OpenGL 3.3 core context.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    demo.eglContext =
        eglCreateContext(demo.eglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (demo.eglContext == EGL_NO_CONTEXT) return false;
  }
  // Both the draw and read surfaces are absent, so the context is current with no window behind
  // it.
  return eglMakeCurrent(demo.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, demo.eglContext);
}

void Draw() {
  if (!demo.surface || !demo.clear) return;
  // The order matters: the surfaceless context goes first, then the window's surface has to take
  // over as current, or the GL calls below would not reach the window. If either step fails, the
  // frame is skipped and not counted.
  if (demo.eglFirst && !MakeSurfacelessCurrent()) return;
  if (!demo.surface->MakeCurrent()) return;
  // The size is read again for each frame, so a resize is followed without any work in the kSize
  // case.
  demo.viewport(0, 0, demo.surface->PixelWidth(), demo.surface->PixelHeight());
  // A steady dark blue, so screenshots can tell the client area from menus and dialogs.
  demo.clearColor(0.0f, 0.2f, 0.4f, 1.0f);
  demo.clear(kColorBufferBit);
  demo.surface->SwapBuffers();
  ++demo.frames;
}

// Needs demo.window to exist. If GL is unavailable, demo.clear stays null and Draw returns early,
// while the timer and its log lines carry on.
void SetUpSurface() {
  if (demo.eglFirst) std::printf("surfaceless egl current %d\n", MakeSurfacelessCurrent() ? 1 : 0);
  demo.surface = demo.ws->GetNativeSurface(demo.window);
  if (!demo.surface || !demo.surface->MakeCurrent()) {
    std::printf("gl unavailable\n");
    return;
  }
  // Looked up while the surface is current. This one stays local because it serves only the log
  // line below, whereas the other three are kept for Draw.
  auto getString = reinterpret_cast<GetStringFn>(demo.surface->GetProcAddress("glGetString"));
  demo.clearColor = reinterpret_cast<ClearColorFn>(demo.surface->GetProcAddress("glClearColor"));
  demo.clear = reinterpret_cast<ClearFn>(demo.surface->GetProcAddress("glClear"));
  demo.viewport = reinterpret_cast<ViewportFn>(demo.surface->GetProcAddress("glViewport"));
  if (getString)
    std::printf("gl version \"%s\" renderer \"%s\" pixels %dx%d\n",
                reinterpret_cast<const char*>(getString(kVersion)),
                reinterpret_cast<const char*>(getString(kRenderer)), demo.surface->PixelWidth(),
                demo.surface->PixelHeight());
}

FileDialogRequest AircraftFileRequest(bool save) {
  FileDialogRequest r;
  // The owner is whichever window has the focus when the request is built, not necessarily the
  // main window.
  r.owner = demo.ws->GetFocus();
  r.title = save ? "Save Aircraft File" : "Open Aircraft File";
  r.filters = {{"Aircraft Files (*.akf)", "*.akf"}, {"All Files (*.*)", "*.*"}};
  r.defaultExtension = "akf";
  // The two flags are opposites: opening demands an existing file, saving asks before replacing
  // one.
  r.mustExist = !save;
  r.confirmOverwrite = save;
  return r;
}

void ReportFile(const char* what, const FileDialogResult& r) {
  const char* outcome = r.outcome == FileDialogResult::Outcome::Chosen      ? "chosen"
                        : r.outcome == FileDialogResult::Outcome::Cancelled ? "cancelled"
                                                                            : "error";
  // The current directory is read after the dialog has returned, so the line shows any change the
  // dialog made to it.
  std::printf("file %s %s path=\"%s\" title=\"%s\" error=%x cwd=\"%s\"\n", what, outcome,
              r.path.c_str(), r.fileTitle.c_str(), r.errorCode,
              demo.ws->GetCurrentDirectory().c_str());
}

// Handles the ids arriving in kCommand, from the menu or an accelerator alike. An id without a
// case does nothing beyond the log line already printed.
void Command(WindowHandle window, int id) {
  WindowSystem& ws = *demo.ws;
  switch (id) {
    case command::kExit:
      // Goes through the kClose case, so the teardown and its order are kept in one place.
      ws.SendMessage(window, msg::kClose, 0, 0);
      break;
    case command::kAbout:
    case command::kDemoHelp:
    case command::kWorkshopHelp: {
      // The last branch needs no test, since only the three case labels above lead here.
      const int dialog = id == command::kAbout      ? resource_id::kAboutDialog
                         : id == command::kDemoHelp ? resource_id::kDemoHelpDialog
                                                    : resource_id::kWorkshopHelpDialog;
      const int result = ws.DialogBox(demo.resources, dialog, window);
      std::printf("dialog %d returned %d\n", dialog, result);
      break;
    }
    case command::kControlPanel: {  // a box with OK and Cancel, no caption given
      const int result = ws.MessageBox(window, "Proceed with the test?", nullptr,
                                       mb::kOkCancel | mb::kIconQuestion);
      std::printf("messagebox returned %d\n", result);
      break;
    }
    case command::kChooseColor: {
      // Copied first because ChooseColor is given a pointer to the live array and can write to it.
      const std::array<ColorRef, 16> before = demo.customColors;
      const bool confirmed = ws.ChooseColor(window, &demo.color, &demo.customColors);
      std::printf("color confirmed=%d color=%08x custom=", confirmed ? 1 : 0, demo.color);
      for (size_t i = 0; i < 16; ++i)
        std::printf("%08x%s", demo.customColors[i], i < 15 ? "," : "");
      int changed = 0;
      // Each comparison adds 0 or 1, so editing two slots prints changed=2.
      for (size_t i = 0; i < 16; ++i) changed += before[i] != demo.customColors[i];
      std::printf(" changed=%d\n", changed);
      break;
    }
    case command::kOpenAircraftFile:
      ReportFile("open", ws.GetOpenFileName(AircraftFileRequest(false)));
      break;
    case command::kSaveAircraftFile:
      ReportFile("save", ws.GetSaveFileName(AircraftFileRequest(true)));
      break;
    case command::kPlane1: {  // toggles the mark on Models > Cap 232
      demo.modelChecked = !demo.modelChecked;
      // The menu is set from modelChecked and not read back: the first choice marks the item and
      // prints 1, the second clears it and prints 0.
      ws.CheckMenuItem(ws.GetMenu(window), 40064, demo.modelChecked);
      std::printf("check 40064 %d\n", demo.modelChecked ? 1 : 0);
      break;
    }
    case command::kResetView: {  // a resize asked for by the program
      const Rect r = ws.GetWindowRect(window);
      // Keeps the top left corner and sets the outer size, frame and menu included. A window at
      // (100, 50) gets {100, 50, 900, 650}; the client size is therefore read back below.
      ws.SetWindowPos(window, Rect{r.left, r.top, r.left + 800, r.top + 600});
      const Rect c = ws.GetClientRect(window);
      std::printf("setwindowpos client %dx%d\n", c.Width(), c.Height());
      break;
    }
  }
}

// Cases that return here bypass DefWindowProc. Messages without a case fall through to the general
// log line at the end and then to the default handling.
intptr_t Procedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowSystem& ws = *demo.ws;
  const char* name = Name(message);
  switch (message) {
    case msg::kTimer:
      ++demo.ticks;
      // At 33 ms a tick this prints about once a second (30 * 33 = 990 ms). It runs before this
      // tick's Draw, so with no paints and no failed draws tick 30 reports frames=29.
      if (demo.ticks % 30 == 0) std::printf("timer ticks=%d frames=%d\n", demo.ticks, demo.frames);
      Draw();
      return 0;
    case msg::kMouseMove:
    case msg::kLButtonDown:
    case msg::kLButtonUp:
    case msg::kRButtonDown:
    case msg::kRButtonUp:
      // Each coordinate is a signed 16-bit half of lParam. During a captured drag the mouse can be
      // left of or above the client area: 0xFFFB must print as -5, not 65531.
      std::printf("proc %s x=%d y=%d buttons=%lu\n", name, static_cast<int16_t>(LowWord(lParam)),
                  static_cast<int16_t>(HighWord(lParam)), static_cast<unsigned long>(wParam));
      // A left drag holds the mouse, as the program's rotation drag does.
      if (message == msg::kLButtonDown) ws.SetCapture(window);
      if (message == msg::kLButtonUp) ws.ReleaseCapture();
      return 0;
    case msg::kMouseWheel:
      // The delta is signed as well: a high word of 0xFF88 is -120.
      std::printf("proc %s delta=%d\n", name, static_cast<int16_t>(HighWord(wParam)));
      return 0;
    case msg::kKeyDown:
    case msg::kKeyUp:
      // Bit 30 follows the Win32 layout, where it tells that the key was already down: an lParam
      // of 0x40000001 prints repeat=1.
      std::printf("proc %s key=%lu repeat=%d\n", name, static_cast<unsigned long>(wParam),
                  (lParam >> 30) & 1 ? 1 : 0);
      if (message == msg::kKeyDown) {
        // Letter key codes equal the upper-case character with or without Shift, so these tests
        // need no lower-case twin.
        if (wParam == 'A') demo.cursorMode = CursorMode::Arrow;
        if (wParam == 'W') demo.cursorMode = CursorMode::Wait;
        if (wParam == 'G') demo.cursorMode = CursorMode::Image;
        if (wParam == 'H') {
          // Flips on each key-down, so an auto-repeated H toggles again.
          demo.cursorHidden = !demo.cursorHidden;
          std::printf("showcursor %d\n", ws.ShowCursor(!demo.cursorHidden));
        }
      }
      return 0;
    case msg::kChar:
      std::printf("proc %s char=%lu\n", name, static_cast<unsigned long>(wParam));
      return 0;
    case msg::kSize:
      std::printf("proc %s kind=%lu w=%d h=%d\n", name, static_cast<unsigned long>(wParam),
                  LowWord(lParam), HighWord(lParam));
      return 0;
    case msg::kSetCursor: {
      // Where the cursor is by the time the request comes: the move's own point.
      const Point at = ws.ScreenToClient(window, ws.GetCursorPos());
      std::printf("proc %s window=%lu hit=%u message=%u x=%d y=%d\n", name,
                  static_cast<unsigned long>(wParam), LowWord(static_cast<uintptr_t>(lParam)),
                  HighWord(static_cast<uintptr_t>(lParam)), at.x, at.y);
      ws.SetCursor(demo.cursorMode == CursorMode::Wait    ? ws.LoadCursor(SystemCursor::Wait)
                   : demo.cursorMode == CursorMode::Image ? demo.imageCursor
                                                          : ws.LoadCursor(SystemCursor::Arrow));
      // Non-zero tells the sender that the cursor has been set; by Win32 convention that stops
      // further handling from replacing it.
      return 1;
    }
    case msg::kGetMinMaxInfo: {
      // lParam is the address of the sender's structure, and the answer is given by filling it in
      // place.
      auto* info = reinterpret_cast<MinMaxInfo*>(lParam);
      const Rect desktop = ws.GetDesktopRect();
      info->minTrackX = 100;
      info->minTrackY = 100;
      // Right and bottom are used as width and height, which holds for a desktop starting at (0,
      // 0). A 1920x1080 desktop gives limits of 1920x1054.
      info->maxTrackX = info->maxSizeX = desktop.right;
      info->maxTrackY = info->maxSizeY = desktop.bottom - 26;
      std::printf("proc %s\n", name);
      return 0;
    }
    case msg::kCommand:
      // Logged before Command runs, so the line appears ahead of whatever a dialog prints when it
      // returns. By Win32 convention the high word is 1 for an accelerator and 0 for a menu
      // choice.
      std::printf("proc %s id=%u accelerator=%u\n", name, LowWord(wParam), HighWord(wParam));
      Command(window, LowWord(wParam));
      return 0;
    case msg::kClose:
      std::printf("proc %s\n", name);
      // The timer and the menu are both reached through the window handle, so they are released
      // before DestroyWindow makes it invalid.
      ws.KillTimer(window, 0);
      ws.DestroyMenu(ws.GetMenu(window));
      ws.DestroyWindow(window);
      // Ends the loop in main; the 0 comes back as the wParam of the quit message and becomes the
      // exit code.
      ws.PostQuitMessage(0);
      return 0;
    case msg::kExitSizeMove: {
      const Rect c = ws.GetClientRect(window);
      std::printf("proc %s client=%dx%d\n", name, c.Width(), c.Height());
      return 0;
    }
  }
  if (name)
    std::printf("proc %s %lu %ld\n", name, static_cast<unsigned long>(wParam),
                static_cast<long>(lParam));
  // With --idle a paint ends here and never reaches DefWindowProc; otherwise it draws and then
  // still gets the default handling.
  if (message == msg::kPaint && demo.idle) return 0;
  if (message == msg::kPaint) Draw();
  return ws.DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering sends each line out as soon as it is complete. A pipe would otherwise be fully
  // buffered, and a test waiting for a line would not see it in time.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Switches may come in any order and unknown ones are ignored. They are read before any resource
  // is loaded, as the cursor switches change what FindCursor returns.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--idle") == 0) demo.idle = true;
    if (std::strcmp(argv[i], "--egl-first") == 0) demo.eglFirst = true;
    if (std::strcmp(argv[i], "--cursor-art") == 0) demo.resources.MakeCursorArt();
    if (std::strcmp(argv[i], "--no-cursor-art") == 0) demo.resources.withoutCursor = true;
  }
  // Asked before the window system is constructed. Exit code 2 keeps a missing display apart from
  // a failed window creation, which returns 1.
  if (!QtWindowSystem::DisplayAvailable()) {
    std::printf("no display\n");
    return 2;
  }
  QtWindowSystem ws(argc, argv);
  demo.ws = &ws;
  // Gives the sixteen slots distinct known values. Slot 0 is 0x101010 and slot 14 is 0xF0F0F0;
  // slot 15 multiplies out to 0x01010100, and the mask cuts it to 0x010100.
  for (size_t i = 0; i < 16; ++i)
    demo.customColors[i] = static_cast<ColorRef>(0x00101010u * (i + 1) & 0x00FFFFFF);

  WindowSystem::WindowClass cls;
  // CreateWindow below finds the class by this same text, so the two have to match.
  cls.name = "D3D Window";
  cls.procedure = Procedure;
  cls.iconId = resource_id::kIcon;
  cls.cursor = ws.LoadCursor(SystemCursor::Arrow);
  ws.RegisterWindowClass(cls, &demo.resources);

  demo.imageCursor = ws.LoadCursor(demo.resources, resource_id::kPaintCursor);
  // A missing cursor is only reported; the handle stays None and the run continues.
  if (demo.imageCursor == CursorHandle::None)
    std::printf("cursor %d missing error %u\n", resource_id::kPaintCursor, ws.GetLastError());

  const Rect desktop = ws.GetDesktopRect();
  const Rect client{0, 0, 1150, 738};
  // The last argument says the window has a menu, so room for it is added to the client size.
  const Rect r = ws.AdjustWindowRect(client, kStyle, true);
  const int x = desktop.Width() / 2 - 585;
  // A 1920x1080 desktop gives x = 960 - 585 = 375 and y = 540 - 404 = 136. One 768 high takes the
  // second branch, and y = 384 - 384 = 0 puts the window at the top edge.
  const int y = desktop.Height() > 788 ? desktop.Height() / 2 - 404 : desktop.Height() / 2 - 384;
  const MenuHandle menu = ws.LoadMenu(demo.resources, resource_id::kMainMenu);
  demo.window =
      ws.CreateWindow("D3D Window", kTitle, kStyle, x, y, r.Width(), r.Height() - 26, menu);
  if (demo.window == WindowHandle::None) {
    std::printf("window creation failed\n");
    return 1;
  }
  const Rect wr = ws.GetWindowRect(demo.window);
  const Rect cr = ws.GetClientRect(demo.window);
  std::printf("window %d %d %d %d client %dx%d desktop %dx%d\n", wr.left, wr.top, wr.right,
              wr.bottom, cr.Width(), cr.Height(), desktop.Width(), desktop.Height());
  // With --idle there is neither surface nor timer, so the loop wakes only for outside events.
  if (!demo.idle) {
    SetUpSurface();
    // Timer 0 is the id that the kClose case kills.
    ws.SetTimer(demo.window, 0, 33);
  }

  const AcceleratorTable* accelerators =
      ws.LoadAccelerators(demo.resources, resource_id::kAccelerators);
  Message m;
  while (ws.GetMessage(&m)) {
    // Accelerators get the first look. A key they take is not dispatched, so it appears in the log
    // as a command and not as keydown or char.
    if (ws.TranslateAccelerator(demo.window, accelerators, m)) continue;
    // Turns key-downs into kChar messages, so it has to see the message before it is dispatched.
    ws.TranslateMessage(m);
    ws.DispatchMessage(m);
  }
  // GetMessage returned false for the quit message, which is still in m and carries the code given
  // to PostQuitMessage.
  std::printf("quit %d\n", static_cast<int>(m.wParam));
  return static_cast<int>(m.wParam);
}

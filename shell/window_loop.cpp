// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, the message loop and the once-per-frame sequence.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "shell/app_shell.h"
#include "shell/error_report.h"
#include "shell/shell_resource_ids.h"
#include "shell/trace.h"
#include "shell/window_placement.h"

// The environment is read once, on the first call, and the answer is kept in the static; changing
// the variable later in the run has no effect. An unset variable, an empty one and exactly "0"
// mean off, while a value such as "00" means on.
bool Tracing() {
  static const bool on = [] {
    const char* v = std::getenv("WINGLOFT_TRACE");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return on;
}

namespace {

constexpr const char* kWindowClassName = "D3D Window";
constexpr uintptr_t kJoystickTimer = 0;
constexpr uint32_t kJoystickPeriodMs = 33;
// Wakes the loop when the next frame is due while something moves.
constexpr uintptr_t kFrameTimer = 1;
// A frame that took longer than this much motion drops the rest instead of catching up.
constexpr int kMaxMotionStepsPerFrame = 15;
constexpr double kNoFrame = std::numeric_limits<double>::infinity();

// Messages that change nothing drawn: timers (the joystick's ticks move only a flying plane,
// which draws anyway), wake-ups and the window system's own questions.
bool ChangesWhatIsDrawn(uint32_t message) {
  namespace msg = platform::msg;
  switch (message) {
    case msg::kNull:
    case msg::kTimer:
    case msg::kSetCursor:
    case msg::kGetMinMaxInfo:
    case msg::kPowerBroadcast:
      return false;
    default:
      return true;
  }
}

bool IsInput(uint32_t message) {
  namespace msg = platform::msg;
  switch (message) {
    case msg::kKeyDown:
    case msg::kKeyUp:
    case msg::kLButtonDown:
    case msg::kLButtonUp:
    case msg::kRButtonDown:
    case msg::kRButtonUp:
    case msg::kMouseWheel:
    case msg::kCommand:
      return true;
    default:
      return false;
  }
}

uint32_t CeilMs(double seconds) {
  return static_cast<uint32_t>(std::max(1.0, std::ceil(seconds * 1000)));
}

// The thick frame lets the user resize the window, which leads to the device reset under
// kExitSizeMove in HandleMessage.
constexpr uint32_t kMainWindowStyle = platform::style::kPopup | platform::style::kVisible |
                                      platform::style::kCaption | platform::style::kSysMenu |
                                      platform::style::kThickFrame | platform::style::kMinimizeBox;

// The names start with a space because UpdateFrameRate appends them directly to its label; an
// unlisted format gives "" and so adds nothing.
const char* DepthFormatName(gfx::Format f) {
  switch (f) {
    case gfx::kFormatD16:
      return " (D16)";
    case gfx::kFormatD15S1:
      return " (D15S1)";
    case gfx::kFormatD24X8:
      return " (D24X8)";
    case gfx::kFormatD24S8:
      return " (D24S8)";
    case gfx::kFormatD24X4S4:
      return " (D24X4S4)";
    case gfx::kFormatD32:
      return " (D32)";
    default:
      return "";
  }
}

// Without waiting: opening a pipe that has no writer would block. A folder is no file to read,
// as on the system the program came from, so the lookup goes on past one of the same name.
bool CanOpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool file = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  ::close(fd);
  return file;
}

// The format goes straight to fprintf, so the arguments must match it. They are evaluated by the
// caller even when tracing is off.
template <class... Args>
void Trace(const char* format, Args... args) {
  if (!Tracing()) return;
  std::fprintf(stderr, "shell: ");
  std::fprintf(stderr, format, args...);
  std::fputc('\n', stderr);
}

}  // namespace

Status CAppShell::Create(const ModuleInstance& moduleInstance) {
  instance = moduleInstance;
  platform::WindowSystem* ws = instance.windowSystem;

  graphics = instance.createGraphics ? instance.createGraphics() : nullptr;
  if (!graphics) return ReportError(status::kNoDirect3D, report_kind::kFatal);

  if (Status hr = EnumerateDevices(); Failed(hr)) {
    graphics.reset();
    return ReportError(hr, report_kind::kFatal);
  }

  if (window == platform::WindowHandle::None) {
    platform::WindowSystem::WindowClass cls;
    cls.name = kWindowClassName;
    cls.procedure = [this](platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
      // While frames are held the loop sleeps in GetMessage. A sent message that lets them run
      // again (a restore, the focus coming back) queues nothing, so wake the loop here.
      const bool wasRunning = appActive && frameReady;
      const bool wasDirty = dirty_;
      // For the end-to-end tests: input has reached the program (the frame it asks for and
      // the idle report after it follow).
      if (Tracing() && IsInput(m)) Trace("input 0x%04X", m);
      const intptr_t result = HandleMessage(w, m, wp, lp);
      // After the handling: a frame it drew itself (a rebuild's) may predate its change.
      if (ChangesWhatIsDrawn(m)) dirty_ = true;
      // A sent message (a resize ending, an expose) queues nothing for a loop asleep in
      // GetMessage: wake it for the frame.
      if (dirty_ && !wasDirty && windowSystem()->IsWindow(window))
        windowSystem()->PostMessage(window, platform::msg::kNull, 0, 0);
      // Motion that starts here is timed from here, not from the frame that first shows it.
      if (motionIdle_ && Moving()) {
        frameClock_.SkipMotionSteps();
        motionIdle_ = false;
      }
      if (!wasRunning && appActive && frameReady && windowSystem()->IsWindow(window))
        windowSystem()->PostMessage(window, platform::msg::kNull, 0, 0);
      return result;
    };
    cls.iconId = shell_id::kIcon;
    cls.cursor = ws->LoadCursor(platform::SystemCursor::Arrow);
    cls.background = 0x00FFFFFF;
    ws->RegisterWindowClass(cls, instance.resources);

    windowStyle = kMainWindowStyle;
    desktopRect = ws->GetDesktopRect();
    const WindowPlacement place = PlaceMainWindow(
        desktopRect, [&](platform::Rect r) { return ws->AdjustWindowRect(r, windowStyle, true); });
    const platform::MenuHandle menu = instance.resources
                                          ? ws->LoadMenu(*instance.resources, shell_id::kMainMenu)
                                          : platform::MenuHandle::None;
    window = ws->CreateWindow(kWindowClassName, windowTitle, windowStyle, place.x, place.y,
                              place.width, place.height, menu);
    if (window == platform::WindowHandle::None) {
      graphics.reset();
      return ReportError(status::kFail, report_kind::kFatal);
    }
  }

  if (focusWindow == platform::WindowHandle::None) focusWindow = window;
  windowStyle = ws->GetWindowStyle(window);
  windowRect = ws->GetWindowRect(window);
  clientRect = ws->GetClientRect(window);

  if (Status hr = Startup(); Failed(hr)) {
    graphics.reset();
    return ReportError(hr, report_kind::kFatal);
  }
  if (Status hr = OpenDevice(); Failed(hr)) {
    graphics.reset();
    return ReportError(hr, report_kind::kFatal);
  }

  FrameClock(ClockQuery::Start);
  frameReady = 1;

  joystickPending_ = instance.startJoystick && !instance.joystick;
  if (!joystickPending_) StartJoystick();
  Trace("created, device \"%s\" back buffer %ux%u", deviceLabel.data(), backBufferDesc.width,
        backBufferDesc.height);
  return status::kOk;
}

void CAppShell::StartJoystick() {
  if (joystickPending_) {
    joystickPending_ = false;
    instance.joystick = instance.startJoystick();
  }
  if (Failed(InitJoystick(window)))
    joystickEnabled = 0;
  else if (joystickEnabled)
    windowSystem()->SetTimer(window, kJoystickTimer, kJoystickPeriodMs);
}

int CAppShell::Run() {
  platform::WindowSystem* ws = windowSystem();
  const platform::AcceleratorTable* accelerators =
      instance.resources ? ws->LoadAccelerators(*instance.resources, shell_id::kAccelerators)
                         : nullptr;

  platform::Message m;
  ws->PeekMessage(&m, false);
  while (true) {
    // Every queued message first; then a frame when one is due. Otherwise sleep until a
    // message comes, or until the next frame is due while something moves.
    bool got = ws->PeekMessage(&m, true);
    if (!got) {
      const double wait = appActive && frameReady ? SecondsToNextFrame() : kNoFrame;
      if (wait <= 0) {
        if (Failed(RenderOneFrame())) ws->SendMessage(window, platform::msg::kClose, 0, 0);
        continue;
      }
      if (wait == kNoFrame) {
        if (frameTimerArmed_) ws->KillTimer(window, kFrameTimer);
        frameTimerArmed_ = false;
        motionIdle_ = true;  // frames stop, and with them motion
        TraceIdle();
      } else {
        frameTimerArmed_ = ws->SetTimer(window, kFrameTimer, CeilMs(wait));
      }
      if (!ws->GetMessage(&m)) break;
    }
    if (m.message == platform::msg::kQuit) break;
    // The frame timer only wakes the loop.
    if (m.message == platform::msg::kTimer && m.wParam == kFrameTimer) continue;
    if (!ws->TranslateAccelerator(window, accelerators, m)) {
      ws->TranslateMessage(m);
      ws->DispatchMessage(m);
    }
  }
  if (frameTimerArmed_ && ws->IsWindow(window)) ws->KillTimer(window, kFrameTimer);
  frameTimerArmed_ = false;
  return startFailed ? 1 : static_cast<int>(m.wParam);
}

double CAppShell::SecondsToNextFrame() {
  const double now = FrameClock(ClockQuery::Absolute);
  if (dirty_ || Moving()) return std::max(0.0, nextFrameAt_ - now);
  if (RefreshedEverySecond()) return std::max(0.0, nextFrameAt_ - kFramePeriodSeconds + 1.0 - now);
  return kNoFrame;
}

// For the end-to-end tests: everything asked for is on the screen, and nothing more comes
// until something changes.
void CAppShell::TraceIdle() {
  if (!idleTraced_) Trace("idle after frame %d", framesPresented_);
  idleTraced_ = true;
}

bool CAppShell::WaitForFrame(bool frameWanted) {
  platform::WindowSystem* ws = windowSystem();
  if (!frameWanted) {
    TraceIdle();
    ws->WaitMessage(platform::WindowSystem::kWaitForever);
    return false;
  }
  const double wait = std::max(0.0, nextFrameAt_ - FrameClock(ClockQuery::Absolute));
  if (wait <= 0) return true;
  return !ws->WaitMessage(CeilMs(wait));
}

Status CAppShell::RenderOneFrame() {
  if (!device) return status::kFail;
  drawing_ = true;
  const Status hr = RenderOneFrameNow();
  drawing_ = false;
  return hr;
}

Status CAppShell::RenderOneFrameNow() {
  const Status level = device->TestCooperativeLevel();
  if (Failed(level)) {
    if (level == status::kDeviceLost) return status::kOk;
    if (level == status::kDeviceNotReset) {
      if (windowed) {
        AdapterRecord& adapter = adapters[currentAdapter];
        graphics->GetAdapterDisplayMode(adapter.adapterOrdinal, &adapter.desktopMode);
        presentParams.backBufferFormat = adapter.desktopMode.format;
      }
      return ResetDevice();
    }
    return level;
  }

  // The next frame one period after this one was due, so rounding the waits to milliseconds
  // does not slow the rate; a frame late by a whole period starts the count again.
  const double now = FrameClock(ClockQuery::Absolute);
  nextFrameAt_ += kFramePeriodSeconds;
  if (nextFrameAt_ <= now) nextFrameAt_ = now + kFramePeriodSeconds;
  const double running = FrameClock(ClockQuery::Running);
  const double elapsed = FrameClock(ClockQuery::Elapsed);
  if (elapsed == 0) return status::kOk;
  appTime = static_cast<float>(running);
  frameDelta = static_cast<float>(elapsed);
  dirty_ = false;

  // The time the program stood still (nothing moving, no frames) is no motion time.
  if (motionIdle_) frameClock_.SkipMotionSteps();
  for (int steps = frameClock_.TakeMotionSteps(kMaxMotionStepsPerFrame); steps > 0; --steps) {
    if (Status hr = StepMotion(); Failed(hr)) return hr;
    // For the benchmarks: motion steps taken, once a second's worth.
    if (++motionSteps_ % kMotionStepsPerSecond == 0) Trace("motion steps %lld", motionSteps_);
  }
  if (Status hr = AdvanceFrame(); Failed(hr)) return hr;
  if (Status hr = DrawFrame(); Failed(hr)) return hr;
  UpdateFrameRate();
  // The corner is read before presenting (the swap may take the frame with it) and traced
  // after it, so the lines mean the frame is on screen; the time to the first line is the
  // start-up benchmark's.
  const bool traceCorner = Tracing() && (framesPresented_ == 0 || traceNextFrame_);
  std::optional<uint32_t> corner;
  if (traceCorner) corner = ReadCorner();
  device->Present();
  if (framesPresented_ == 0) Trace("first frame presented");
  if (traceCorner) TraceFirstFrame(corner);
  if (joystickPending_) StartJoystick();
  if (++framesPresented_ % 30 == 0) Trace("frames %d", framesPresented_);
  idleTraced_ = false;
  motionIdle_ = !Moving();
  if (introPending) {
    PlayIntro();
    dirty_ = true;  // the intro ends by changing what is shown
  }
  return status::kOk;
}

// What the first frame (and the first after a reset) holds near its top-left corner, so an
// end-to-end test can find the device's frame on the screen. (The welcome screen's pictures,
// which appear 1.5 s later, can reach the bottom corners of a small window, never this one.)
void CAppShell::TraceFirstFrame(std::optional<uint32_t> corner) {
  const bool afterReset = traceNextFrame_;
  traceNextFrame_ = false;
  if (!corner) return;
  Trace("%s corner 0x%08X", afterReset ? "frame after reset" : "first frame", *corner);
}

std::optional<uint32_t> CAppShell::ReadCorner() {
  std::vector<uint32_t> pixels;
  uint32_t w = 0, h = 0;
  if (Failed(device->ReadBackBuffer(&pixels, &w, &h)) || w < 3 || h < 3) return std::nullopt;
  return pixels[size_t(2) * w + 2];
}

// Averages over a stretch of more than one second instead of judging single frames: 61 frames in
// 1.02 s give 59.80. Until that much time has passed the old label stays.
void CAppShell::UpdateFrameRate() {
  const double now = FrameClock(ClockQuery::Absolute);
  ++framesSinceMeasurement_;
  if (now - lastMeasurement_ <= 1.0) return;
  framesPerSecond = static_cast<float>(framesSinceMeasurement_ / (now - lastMeasurement_));
  framesSinceMeasurement_ = 0;
  lastMeasurement_ = now;

  AdapterRecord& adapter = adapters[currentAdapter];
  // The desktop mode is fetched again with each new figure, so the bit count in the label follows
  // a change of display settings.
  if (graphics) graphics->GetAdapterDisplayMode(adapter.adapterOrdinal, &adapter.desktopMode);
  const int bits = adapter.desktopMode.format == gfx::kFormatX8R8G8B8 ? 32 : 16;
  std::snprintf(frameRateLabel.data(), frameRateLabel.size(), "%.02f fps (%dx%dx%d)",
                framesPerSecond, static_cast<int>(backBufferDesc.width),
                static_cast<int>(backBufferDesc.height), bits);
  if (depthBufferWanted) {
    const DeviceRecord& dev = adapter.devices[adapter.currentDevice];
    const char* depth = DepthFormatName(dev.modes[dev.currentMode].depthStencilFormat);
    // The bound is the room left after the text and its terminator, so a long label is cut short
    // instead of running past the array.
    std::strncat(frameRateLabel.data(), depth,
                 frameRateLabel.size() - 1 - std::strlen(frameRateLabel.data()));
  }
}

Status CAppShell::RenderFramesFor(double seconds) {
  const double start = appTime;
  // Wall-clock bound: frames that never advance appTime (stopped clock, lost device) must not
  // keep the caller waiting, nor may a clock that does not move at all.
  const double giveUpAt = FrameClock(ClockQuery::Absolute) + seconds + 1.0;
  int framesWithoutTime = 0;
  while (appTime - start < seconds) {
    if (!device || FrameClockStopped()) return status::kOk;
    // Paced like the loop, but sleeping: the messages wait until the caller is done.
    const double wait = nextFrameAt_ - FrameClock(ClockQuery::Absolute);
    if (wait > 0) windowSystem()->Sleep(CeilMs(wait));
    const float before = appTime;
    if (Status hr = RenderOneFrame(); Failed(hr)) return hr;
    const double now = FrameClock(ClockQuery::Absolute);
    if (now > giveUpAt) return status::kOk;
    framesWithoutTime = appTime == before ? framesWithoutTime + 1 : 0;
    if (framesWithoutTime > 100000) return status::kOk;
  }
  return status::kOk;
}

// A device that keeps its frame presents it again. One whose frame went with the swap draws
// it again, from the state it showed (the clock does not move), but never inside a frame nor
// while the program is not active (a plane being rebuilt cannot be drawn): the window then
// keeps what it has until the next frame is presented.
void CAppShell::ShowLastFrameAgain() {
  if (device->KeepsFrame()) {
    device->Present();
    return;
  }
  if (drawing_ || !appActive || Failed(device->TestCooperativeLevel())) return;
  drawing_ = true;  // a box opened by the drawing repaints without drawing again
  if (Succeeded(DrawFrame())) device->Present();
  drawing_ = false;
}

Status CAppShell::ResetDevice() {
  if (Status hr = ReleaseVolatileResources(); Failed(hr)) return hr;
  if (Status hr = device->Reset(&presentParams); Failed(hr)) return hr;
  device->GetBackBufferDesc(0, &backBufferDesc);
  Trace("device reset to %ux%u", backBufferDesc.width, backBufferDesc.height);
  traceNextFrame_ = Tracing();
  dirty_ = true;
  if (Status hr = RestoreViewObjects(); Failed(hr)) return hr;
  return status::kOk;
}

Status CAppShell::CloseDevice() {
  // Both flags go down first, so Run draws no further frame while the device is taken apart.
  // Resources are released before the device that made them, and the device before graphics.
  appActive = 0;
  frameReady = 0;
  if (device) {
    ReleaseVolatileResources();
    ReleaseDeviceResources();
    device.reset();
    graphics.reset();
  }
  return Shutdown();
}

void CAppShell::Pause(bool pause) {
  pauseCount_ += pause ? 1 : -1;
  frameReady = pauseCount_ == 0 ? 1 : 0;
  if (pause && pauseCount_ == 1) FrameClock(ClockQuery::Stop);
  if (pauseCount_ == 0) {
    FrameClock(ClockQuery::Start);
    dirty_ = true;  // a box or menu may have covered the window
  }
}

// Tries the name as given, then the media folder with the name joined directly to it, no separator
// being added here. When neither opens, dest holds the plain name again and the result is kFail.
Status CAppShell::FindMediaFile(std::string* dest, const char* name) {
  if (!dest || !name) return status::kInvalidArgument;
  *dest = name;
  if (CanOpenForReading(*dest)) return status::kOk;
  if (platform::WindowSystem* ws = windowSystem()) {
    *dest = ws->MediaFolder() + name;
    if (!ws->MediaFolder().empty() && CanOpenForReading(*dest)) return status::kOk;
  }
  *dest = name;
  return status::kFail;
}

intptr_t CAppShell::HandleMessage(platform::WindowHandle w, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam) {
  namespace msg = platform::msg;
  platform::WindowSystem* ws = windowSystem();
  switch (message) {
    case msg::kSize:
      appActive =
          (wParam == platform::size_kind::kMinimized || wParam == platform::size_kind::kMaxHide)
              ? 0
              : 1;
      break;
    case msg::kActivate:
      if (joystickEnabled && platform::LowWord(wParam) != platform::activation::kInactive)
        ReacquireJoystick();
      break;
    case msg::kSetFocus:
      frameReady = 1;
      break;
    case msg::kKillFocus:
      frameReady = 0;
      break;
    case msg::kPaint:
      // The last frame stays visible: while paused, and when a box opens between frames
      // (its modal loop runs no frames) over what a closed menu left on screen.
      // Before the first frame there is nothing to show again: the window keeps its class
      // background until then.
      if (device && windowed && framesPresented_ > 0 && (!frameReady || !drawing_))
        ShowLastFrameAgain();
      break;
    case msg::kClose: {
      ws->KillTimer(window, kJoystickTimer);
      ReleaseJoystick();
      CloseDevice();
      const platform::MenuHandle menu = ws->GetMenu(w);
      if (menu != platform::MenuHandle::None) ws->DestroyMenu(menu);
      ws->DestroyWindow(w);
      ws->PostQuitMessage(0);
      return 0;
    }
    case msg::kGetMinMaxInfo: {
      auto* info = reinterpret_cast<platform::MinMaxInfo*>(lParam);
      if (info) {
        info->maxTrackX = info->maxSizeX = desktopRect.right;
        info->maxTrackY = info->maxSizeY = desktopRect.bottom - 26;
        const platform::Rect least =
            ws->AdjustWindowRect(platform::Rect{0, 0, minClientWidth, minClientHeight}, windowStyle,
                                 ws->GetMenu(w) != platform::MenuHandle::None);
        info->minTrackX = std::max(100, std::min(least.Width(), info->maxTrackX));
        info->minTrackY = std::max(100, std::min(least.Height(), info->maxTrackY));
        Trace("minimum client %dx%d, window %dx%d", minClientWidth, minClientHeight,
              info->minTrackX, info->minTrackY);
      }
      break;
    }
    case msg::kCommand:
      switch (platform::LowWord(wParam)) {
        case shell_id::kCommandExit:
          ws->SendMessage(w, msg::kClose, 0, 0);
          return 0;
        case shell_id::kCommandAbout:
          if (appActive && frameReady) {
            Pause(true);
            if (instance.resources) ws->DialogBox(*instance.resources, shell_id::kAboutDialog, w);
            Pause(false);
          }
          return 0;
      }
      break;
    case msg::kTimer:
      if (wParam == kJoystickTimer && joystickEnabled && flightSimOn) {
        double x = joystickX, y = joystickY, throttle = joystickThrottle;
        if (Failed(PollJoystick(&x, &y, &throttle))) {
          ws->KillTimer(window, kJoystickTimer);
          ReleaseJoystick();
          ws->MessageBox(platform::WindowHandle::None,
                         "Error Reading Input State. The joystick is disabled.", "Hangarhue",
                         platform::mb::kOk | platform::mb::kIconError);
          joystickEnabled = 0;
        } else {
          joystickX = x;
          joystickY = y;
          joystickThrottle = throttle;
          ApplyJoystick();
        }
      }
      break;
    case msg::kEnterMenuLoop:
      Pause(true);
      break;
    case msg::kExitMenuLoop:
      Pause(false);
      break;
    case msg::kPowerBroadcast:
      if (wParam == platform::power::kQuerySuspend || wParam == platform::power::kResumeSuspend)
        return 1;
      break;
    case msg::kEnterSizeMove:
      FrameClock(ClockQuery::Stop);
      break;
    case msg::kExitSizeMove:
      FrameClock(ClockQuery::Start);
      if (appActive && windowed) {
        const platform::Rect oldClient = clientRect;
        windowRect = ws->GetWindowRect(window);
        clientRect = ws->GetClientRect(window);
        if (oldClient.Width() != clientRect.Width() || oldClient.Height() != clientRect.Height()) {
          presentParams.backBufferWidth = static_cast<uint32_t>(clientRect.Width());
          presentParams.backBufferHeight = static_cast<uint32_t>(clientRect.Height());
          frameReady = 0;
          if (Failed(ResetDevice())) {
            ReportError(status::kResetFailed, report_kind::kFatal);
            return 0;
          }
          frameReady = 1;
        }
      }
      break;
  }
  return ws->DefWindowProc(w, message, wParam, lParam);
}

// --- Joystick --------------------------------------------------------------------------------

namespace {
// Re-acquiring a lost device: a few quick looks per tick, never a wait.
constexpr int kAcquireAttempts = 3;
}  // namespace

Status CAppShell::InitJoystick(platform::WindowHandle) {
  ReleaseJoystick();
  input::JoystickSystem* joystick = instance.joystick;
  if (!joystick) return status::kFail;
  const Status hr = joystick->Open();
  Trace("joystick %s", Succeeded(hr) ? "opened" : "not found");
  return hr;
}

void CAppShell::ReleaseJoystick() {
  if (instance.joystick) instance.joystick->Close();
}

Status CAppShell::PollJoystick(double* x, double* y, double* throttle) {
  input::JoystickSystem* joystick = instance.joystick;
  if (!joystick || !joystick->IsOpen()) return status::kOk;
  if (Failed(joystick->Poll())) {
    // Lost: try to get it back; this tick keeps the previous values either way.
    for (int i = 0; i < kAcquireAttempts && joystick->Acquire() == input::kInputLost; ++i) {
    }
    return status::kOk;
  }
  input::JoystickState state;
  if (Status hr = joystick->GetState(&state); Failed(hr)) return hr;
  *x = input::JoystickAxisValue(state.x);
  *y = input::JoystickAxisValue(state.y);
  if (throttle) *throttle = state.hasThrottle ? input::ThrottleValue(state.throttle) : -1;
  return status::kOk;
}

Status CAppShell::ReacquireJoystick() {
  input::JoystickSystem* joystick = instance.joystick;
  if (!joystick || !joystick->IsOpen()) return status::kOk;
  return joystick->Acquire();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// CAppShell: the base of the application object. It owns the window, the device, the message
// loop and the frame clock, and calls the application through the virtual hooks below.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "shell/device_records.h"
#include "shell/frame_clock.h"
#include "shell/graphics/graphics.h"
#include "shell/module_instance.h"
#include "shell/platform/window_system.h"
#include "shell/status.h"

class CAppShell {
 public:
  CAppShell();
  virtual ~CAppShell();
  CAppShell(const CAppShell&) = delete;
  CAppShell& operator=(const CAppShell&) = delete;

  // Hooks in slot order. The shell's own versions do nothing and succeed.
  virtual Status FitWindowStyle();
  virtual Status AcceptDevice(const gfx::Caps& caps, uint32_t behaviour, gfx::Format format);
  virtual Status Startup();
  virtual Status LoadDeviceResources();
  virtual Status RestoreViewObjects();
  virtual Status AdvanceFrame();
  // One fixed step of motion (kMotionStepsPerSecond of them a second), before AdvanceFrame.
  virtual Status StepMotion();
  // Something moves by itself (so frames keep coming while it does).
  virtual bool Moving() const;
  // What is drawn changes once a second on its own (a frame-rate readout).
  virtual bool RefreshedEverySecond() const;
  virtual Status DrawFrame();
  virtual Status ReleaseVolatileResources();
  virtual Status ReleaseDeviceResources();
  virtual Status Shutdown();
  virtual void PlayIntro();
  virtual void ApplyJoystick();
  virtual Status Create(const ModuleInstance& instance);
  virtual int Run();
  virtual intptr_t HandleMessage(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam);
  virtual void Pause(bool pause);

  // Shows the message of a status; kind 1 is fatal, kind 2 the reference-device warning.
  Status ReportError(Status status, int kind);
  // A box's text about a data file, and below it which file, where it was looked for (or where
  // it was found, when found but unreadable: foundAt) and how to point the program at its
  // data; the note also goes to standard error, for a user who started it from a terminal.
  std::string WithDataNote(const char* text, const std::string& file, const std::string& foundAt);

  // Device choice (shell/device_choice.cpp).
  Status EnumerateDevices();
  bool FindDepthFormat(uint32_t adapter, gfx::DeviceType type, gfx::Format format,
                       gfx::Format* depthStencilFormat);
  Status OpenDevice();

  // The loop's frame: check the device, advance, draw, present.
  Status RenderOneFrame();
  Status RenderOneFrameNow();
  // Renders frames, paced, until appTime has advanced by `seconds`. Gives up when the clock is
  // stopped or the device cannot draw, so a caller never hangs.
  Status RenderFramesFor(double seconds);
  // The next frame is to show a change (input, a resize, a rebuild).
  void MarkDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Seconds until the next frame is due: 0 when one is due now, infinity when none is wanted.
  double SecondsToNextFrame();
  // True when the next frame is due; otherwise sleeps until it is or a message arrives (then
  // false). `frameWanted`: whether a frame is wanted at all; when not, waits for a message.
  bool WaitForFrame(bool frameWanted);
  int framesDrawn() const { return framesPresented_; }
  Status ResetDevice();
  Status CloseDevice();
  double FrameClock(ClockQuery query) {
    frameClock_.SetSource(instance.windowSystem);
    return frameClock_.Query(query);
  }
  bool FrameClockStopped() const { return frameClock_.stopped(); }
  // dest := a path to `name` that can be opened (here, then in the media folder), or `name`
  // unchanged with a failure.
  Status FindMediaFile(std::string* dest, const char* name);

  // Joystick (the first attached game controller).
  Status InitJoystick(platform::WindowHandle window);
  // Makes the joystick layer if it is still to come, opens it and starts its timer.
  void StartJoystick();
  void ReleaseJoystick();
  Status PollJoystick(double* x, double* y, double* throttle = nullptr);
  Status ReacquireJoystick();

  platform::WindowSystem* windowSystem() const { return instance.windowSystem; }

  // --- State, in declaration order --------------------------------------------------------
  std::array<AdapterRecord, kMaxAdapters> adapters{};
  int32_t adapterCount = 0;
  int32_t currentAdapter = 0;
  int32_t windowed = 0;
  int32_t appActive = 0;
  int32_t frameReady = 0;
  gfx::PresentParameters presentParams{};
  ModuleInstance instance;
  platform::WindowHandle window = platform::WindowHandle::None;
  platform::WindowHandle focusWindow = platform::WindowHandle::None;
  gfx::GraphicsSystemPtr graphics;
  gfx::DevicePtr device;
  gfx::SurfaceDesc backBufferDesc{};
  uint32_t windowStyle = 0;
  platform::Rect windowRect{};
  platform::Rect clientRect{};
  platform::Rect desktopRect{};
  float appTime = 0;
  float frameDelta = 0;
  float framesPerSecond = 0;
  std::array<char, 90> deviceLabel{};
  std::array<char, 42> frameRateLabel{};
  std::string windowTitle = "Wingloft";
  // The client area below which some screen's controls would be cut off (0: no such limit);
  // the window is never tracked smaller, unless the desktop is.
  int minClientWidth = 0;
  int minClientHeight = 0;
  int32_t depthBufferWanted = 1;
  int32_t minDepthBits = 16;
  int32_t minStencilBits = 0;
  int32_t introPending = 1;
  // Something the start needed failed after the loop began: Run's exit status is 1.
  bool startFailed = false;
  int32_t joystickEnabled = 1;
  double joystickX = 0;
  double joystickY = 0;
  double joystickThrottle = -1;  // 0..1 from a throttle lever, -1 when the device has none
  int32_t flightSimOn = 0;

 private:
  void UpdateFrameRate();
  void TraceFirstFrame(std::optional<uint32_t> corner);
  std::optional<uint32_t> ReadCorner();
  void TraceIdle();
  // On a paint request: the last frame on screen again (paused, under a box).
  void ShowLastFrameAgain();

  class FrameClock frameClock_;
  bool dirty_ = true;
  bool motionIdle_ = true;      // nothing moved since the last frame: its time is no motion
  bool frameTimerArmed_ = false;
  bool idleTraced_ = false;
  long long motionSteps_ = 0;
  double nextFrameAt_ = 0;  // absolute time the next frame is due
  int pauseCount_ = 0;
  int framesSinceMeasurement_ = 0;
  int framesPresented_ = 0;
  bool joystickPending_ = false;  // instance.startJoystick runs after the first frame
  bool traceNextFrame_ = false;
  // Inside RenderOneFrame (or drawing a frame again): the back buffer may hold half a frame.
  bool drawing_ = false;
  double lastMeasurement_ = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Frame composition and the welcome screen.
#include <cstdio>

#include "aircraft/plane_loading.h"
#include "app/design_app.h"
#include "shell/error_report.h"
#include "shell/trace.h"
#include "view/real_flight_mode.h"

namespace {

constexpr uint32_t kViewClearColor = 0xFF5070A8;
constexpr uint32_t kWelcomeClearColor = 0xFF505060;
constexpr uint32_t kWelcomeTextColor = 0xFFE0FFE0;
constexpr uint32_t kInfoTextColor = 0xFFFFFF00;
constexpr std::array<int, 3> kWelcomePictures = {213, 214, 215};
constexpr double kWelcomeSeconds = 1.5;

// Messages the window system may deliver that are not in the shared list: a key with ALT
// held and a left press on the window frame or title.
constexpr uint32_t kSysKeyDown = 0x0104;
constexpr uint32_t kNonClientLButtonDown = 0x00A1;

void TraceWelcome(const char* phase) {
  if (Tracing()) std::fprintf(stderr, "app: welcome %s\n", phase);
}

bool EndsWelcome(uint32_t message) {
  namespace msg = platform::msg;
  switch (message) {
    case msg::kKeyDown:
    case kSysKeyDown:
    case msg::kLButtonDown:
    case msg::kRButtonDown:
    case kNonClientLButtonDown:
    case msg::kKillFocus:
      return true;
    default:
      return false;
  }
}

}  // namespace

Status CDesignApp::DrawFrame() {
  gfx::Device* dev = device.get();
  if (!dev) return status::kFail;

  if (modes.designShopOn && !modes.controlPanelOn) {
    if (Succeeded(RenderDesignShop())) return status::kOk;
    windowSystem()->MessageBox(platform::WindowHandle::None,
                               "\n  Error encountered in RenderDesignShop().  \n\n",
                               "PELK Demo Program", platform::mb::kOk);
    return status::kFail;
  }

  dev->Clear(gfx::clear::kTarget | gfx::clear::kZBuffer, kViewClearColor, 1.0f, 0);
  if (Failed(dev->BeginScene())) return status::kOk;
  dev->SetRenderState(gfx::kRsFillMode, gfx::kFillSolid);
  dev->SetRenderState(gfx::kRsLighting, 1);

  if (modes.controlPanelOn) {
    RenderControlPanel();  // ends the scene itself
    return status::kOk;
  }

  const float W = static_cast<float>(backBufferDesc.width);
  const float H = static_cast<float>(backBufferDesc.height);
  const bool realFlight = view::RealFlightActive(view, flightSimOn != 0);
  if (realFlight)
    view::DrawRealFlightScene(view, modes, dev, art.backgroundTexture.get(), W, H);
  else
    view::RestoreFixedCamera(view, dev, W, H);
  if (modes.backgroundOn && !realFlight) {
    dev->SetTexture(0, art.backgroundTexture.get());
    dev->SetStreamSource(0, view.backgroundVertices.get(), 24);
    dev->SetVertexShader(gfx::fvf::kScreenTextured);
    dev->SetIndices(view.backgroundIndices.get(), 0);
    dev->DrawIndexedPrimitive(gfx::kPtTriangleList, 0, 4, 0, 2);
  }

  if (modes.currentPlane == 1 || modes.sideBySideOn) DrawPlane(1);
  if (modes.currentPlane == 2 || modes.sideBySideOn) DrawPlane(2);

  if (modes.paintBoothOn)
    if (Status hr = DrawPaintBooth(); Failed(hr)) {
      dev->EndScene();
      return hr;
    }
  if (modes.viewButtonsOn)
    if (Status hr = DrawViewButtons(); Failed(hr)) {
      dev->EndScene();
      return hr;
    }

  if (modes.positionInfoOn && textFont) {
    char line[96];
    textFont->DrawString(2, 0, kInfoTextColor, frameRateLabel.data(), 0);
    textFont->DrawString(2, 20, kInfoTextColor, deviceLabel.data(), 0);
    std::snprintf(line, sizeof line, "Direction x=%2.2f, y=%2.2f, z=%2.2f", -view.viewDirection.x,
                  -view.viewDirection.y, -view.viewDirection.z);
    textFont->DrawString(2, 40, kInfoTextColor, line, 0);
    const gfx::Vec3 p = modelPosition();
    std::snprintf(line, sizeof line, "Position x=%2.2f, y=%2.2f, z=%2.2f", p.x, p.y, p.z);
    textFont->DrawString(2, 60, kInfoTextColor, line, 0);
  }
  if (realFlight) view::DrawRealFlightReadout(view, modes, textFont.get());

  if (modes.welcomeOn) {
    dev->Clear(gfx::clear::kTarget | gfx::clear::kZBuffer, kWelcomeClearColor, 1.0f, 0);
    const auto drawPicture = [&](gfx::Texture* texture, float x, float y) {
      if (!art.sprite || !texture) return;
      const gfx::Vec2 at{x, y};
      art.sprite->Draw(texture, nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF);
    };
    drawPicture(UiTexture(kLogoBitmap), W / 2 - 118, 15);
    if (textFont)
      textFont->DrawString(W / 2 - 180, 65, kWelcomeTextColor,
                           "Welcome to Wingloft, Version 1.3 Demo.", 0);
    if (modes.pressToStartOn) {
      if (textFont) textFont->DrawString(W / 2 - 50, 640, kWelcomeTextColor, "Press To Start", 0);
      const std::array<float, 3> xs = {W / 2 - 460, W / 2 - 128, W / 2 + 204};
      for (size_t i = 0; i < kWelcomePictures.size(); ++i)
        drawPicture(SpriteTexture(kWelcomePictures[i]), xs[i], 110);
    }
  }

  dev->EndScene();
  return status::kOk;
}

bool CDesignApp::PumpOneMessage() {
  platform::WindowSystem* ws = windowSystem();
  platform::Message m;
  // Look before taking: a sent message handled while looking (a loss of focus, the menu
  // opening) may end the welcome screen, and whatever is queued behind it, such as the
  // command chosen in that menu, then belongs to the running program.
  if (ws->PeekMessage(&m, false) && modes.welcomeOn && ws->PeekMessage(&m, true)) {
    if (m.message == platform::msg::kQuit) {
      // The window has closed: leave the welcome screen and let the run loop see the quit.
      ws->PostQuitMessage(static_cast<int>(m.wParam));
      modes.welcomeOn = 0;
      return false;
    }
    ws->TranslateMessage(m);
    ws->DispatchMessage(m);
    if (EndsWelcome(m.message)) modes.welcomeOn = 0;
  }
  // A sent loss of focus (HandleMessage) or a close may have ended it while we looked.
  if (!modes.welcomeOn || !device || !ws->IsWindow(window)) {
    modes.welcomeOn = 0;
    return false;
  }
  return true;
}

void CDesignApp::LoadRemainingAfterFirstFrame() {
  const Status hr = LoadRemainingResources();
  if (Succeeded(hr)) aircraft::CreateDeviceCopies(planes, device.get());
  if (Failed(hr)) {
    // As a start that could not load them: the reason, then the end.
    startFailed = true;
    ReportError(hr, report_kind::kFatal);
  }
}

void CDesignApp::PlayIntro() {
  platform::WindowSystem* ws = windowSystem();
  // A close during the intro releases the device; nothing may be drawn after that.
  const auto closed = [&] { return !device || !ws->IsWindow(window); };

  introPending = 0;
  modes.currentPlane = 0;
  modes.viewButtonsOn = 0;
  // The welcome screen is on screen now: load what the program shows after it.
  if (remainingResourcesPending_) LoadRemainingAfterFirstFrame();
  if (closed()) return;
  RenderOneFrame();

  const float t0 = appTime;
  bool pressed = false;
  // Frames paced to the refresh while the first picture stands; each wait ends early for a
  // message.
  while (!closed() && appTime - t0 < kWelcomeSeconds) {
    if (!PumpOneMessage()) {
      pressed = true;
      break;
    }
    if (WaitForFrame(true)) RenderOneFrame();
  }

  if (!pressed && modes.welcomeOn && !closed()) {
    modes.pressToStartOn = 1;
    TraceWelcome("waits for a key");
    RenderOneFrame();
    // Nothing moves now: a frame only for what changes it (an expose, a resize).
    while (PumpOneMessage() && !closed())
      if (WaitForFrame(dirty())) RenderOneFrame();
  }
  if (closed()) {
    modes.welcomeOn = 0;
    modes.pressToStartOn = 0;
    TraceWelcome("closed");
    return;
  }

  modes.currentPlane = 1;
  modes.viewButtonsOn = 1;
  modes.welcomeOn = 0;
  modes.pressToStartOn = 0;
  modes.designShopOn = 1;
  TraceWelcome("ended");
  RenderOneFrame();
  OpenStartupDesign();
}

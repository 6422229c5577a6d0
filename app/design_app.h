// SPDX-License-Identifier: GPL-3.0-or-later
// CDesignApp: the program object. It holds each subsystem's state record and the shell's own
// state; its operations are the program's entry points. An operation marked with a folder is
// a forwarder (app/entry_points.cpp) to that folder's function over the records it needs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "aircraft/catalogue.h"
#include "aircraft/design_state.h"
#include "aircraft/part_mesh.h"
#include "aircraft/plane_resources.h"
#include "common/interface_art.h"
#include "common/modes.h"
#include "paint/paint_state.h"
#include "shell/app_shell.h"
#include "shell/graphics/graphics.h"
#include "shell/graphics/math_types.h"
#include "shell/text_font.h"
#include "view/view_state.h"
#include "workshop/workshop_state.h"

class CDesignApp : public CAppShell {
 public:
  CDesignApp();
  ~CDesignApp() override;

  Status AcceptDevice(const gfx::Caps& caps, uint32_t behaviour, gfx::Format format) override;
  Status Startup() override;
  Status ReleaseVolatileResources() override;
  Status ReleaseDeviceResources() override;
  Status Shutdown() override;
  intptr_t HandleMessage(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) override;

  // One of the two help pages, modal, with the loop paused around it.
  void ShowHelpBox(int dialogId);

  // The mesh of a kind on plane 1 or 2; null for any other plane (plane 0 during the intro).
  CPartMesh* PartMesh(int plane, PartKind kind) const { return planes.PartMesh(plane, kind); }

  // --- Frame composition and welcome screen (app/frame.cpp) -------------------------------
  Status DrawFrame() override;
  void PlayIntro() override;
  bool PumpOneMessage();

  // --- Commands, keys and modes (app/commands.cpp) ----------------------------------------
  // HandleMessage above.

  // --- Assembly and drawing (aircraft/) ---------------------------------------------------
  Status LoadDeviceResources() override;
  // With loadAfterFirstFrame, the first device loads only what the welcome screen's first
  // frame shows; the rest (planes, interface art, background) loads once that frame is on
  // screen. A failure then ends the program as a failed start does.
  Status LoadRemainingResources();
  Status LoadGroup(int plane, PartGroup group);
  Status RebuildGroup(PartGroup group);
  Status RebuildPlane(int plane);
  void DestroyGroup(int plane, PartGroup group);
  int DrawPlane(int plane);

  // --- Paint surfaces (aircraft/) ---------------------------------------------------------
  Status LoadSurfaceImage(int bitmapId, gfx::TexturePtr* out);
  Status LoadPlaneSurfaces(int plane);
  Status CopySurfaceToModel(int plane, int surface);
  Status LoadInterfaceBitmap(int bitmapId, gfx::TexturePtr* out);

  // --- Aircraft file (aircraft/) ----------------------------------------------------------
  int OpenAircraftFile();
  int SaveAircraftFile();
  // File > Export Model...: the current plane as drawn, with its paint (export/).
  int ExportModel();
  // Open Aircraft File after its dialog chose `path` (`fileTitle`: the name without folder).
  int OpenAircraftFileAt(const std::string& path, const std::string& fileTitle);
  // The design named on the command line, opened as Open does once the welcome screen ends.
  void OpenStartupDesign();

  // --- Flood fill and undo (paint/) -------------------------------------------------------
  Status PaintAt(int surface, bool paint);
  uint32_t ReadFillPixel(int x, int y) const;
  void WriteFillPixel(int x, int y, uint32_t value);
  platform::ColorRef ReadSwatchColor(int x, int y) const;
  void PaintSwatches();
  void SyncSwatchColors();
  void UndoSwatchColors();
  Status UndoPaint();
  Status RedoPaint();

  // --- Paint Booth panel (paint/) ---------------------------------------------------------
  Status DrawPaintBooth();
  bool DrawScreenQuad(gfx::Texture* texture, float left, float top, float right, float bottom,
                      uint32_t colour, float depth);
  bool HandlePaintBoothClick();
  bool ChoosePaintColor();

  // --- Design Workshop screen (workshop/) -------------------------------------------------
  Status RenderDesignShop();
  void DrawWorkshopPreview();

  // --- Design Workshop actions (workshop/) ------------------------------------------------
  bool HandleWorkshopClick();
  void ApplyPartSizes();
  void ApplyPartPositions();

  // --- Camera, lights and projection (view/) ----------------------------------------------
  Status RestoreViewObjects() override;

  // --- View controls (view/) --------------------------------------------------------------
  Status StepMotion() override;
  Status AdvanceFrame() override;
  bool Moving() const override;
  bool RefreshedEverySecond() const override;
  void HandleViewKeyDown(int key);
  void HandleViewKeyUp(int key);
  void ApplyViewRates();
  void UpdateDragRotation();
  void SetViewPreset(int preset);
  void PlacePlanes();

  // --- Flight simulator (view/) -----------------------------------------------------------
  void ApplyJoystick() override;
  void FlightStep();
  void ApplyFlightRates();
  void UpdateFlightSpeed();

  // --- Control Panel (view/) --------------------------------------------------------------
  Status RenderControlPanel();
  bool HandleControlPanelClick();

  // --- View button strip (view/) ----------------------------------------------------------
  Status DrawViewButtons();
  bool HandleViewButtonClick();

  // The sprite texture loaded from a bitmap resource; null when that resource has no slot.
  gfx::Texture* SpriteTexture(int resourceId) const { return art.SpriteTexture(resourceId); }
  // The interface texture loaded from a bitmap resource; null when that resource has no slot.
  gfx::Texture* UiTexture(int resourceId) const { return art.UiTexture(resourceId); }

  gfx::Vec3 modelPosition() const { return view.modelPosition(); }
  void setModelPosition(const gfx::Vec3& p) { view.setModelPosition(p); }
  gfx::Vec3 plane2Position() const { return view.plane2Position(); }
  void setPlane2Position(const gfx::Vec3& p) { view.setPlane2Position(p); }

  // --- The subsystems' records ------------------------------------------------------------
  common::Modes modes;
  common::Mouse mouse;
  common::InterfaceArt art;
  aircraft::PlaneResources planes;
  aircraft::DesignState design;
  paint::PaintState paint;
  workshop::WorkshopState workshop;
  view::ViewState view;

  // --- The shell's own state --------------------------------------------------------------
  std::unique_ptr<CTextFont> textFont;
  platform::CursorHandle paintCursor = platform::CursorHandle::None;
  platform::CursorHandle arrowCursor = platform::CursorHandle::None;
  platform::CursorHandle waitCursor = platform::CursorHandle::None;
  std::string startupDesign;  // a design file named on the command line; empty: none
  // The real program sets it: its window shows the welcome screen before the parts load.
  bool loadAfterFirstFrame = false;

 private:
  Status LoadWelcomeResources();
  void LoadRemainingAfterFirstFrame();
  bool remainingResourcesPending_ = false;
};

// CDesignApp: the whole program's state in one object. Its operations are defined in the
// folders of their subsystems (aircraft/, paint/, workshop/, view/, app/).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "aircraft/catalogue.h"
#include "aircraft/part_mesh.h"
#include "shell/app_shell.h"
#include "shell/graphics/graphics.h"
#include "shell/graphics/math_types.h"
#include "shell/text_font.h"

constexpr int kUiTextureCount = 15;
constexpr int kSpriteTextureCount = 46;
constexpr int kSwatchCount = 4;  // canopy, wheel pants, struts, spinner

// Bitmap resources of uiTexture, in slot order, and the labels they are known by.
extern const std::array<int, kUiTextureCount> kUiTextureIds;
extern const std::array<const char*, kUiTextureCount> kUiTextureLabels;
// Bitmap resources of spriteTexture, in slot order.
extern const std::array<int, kSpriteTextureCount> kSpriteTextureIds;
// The spriteTexture slot of a bitmap resource; -1 when it is none of them.
int SpriteSlot(int resourceId);

struct KeyRates {
  double moveRateX = 0;
  double moveRateY = 0;
  double moveRateZ = 0;
  double pitchRate = 0;
  double yawRate = 0;
  double rollRate = 0;
};

template <class T>
using PerPlaneSurface = std::array<std::array<T, kSurfaceCount>, kPlaneCount>;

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
  CPartMesh* PartMesh(int plane, PartKind kind) const {
    if (plane < 1 || plane > kPlaneCount) return nullptr;
    return partMeshes[plane - 1][static_cast<int>(kind)].get();
  }

  // --- Frame composition and welcome screen (app/frame.cpp) ------------------------------
  Status DrawFrame() override;
  void PlayIntro() override;
  bool PumpOneMessage();

  // --- Commands, keys and modes (app/commands.cpp) ---------------------------------------
  // HandleMessage above.

  // --- Assembly and drawing (aircraft/aircraft_assembly.cpp) -----------------------------
  Status LoadDeviceResources() override;
  Status LoadGroup(int plane, PartGroup group);
  Status RebuildGroup(PartGroup group);
  Status RebuildPlane(int plane);
  int DrawPlane(int plane);

  // --- Paint surfaces (aircraft/paint_surfaces.cpp) --------------------------------------
  Status LoadSurfaceImage(int bitmapId, gfx::TexturePtr* out);
  Status LoadPlaneSurfaces(int plane);
  Status CopySurfaceToModel(int plane, int surface);
  Status LoadInterfaceBitmap(int bitmapId, gfx::TexturePtr* out);

  // --- Aircraft file (aircraft/aircraft_file_io.cpp) -------------------------------------
  int OpenAircraftFile();
  int SaveAircraftFile();
  // Open Aircraft File after its dialog chose `path` (`fileTitle`: the name without folder).
  int OpenAircraftFileAt(const std::string& path, const std::string& fileTitle);
  // The design named on the command line, opened as Open does once the welcome screen ends.
  void OpenStartupDesign();

  // --- Flood fill and undo (paint/paint_at.cpp) ------------------------------------------
  Status PaintAt(int surface, bool paint);
  uint32_t ReadFillPixel(int x, int y) const;
  void WriteFillPixel(int x, int y, uint32_t value);
  platform::ColorRef ReadSwatchColor(int x, int y) const;
  void PaintSwatches();
  void SyncSwatchColors();
  void UndoSwatchColors();
  Status UndoPaint();

  // --- Paint Booth panel (paint/paint_booth.cpp) -----------------------------------------
  Status DrawPaintBooth();
  bool DrawScreenQuad(gfx::Texture* texture, float left, float top, float right, float bottom,
                      uint32_t colour, float depth);
  bool HandlePaintBoothClick();
  bool ChoosePaintColor();

  // --- Design Workshop screen (workshop/workshop_screen.cpp) -----------------------------
  Status RenderDesignShop();
  void DrawWorkshopPreview();

  // --- Design Workshop actions (workshop/workshop_actions.cpp) ---------------------------
  bool HandleWorkshopClick();
  void ApplyPartSizes();
  void ApplyPartPositions();

  // --- Camera, lights and projection (view/camera_lights.cpp) ----------------------------
  Status RestoreViewObjects() override;

  // --- View controls (view/view_controls.cpp) --------------------------------------------
  Status AdvanceFrame() override;
  void HandleViewKeyDown(int key);
  void HandleViewKeyUp(int key);
  void ApplyViewRates();
  void UpdateDragRotation();
  void SetViewPreset(int preset);
  void PlacePlanes();

  // --- Flight simulator (view/flight.cpp) ------------------------------------------------
  void ApplyJoystick() override;
  void FlightStep();
  void ApplyFlightRates();
  void UpdateFlightSpeed();

  // --- Control Panel (view/control_panel.cpp) --------------------------------------------
  Status RenderControlPanel();
  bool HandleControlPanelClick();

  // --- View button strip (view/view_buttons.cpp) -----------------------------------------
  Status DrawViewButtons();
  bool HandleViewButtonClick();

  // The sprite texture loaded from a bitmap resource; null when that resource has no slot.
  gfx::Texture* SpriteTexture(int resourceId) const;

  gfx::Vec3 modelPosition() const { return fuselageWorld.Translation(); }
  void setModelPosition(const gfx::Vec3& p) { fuselageWorld.SetTranslation(p); }
  gfx::Vec3 plane2Position() const { return plane2World.Translation(); }
  void setPlane2Position(const gfx::Vec3& p) { plane2World.SetTranslation(p); }

  // The interface texture loaded from a bitmap resource; null when that resource has no slot.
  gfx::Texture* UiTexture(int resourceId) const;

  // --- 1. Owned objects -------------------------------------------------------------------
  std::unique_ptr<CTextFont> textFont;
  std::array<std::array<std::unique_ptr<CPartMesh>, kPartKindCount>, kPlaneCount> partMeshes;

  // --- 2. Device resources ----------------------------------------------------------------
  gfx::VertexBufferPtr backgroundVertices;
  uint32_t backgroundVerticesSize = 96;
  gfx::IndexBufferPtr backgroundIndices;
  uint32_t backgroundIndicesSize = 12;
  PerPlaneSurface<gfx::TexturePtr> paintSurface{};
  PerPlaneSurface<gfx::TexturePtr> undoSurface{};
  PerPlaneSurface<gfx::Texture*> modelTexture{};  // aliases of the meshes' first textures
  std::array<gfx::TexturePtr, kUiTextureCount> uiTexture{};
  gfx::TexturePtr backgroundTexture;
  std::array<gfx::TexturePtr, kSpriteTextureCount> spriteTexture{};
  gfx::SpritePtr sprite;

  // --- 3. Mouse and drag ------------------------------------------------------------------
  uintptr_t mouseButtons = 0;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  int32_t dragLastX = 0;
  int32_t dragLastY = 0;
  int32_t buttonRepeatCount = 2;
  int32_t speedLevel = 6;
  double flightSpeed = -0.06;
  int32_t heldKey = 0;
  int32_t keyHeld = 0;
  int32_t dragging = 0;
  int32_t dragEnded = 0;

  // --- 4. Placement and rotation ----------------------------------------------------------
  gfx::Vec3 lastModelPosition{};
  gfx::Vec3 dragAxis{};
  gfx::Vec3 viewDirection{0, 0, 1};
  gfx::Matrix fuselageWorld;  // translation row: modelPosition
  gfx::Matrix wingWorld;
  gfx::Matrix stabWorld;
  gfx::Matrix plane2World;  // translation row: plane2Position
  float dragAngle = 0;
  gfx::Matrix stepRotation;
  gfx::Matrix fuselageScale;
  gfx::Matrix wingScale;
  gfx::Matrix stabScale;
  gfx::Matrix fromPivot1;
  gfx::Matrix toPivot1;
  gfx::Matrix fromPivot2;
  gfx::Matrix toPivot2;

  // --- 5. Arrow-key rates -----------------------------------------------------------------
  KeyRates keyRates;
  int32_t shiftDown = 0;
  int32_t controlDown = 0;

  // --- 6. Mode flags ----------------------------------------------------------------------
  int32_t backgroundAvailable = 1;
  int32_t backgroundOn = 0;
  int32_t controlPanelOn = 0;
  int32_t viewButtonsOn = 0;
  int32_t paintBoothOn = 0;
  int32_t positionInfoOn = 0;
  int32_t sideBySideOn = 0;
  int32_t colorButtonDown = 0;
  int32_t nextButtonDown = 0;
  int32_t prevButtonDown = 0;
  int32_t autoRotateOn = 0;
  int32_t undoButtonDown = 0;
  int32_t welcomeOn = 1;
  int32_t pressToStartOn = 0;

  // --- 7. Swatch undo ---------------------------------------------------------------------
  // [swatch][plane - 1]
  std::array<std::array<int32_t, kPlaneCount>, kSwatchCount> swatchUndoPending{};

  // --- 8. Design Workshop -----------------------------------------------------------------
  int32_t designShopOn = 0;
  int32_t replaceFuselageOn = 0;
  int32_t replaceWingOn = 0;
  int32_t replaceStabOn = 0;
  int32_t partReplaced = 0;
  int32_t sizeFuselageOn = 0;
  int32_t sizeWingOn = 0;
  int32_t sizeStabOn = 0;
  int32_t positionFuselageOn = 0;
  int32_t positionWingOn = 0;
  int32_t positionStabOn = 0;
  int32_t moveAlongLength = 1;
  int32_t heightChanged = 0;

  // --- 9. Flight and canopy ---------------------------------------------------------------
  int32_t flying = 0;
  int32_t flightAtStart = 1;
  int32_t joystickIdleLatch = 0;  // a centred stick has been applied once
  int32_t canopyOpaque = 0;

  // --- 10. Painting -----------------------------------------------------------------------
  platform::ColorRef paintColor = 0x000000FF;
  std::array<platform::ColorRef, 16> customColors = MakeWhiteCustomColors();

  // --- 11. Swatch colours and the view material -------------------------------------------
  std::array<std::array<platform::ColorRef, kPlaneCount>, kSwatchCount> swatchPreviousColor{};
  gfx::Material material{};

  // --- 12. File names ---------------------------------------------------------------------
  std::array<std::array<char, 90>, kPlaneCount> planeFile = MakeDefaultPlaneFiles();

  // --- 13. Selection and design -----------------------------------------------------------
  int32_t currentSurface = 0;
  int32_t currentPlane = 0;
  int32_t fuselageModel = 1;
  int32_t wingModel = 1;
  int32_t stabModel = 1;
  int32_t baseModel = 1;
  std::array<int32_t, 3> partListPage = {1, 1, 1};
  int32_t baseMarkerY = 80;
  int32_t modeMarkerY = 0;

  // --- 14. Fill target and placements -----------------------------------------------------
  int32_t fillWidth = 0;
  int32_t fillHeight = 0;
  int32_t fillPitch = 0;  // bytes per row
  uint32_t* fillBits = nullptr;
  gfx::Vec3 boothPosition{};
  gfx::Vec3 twinPosition{};

  // --- 15. Cursors ------------------------------------------------------------------------
  platform::CursorHandle paintCursor = platform::CursorHandle::None;
  platform::CursorHandle arrowCursor = platform::CursorHandle::None;
  platform::CursorHandle waitCursor = platform::CursorHandle::None;

  // --- 16. Design changes -----------------------------------------------------------------
  std::array<float, 9> partSizeChange{};
  std::array<float, 6> partPositionChange{};

  // --- Program options --------------------------------------------------------------------
  std::string startupDesign;  // a design file named on the command line; empty: none

 private:
  static std::array<platform::ColorRef, 16> MakeWhiteCustomColors();
  static std::array<std::array<char, 90>, kPlaneCount> MakeDefaultPlaneFiles();
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The Design Workshop screen.
#include "workshop/workshop_screen.h"

#include "shell/graphics/matrix.h"
#include "workshop/workshop_layout.h"

namespace workshop {

// Draws the workshop screen as one scene, back to front: title bar, middle area, group panels with
// hover highlights, markers, then the base panel and buttons. The active choices in `workshop`
// decide what fills the middle, and that same step stores the marker heights back into `workshop`,
// so the markers must be drawn after it. Input is only read here, as a mouse position for hover
// tests; no choice is changed. `drawPreview` runs inside the open scene, after the panel image it
// belongs with. `PlacePreview` is the separate matrix step that puts the part groups in front of
// the camera for such a preview.
Status RenderDesignShop(WorkshopState& workshop, const aircraft::DesignState& design,
                        const common::Mouse& mouse, const common::InterfaceArt& art,
                        CTextFont* textFont, CAppShell& shell,
                        const std::function<void()>& drawPreview) {
  gfx::Device* d = shell.device.get();
  if (!d) return status::kFail;
  d->Clear(gfx::clear::kTarget | gfx::clear::kZBuffer, 0xFF9090A0, 1.0f, 0);
  // Returning here needs no EndScene because no scene was opened; past this point the function
  // runs through to the EndScene at the bottom.
  if (Failed(d->BeginScene())) return status::kFail;
  d->SetRenderState(gfx::kRsFillMode, gfx::kFillSolid);
  d->SetRenderState(gfx::kRsLighting, 1);

  const int W = static_cast<int>(shell.backBufferDesc.width);
  const int H = static_cast<int>(shell.backBufferDesc.height);
  // Half the width: marker x positions are offsets from the screen's centre line, so at a width of
  // 800 they count from 400.
  const float w = float(W) / 2.0f;
  // Draw failures are ignored: a missing image leaves its place empty.
  auto draw = [&](int resourceId, Point p) {
    gfx::Texture* texture = art.SpriteTexture(resourceId);
    if (!art.sprite || !texture) return;
    const gfx::Vec2 at{p.x, p.y};
    art.sprite->Draw(texture, nullptr, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFF);
  };
  auto place = [&](Place p) { return At(p, W, H); };
  auto printTexts = [&](const std::vector<PanelText>& texts) {
    if (!textFont) return;
    for (const PanelText& t : texts) textFont->DrawString(t.x, t.y, t.colour, t.text.c_str(), 0);
  };
  auto inside = [&](common::ScreenRect r) { return r.Contains(mouse.mouseX, mouse.mouseY); };

  // Title bar across the whole width, caption in the middle.
  for (int i = 0; float(i) < float(W) / float(kTitleTileWidth) + 1.0f; ++i)
    draw(image::kTitleTile, {float(kTitleTileWidth * i), 0.0f});
  draw(image::kCaption, place(kCaptionPlace));

  // The middle area follows the active choice.
  const int32_t replaceOn[kGroupCount] = {workshop.replaceFuselageOn(), workshop.replaceWingOn(),
                                          workshop.replaceStabOn()};
  const int32_t sizeOn[kGroupCount] = {workshop.sizeFuselageOn(), workshop.sizeWingOn(),
                                       workshop.sizeStabOn()};
  const int32_t positionOn[kGroupCount] = {workshop.positionFuselageOn(), workshop.positionWingOn(),
                                           workshop.positionStabOn()};
  const int32_t groupModel[kGroupCount] = {design.fuselageModel, design.wingModel,
                                           design.stabModel};
  const bool anyReplace = replaceOn[0] || replaceOn[1] || replaceOn[2];
  const bool anySize = sizeOn[0] || sizeOn[1] || sizeOn[2];
  const bool anyPosition = positionOn[0] || positionOn[1] || positionOn[2];
  // The first match wins: replace, then size, then position, and the base model's views only when
  // no choice is active.
  if (anyReplace) {
    const Group g = replaceOn[kFuselage] ? kFuselage : replaceOn[kWing] ? kWing : kStab;
    if (workshop.partReplaced) {
      draw(image::kReplacedNote, place(kMiddlePlace));
      drawPreview();
    } else {
      // Any stored value other than 2 counts as page 1, which keeps the index `page - 1` at 0 or
      // 1.
      const int page = workshop.partListPage[g] == 2 ? 2 : 1;
      draw(image::kListPages[page - 1][g], place(kMiddlePlace));
      const int model = groupModel[g];
      // The frame appears only if the group's current model is listed on the open page; a model
      // outside 1 to 8 gets none.
      if (model >= 1 && model <= 8 && ListPageOf(model) == page)
        draw(image::kSelectionFrame, place(SelectionFramePlace(ListRowOf(model))));
    }
    workshop.modeMarkerY = ModeMarkerY(g, kReplace, H);
  } else if (anySize) {
    draw(image::kSizePanel, place(kMiddlePlace));
    // If several groups were on, each would print its texts and the last would set the marker
    // height.
    for (int g = 0; g < kGroupCount; ++g) {
      if (!sizeOn[g]) continue;
      workshop.modeMarkerY = ModeMarkerY(Group(g), kChangeSize, H);
      // Three consecutive values per group: group 1 reads indices 3, 4 and 5.
      const std::array<float, 3> size = {design.partSizeChange[3 * g],
                                         design.partSizeChange[3 * g + 1],
                                         design.partSizeChange[3 * g + 2]};
      printTexts(SizePanelTexts(Group(g), size, W, H));
    }
    drawPreview();
  } else if (anyPosition) {
    draw(image::kPositionPanel, place(kMiddlePlace));
    for (int g = 0; g < kGroupCount; ++g) {
      if (!positionOn[g]) continue;
      workshop.modeMarkerY = ModeMarkerY(Group(g), kPosition, H);
      printTexts(PositionPanelTexts(Group(g), design.partPositionChange[2 * g],
                                    design.partPositionChange[2 * g + 1], W, H));
    }
    drawPreview();
  } else if (design.baseModel >= 1 && design.baseModel <= 8) {
    draw(image::kBaseViews[design.baseModel - 1][0], place(kMiddlePlace));
    draw(image::kBaseViews[design.baseModel - 1][1], place(kSideViewPlace));
    workshop.baseMarkerY = BaseMarkerY(design.baseModel);
  }

  // Group panels, then the highlight of the label under the mouse.
  for (int g = 0; g < kGroupCount; ++g) draw(image::kGroupPanels[g], place(kGroupPanelPlaces[g]));
  for (int g = 0; g < kGroupCount; ++g) {
    const Point panel = place(kGroupPanelPlaces[g]);
    for (int c = 0; c < kChoiceCount; ++c)
      if (inside(ChoiceHoverArea(Group(g), Choice(c)).At(W, H)))
        draw(image::kHighlights[c], {panel.x + kChoiceLabelDx, panel.y + kChoiceLabelDy[c]});
  }

  // One marker per kind of active choice, all on the chosen label.
  const Point marker{w + kModeMarkerDx, float(workshop.modeMarkerY)};
  if (anyReplace) draw(image::kMarker, marker);
  if (anySize) draw(image::kMarker, marker);
  if (anyPosition) draw(image::kMarker, marker);

  draw(image::kBasePanel, place(kBasePanelPlace));
  draw(image::kMarker, {w + kBaseMarkerDx, float(workshop.baseMarkerY)});
  draw(inside(kHelpHoverArea.At(W, H)) ? image::kHelpLit : image::kHelp, place(kHelpPlace));
  draw(image::kNextStep, place(kNextStepPlace));
  // The arrows belong to the part list, so they go once the preview has taken its place.
  if (anyReplace && !workshop.partReplaced) draw(image::kPageArrows, place(kPageArrowsPlace));

  d->EndScene();
  return status::kOk;
}

// Rewrites the matrices in place, so each pointer must be valid. The old translation is discarded
// first, so calling this again with the same positions gives the same placement.
void PlacePreview(const std::array<gfx::Matrix*, kGroupCount>& groups,
                  const assembly::PositionChanges& positions) {
  // The preview stands 15 units in front of the camera and 2.5 below its axis; only the
  // rotation and scale carry over from the view's placement.
  for (int g = 0; g < kGroupCount; ++g) {
    gfx::Matrix& m = *groups[g];
    const gfx::Vec3 t = m.Translation();
    // Multiplying on the right moves the group after its rotation and scale, so this zeroes the
    // translation and leaves the rest: (3, 4, 50) becomes (0, 0, 0), then (0, -2.5, 15).
    m = m * gfx::D3DXMatrixTranslation(-t.x, -t.y, -t.z);
    m = m * gfx::D3DXMatrixTranslation(0.0f, -2.5f, 15.0f);
    // Multiplying on the left applies the offset before the group's rotation and scale, so it
    // follows the part's own axes. The first value of each pair moves along z, the second along y.
    // With no rotation and a scale of 2, a first value of 1 puts the group at z = 17.
    m = gfx::D3DXMatrixTranslation(0.0f, positions[2 * g + 1], positions[2 * g]) * m;
  }
}

}  // namespace workshop

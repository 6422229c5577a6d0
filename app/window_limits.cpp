// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_limits.h"

#include <cmath>

#include "paint/paint_booth_layout.h"
#include "view/view_layout.h"
#include "workshop/workshop_layout.h"

namespace {

// Calls visit(screen, control, area) for every control; the names are joined only where
// they are listed, so the size search (thousands of sizes, at start) allocates nothing.
template <class Visitor>
void VisitWorkshop(Visitor&& visit, int w, int h) {
  using namespace workshop;
  auto add = [&](const char* name, const Area& a) { visit("workshop: ", name, a.At(w, h)); };
  for (int g = 0; g < kGroupCount; ++g)
    for (int c = 0; c < kChoiceCount; ++c) add("choice", kChoiceAreas[g][c]);
  for (const Area& a : kListRowAreas) add("list row", a);
  for (const Area& a : kArrowAreas) add("value arrow", a);
  for (int i = 0; i < 8; ++i) add("base model", BaseModelArea(i));
  add("page arrows", kPageArrowsArea);
  add("Help", kHelpArea);
  add("Next Step", kNextStepArea);
  add("Open", kOpenArea);
  add("Save", kSaveArea);
  // The group panels are drawn from their left edge, left of their choices.
  for (const Place& p : kGroupPanelPlaces) {
    const workshop::Point at = workshop::At(p, w, h);
    const int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y));
    visit("workshop: ", "group panel corner", common::ScreenRect{x, y, x + 1, y + 1});
  }
}

template <class Visitor>
void VisitBooth(Visitor&& visit, int w, int h) {
  for (const paint::BoothHitArea& a : paint::kBoothHitAreas)
    visit("booth: ", "area", paint::BoothHitRect(a.area, w, h));
  visit("booth: ", "Help", view::BoothButtonArea(view::kBoothHelp, w, h));
  visit("booth: ", "Next Step", view::BoothButtonArea(view::kBoothNextStep, w, h));
}

template <class Visitor>
void VisitStrip(Visitor&& visit, int w, int h) {
  for (const view::StripButton& b : view::kStripButtons)
    visit("strip: ", b.name, view::StripArea(b.area, w, h));
}

template <class Visitor>
void VisitPanel(Visitor&& visit, int w, int h) {
  const view::Point origin = view::PanelOrigin(w, h);
  for (const view::PanelItem& item : view::kPanelItems)
    visit("panel: ", item.name, item.area.Moved(origin.x, origin.y));
}

template <class Visitor>
void VisitControls(Visitor&& visit, int w, int h) {
  VisitWorkshop(visit, w, h);
  VisitBooth(visit, w, h);
  VisitStrip(visit, w, h);
  VisitPanel(visit, w, h);
}

bool Inside(const common::ScreenRect& r, int w, int h) {
  return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h;
}

// Larger than any desktop the program meets; the search stops there.
constexpr int kSearchLimit = 8192;

}  // namespace

std::vector<ControlArea> ControlAreas(int width, int height) {
  std::vector<ControlArea> out;
  VisitControls(
      [&](const char* screen, const char* name, const common::ScreenRect& area) {
        out.push_back({std::string(screen) + name, area});
      },
      width, height);
  return out;
}

bool AllControlsInside(int width, int height) {
  // The booth's lower buttons act only on taller windows: below that they are not there.
  if (height < view::kBoothButtonsMinHeight) return false;
  bool inside = true;
  VisitControls(
      [&](const char*, const char*, const common::ScreenRect& area) {
        inside = inside && Inside(area, width, height);
      },
      width, height);
  return inside;
}

ClientSize MinimumClientSize() {
  // The layouts hang from the left, the middle, the right, the top, the centre and the
  // bottom, so a size that fits stays fitting as it grows, except across the short-window
  // step of the workshop (650): search from the top down for the last size that fits.
  ClientSize size{kSearchLimit, kSearchLimit};
  while (size.width > 1 && AllControlsInside(size.width - 1, kSearchLimit)) --size.width;
  while (size.height > 1 && AllControlsInside(kSearchLimit, size.height - 1)) --size.height;
  return size;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The Design Workshop's state: which choice of which group panel is active, the list pages,
// the markers, and the flags that pick the view a value change is shown from.
#pragma once

#include <array>
#include <cstdint>

#include "workshop/workshop_layout.h"

namespace workshop {

struct WorkshopState {
  // [group * kChoiceCount + choice]: Replace, Change size and Position of each group.
  std::array<int32_t, kGroupCount * kChoiceCount> choiceOn{};
  int32_t partReplaced = 0;
  int32_t moveAlongLength = 1;
  int32_t heightChanged = 0;
  std::array<int32_t, kGroupCount> partListPage = {1, 1, 1};
  int32_t baseMarkerY = 80;
  int32_t modeMarkerY = 0;

  int32_t& ChoiceOn(Group g, Choice c) { return choiceOn[g * kChoiceCount + c]; }
  int32_t ChoiceOn(Group g, Choice c) const { return choiceOn[g * kChoiceCount + c]; }
  // Any group with this choice active.
  bool AnyOn(Choice c) const {
    return ChoiceOn(kFuselage, c) || ChoiceOn(kWing, c) || ChoiceOn(kStab, c);
  }
  void ClearChoices() { choiceOn.fill(0); }

  // The choices by name.
  int32_t& replaceFuselageOn() { return ChoiceOn(kFuselage, kReplace); }
  int32_t replaceFuselageOn() const { return ChoiceOn(kFuselage, kReplace); }
  int32_t& sizeFuselageOn() { return ChoiceOn(kFuselage, kChangeSize); }
  int32_t sizeFuselageOn() const { return ChoiceOn(kFuselage, kChangeSize); }
  int32_t& positionFuselageOn() { return ChoiceOn(kFuselage, kPosition); }
  int32_t positionFuselageOn() const { return ChoiceOn(kFuselage, kPosition); }
  int32_t& replaceWingOn() { return ChoiceOn(kWing, kReplace); }
  int32_t replaceWingOn() const { return ChoiceOn(kWing, kReplace); }
  int32_t& sizeWingOn() { return ChoiceOn(kWing, kChangeSize); }
  int32_t sizeWingOn() const { return ChoiceOn(kWing, kChangeSize); }
  int32_t& positionWingOn() { return ChoiceOn(kWing, kPosition); }
  int32_t positionWingOn() const { return ChoiceOn(kWing, kPosition); }
  int32_t& replaceStabOn() { return ChoiceOn(kStab, kReplace); }
  int32_t replaceStabOn() const { return ChoiceOn(kStab, kReplace); }
  int32_t& sizeStabOn() { return ChoiceOn(kStab, kChangeSize); }
  int32_t sizeStabOn() const { return ChoiceOn(kStab, kChangeSize); }
  int32_t& positionStabOn() { return ChoiceOn(kStab, kPosition); }
  int32_t positionStabOn() const { return ChoiceOn(kStab, kPosition); }
};

}  // namespace workshop

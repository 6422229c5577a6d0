// SPDX-License-Identifier: GPL-3.0-or-later
// The design being worked on: the model of each part group, plane 2's base model, plane 1's
// size and position changes, and the file name each plane shows in the title.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "aircraft/aircraft_file.h"
#include "aircraft/assembly.h"
#include "aircraft/catalogue.h"

namespace aircraft {

struct DesignState {
  int32_t fuselageModel = 1;
  int32_t wingModel = 1;
  int32_t stabModel = 1;
  int32_t baseModel = 1;
  assembly::SizeChanges partSizeChange{};
  assembly::PositionChanges partPositionChange{};
  std::array<std::array<char, 90>, kPlaneCount> planeFile = DefaultPlaneFiles();

  // What a design file holds of it: the group models and plane 1's changes.
  akf::Shape FileShape() const {
    akf::Shape shape;
    shape.fuselageModel = fuselageModel;
    shape.wingModel = wingModel;
    shape.stabModel = stabModel;
    shape.sizeChange = partSizeChange;
    shape.positionChange = partPositionChange;
    return shape;
  }

  // The model of a part group (fuselage, wing or stab).
  int32_t& GroupModel(PartGroup group) {
    return group == PartGroup::Fuselage ? fuselageModel
           : group == PartGroup::Wing   ? wingModel
                                        : stabModel;
  }

  static std::array<std::array<char, 90>, kPlaneCount> DefaultPlaneFiles() {
    std::array<std::array<char, 90>, kPlaneCount> files{};
    std::strcpy(files[0].data(), "Default.akf");
    std::strcpy(files[1].data(), "Default2.akf");
    return files;
  }
};

}  // namespace aircraft

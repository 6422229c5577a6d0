// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed vocabulary of a plane: base models, part kinds, part groups and paint surfaces,
// and the naming rules for the embedded meshes and default bitmaps. Pure and table-driven.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "shell/status.h"

constexpr int kModelCount = 8;      // base models 1..8
constexpr int kPartKindCount = 17;  // meshes per plane
constexpr int kSurfaceCount = 9;    // paint surfaces per plane
constexpr int kPlaneCount = 2;
// Trim patterns of every base model's paint images: 0 is the model's own, then plain,
// stripes, checker and sunburst.
constexpr int kTrimCount = 5;

// Enumerator names are the middle of the mesh resource names; the values are the part order.
enum class PartKind : int {
  FUSE,
  WING01T,
  WING01B,
  WING02T,
  WING02B,
  STAB01T,
  STAB01B,
  STAB02T,
  STAB02B,
  LEG01,
  LEG02,
  PANT01,
  PANT02,
  SPINNER,
  CANOPY,
  PILOT,
  WHEELS,
};

enum class PartGroup : int { Fuselage, Wing, Stab };

// Surface indices in surface order.
enum Surface : int { FSE, RWT, RWB, LWT, LWB, RST, RSB, LST, LSB };

constexpr bool IsValidModel(int model) {
  return model >= 1 && model <= kModelCount;
}
constexpr bool IsValidKind(PartKind kind) {
  return static_cast<int>(kind) >= 0 && static_cast<int>(kind) < kPartKindCount;
}
constexpr bool IsValidSurface(int surface) {
  return surface >= 0 && surface < kSurfaceCount;
}
constexpr bool IsValidGroup(PartGroup group) {
  return static_cast<int>(group) >= 0 && static_cast<int>(group) <= 2;
}

// Menu text of a base model, with its mnemonic ampersand ("P&attern").
StatusOr<std::string> ModelName(int model);
// The name as shown, without the ampersand ("Pattern").
StatusOr<std::string> ModelDisplayName(int model);
// The kind's name as used in resource names ("WING01T").
StatusOr<std::string> PartKindName(PartKind kind);

StatusOr<PartGroup> GroupOf(PartKind kind);
// The group's kinds in group load order; empty for an invalid group.
std::span<const PartKind> GroupKinds(PartGroup group);

StatusOr<std::string> MeshResourceName(int model, PartKind kind);

StatusOr<std::string> SurfaceCode(int surface);
// What a person calls the surface: "Fuselage", "Right wing, top", ...
StatusOr<std::string> SurfaceName(int surface);
StatusOr<int> SurfaceSize(int surface);
StatusOr<PartGroup> SurfaceGroup(int surface);
// The surface a part wears, or nullopt for the eight unpainted kinds and invalid kinds.
std::optional<int> SurfaceOfPart(PartKind kind);

StatusOr<int> DefaultBitmapId(int model, int surface);
StatusOr<std::string> DefaultBitmapName(int model, int surface);
// The image of a surface in one of the model's trims; trim 0 is the default image.
StatusOr<int> TrimBitmapId(int model, int surface, int trim);
StatusOr<std::string> TrimBitmapName(int model, int surface, int trim);

StatusOr<int> ModelPage(int model);

// Command identifiers that name a base model, by model 1..8.
StatusOr<int> ModelsMenuCommand(int model);
StatusOr<int> ReplaceCommand(PartGroup group, int model);
// The model a Models-menu command names, or nullopt when the command is not one of them.
std::optional<int> ModelOfModelsCommand(int command);
// The group and model a part-replacement command names.
struct ReplaceTarget {
  PartGroup group;
  int model;
};
std::optional<ReplaceTarget> ReplaceTargetOfCommand(int command);

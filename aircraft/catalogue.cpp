// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/catalogue.h"

namespace {

// Answers lookups about models, part kinds and surfaces from constant tables whose position is the
// key: model m sits at index m - 1, kinds and surfaces at their enumerator value. The public
// functions test their arguments before indexing, so a bad one comes back as kInvalidArgument,
// nullopt or an empty span instead of reading outside a table. Resource names are put together
// from a model prefix and a table entry, while the reverse lookups scan the same command table
// that the forward ones index. Nothing here changes at run time, so the calls need no order.
constexpr std::array<const char*, kModelCount> kModelNames = {
    "&Cap 232",    "&Low Wing",   "P&attern",  "&High Wing",
    "RC B&iplane", "RC B&onanza", "RC &Extra", "RC &Trainer",
};

// Must stay in PartKind's enumerator order, because the enumerator's value is the subscript. A
// forgotten last entry would still compile and leave a null pointer for std::string to read.
constexpr std::array<const char*, kPartKindCount> kKindNames = {
    "FUSE",  "WING01T", "WING01B", "WING02T", "WING02B", "STAB01T", "STAB01B", "STAB02T", "STAB02B",
    "LEG01", "LEG02",   "PANT01",  "PANT02",  "SPINNER", "CANOPY",  "PILOT",   "WHEELS",
};

// Parallel to kKindNames: index 0 and 9 to 16 are fuselage, 1 to 4 wing, 5 to 8 stab. The three
// load orders below state the same membership the other way round, so a kind that moves must move
// in both places.
constexpr std::array<PartGroup, kPartKindCount> kKindGroups = {
    PartGroup::Fuselage, PartGroup::Wing,     PartGroup::Wing,     PartGroup::Wing,
    PartGroup::Wing,     PartGroup::Stab,     PartGroup::Stab,     PartGroup::Stab,
    PartGroup::Stab,     PartGroup::Fuselage, PartGroup::Fuselage, PartGroup::Fuselage,
    PartGroup::Fuselage, PartGroup::Fuselage, PartGroup::Fuselage, PartGroup::Fuselage,
    PartGroup::Fuselage,
};

// Listed out because the group is not one run of values: FUSE is 0 and the rest start at 9.
constexpr std::array<PartKind, 9> kFuselageLoadOrder = {
    PartKind::FUSE,    PartKind::LEG01,  PartKind::LEG02, PartKind::PANT01, PartKind::PANT02,
    PartKind::SPINNER, PartKind::CANOPY, PartKind::PILOT, PartKind::WHEELS,
};
constexpr std::array<PartKind, 4> kWingLoadOrder = {PartKind::WING01T, PartKind::WING01B,
                                                    PartKind::WING02T, PartKind::WING02B};
constexpr std::array<PartKind, 4> kStabLoadOrder = {PartKind::STAB01T, PartKind::STAB01B,
                                                    PartKind::STAB02T, PartKind::STAB02B};

// These codes also begin the surface lines of a paint scheme's notes. Changing one would make
// ParseNotes refuse notes already saved with the old code.
constexpr std::array<const char*, kSurfaceCount> kSurfaceCodes = {"FSE", "RWT", "RWB", "LWT", "LWB",
                                                                  "RST", "RSB", "LST", "LSB"};

// Row is model - 1, column is the surface. The ids cannot be computed from a base: model 2 starts
// at 250 and then jumps to 258.
constexpr std::array<std::array<int, kSurfaceCount>, kModelCount> kDefaultBitmapIds = {{
    {165, 166, 167, 168, 169, 170, 171, 172, 173},
    {250, 258, 259, 260, 261, 262, 263, 264, 265},
    {251, 266, 267, 268, 269, 270, 271, 272, 273},
    {252, 274, 275, 276, 277, 278, 279, 280, 281},
    {293, 294, 295, 296, 297, 298, 299, 300, 301},
    {302, 303, 304, 305, 306, 307, 308, 309, 310},
    {311, 312, 313, 314, 315, 316, 317, 318, 319},
    {320, 321, 322, 323, 324, 325, 326, 327, 328},
}};

// Per model: Models menu, then Replace Fuselage, Wing, Horizontal Stab.
constexpr std::array<std::array<int, 4>, kModelCount> kModelCommands = {{
    {40064, 40057, 40059, 40061},
    {40017, 40058, 40060, 40062},
    {40068, 40070, 40072, 40074},
    {40069, 40071, 40073, 40075},
    {40088, 40076, 40080, 40084},
    {40089, 40077, 40081, 40085},
    {40090, 40078, 40082, 40086},
    {40091, 40079, 40083, 40087},
}};

// Does no range check. Callers test IsValidKind first, or, like SurfaceOfPart, test the result.
int KindIndex(PartKind kind) {
  return static_cast<int>(kind);
}

// Models 2..8 carry their digit in front of every name; model 1 has none.
std::string ModelPrefix(int model) {
  return model == 1 ? std::string() : std::to_string(model);
}

}  // namespace

StatusOr<std::string> ModelName(int model) {
  if (!IsValidModel(model)) return StatusOr<std::string>::Error(status::kInvalidArgument);
  return std::string(kModelNames[model - 1]);
}

StatusOr<std::string> ModelDisplayName(int model) {
  auto name = ModelName(model);
  // Passes ModelName's error on as it is.
  if (!name.ok()) return name;
  std::string shown;
  // Drops the mnemonic mark wherever it stands: "RC B&iplane" becomes "RC Biplane".
  for (char c : name.value)
    if (c != '&') shown += c;
  return shown;
}

StatusOr<std::string> PartKindName(PartKind kind) {
  if (!IsValidKind(kind)) return StatusOr<std::string>::Error(status::kInvalidArgument);
  return std::string(kKindNames[KindIndex(kind)]);
}

StatusOr<PartGroup> GroupOf(PartKind kind) {
  if (!IsValidKind(kind)) return StatusOr<PartGroup>::Error(status::kInvalidArgument);
  return kKindGroups[KindIndex(kind)];
}

std::span<const PartKind> GroupKinds(PartGroup group) {
  switch (group) {
    case PartGroup::Fuselage:
      // The span points into a constant of static storage, so it stays valid after the return.
      return kFuselageLoadOrder;
    case PartGroup::Wing:
      return kWingLoadOrder;
    case PartGroup::Stab:
      return kStabLoadOrder;
  }
  return {};
}

StatusOr<std::string> MeshResourceName(int model, PartKind kind) {
  if (!IsValidModel(model) || !IsValidKind(kind))
    return StatusOr<std::string>::Error(status::kInvalidArgument);
  // WING01T gives "IDX_WING01TMESH" for model 1 and "IDX_3WING01TMESH" for model 3.
  return "IDX_" + ModelPrefix(model) + kKindNames[KindIndex(kind)] + "MESH";
}

StatusOr<std::string> SurfaceName(int surface) {
  static constexpr std::array<const char*, kSurfaceCount> kNames = {
      "Fuselage",           "Right wing, top",   "Right wing, bottom",
      "Left wing, top",     "Left wing, bottom", "Right stab, top",
      "Right stab, bottom", "Left stab, top",    "Left stab, bottom"};
  if (!IsValidSurface(surface)) return StatusOr<std::string>::Error(status::kInvalidArgument);
  return std::string(kNames[surface]);
}

StatusOr<std::string> SurfaceCode(int surface) {
  if (!IsValidSurface(surface)) return StatusOr<std::string>::Error(status::kInvalidArgument);
  return std::string(kSurfaceCodes[surface]);
}

StatusOr<int> SurfaceSize(int surface) {
  if (!IsValidSurface(surface)) return StatusOr<int>::Error(status::kInvalidArgument);
  // Leans on the enumerator order: FSE to LWB are 0 to 4, the stab surfaces 5 to 8. The sizes must
  // agree with kRects in paint_scheme.cpp.
  return surface <= LWB ? 256 : 128;
}

StatusOr<PartGroup> SurfaceGroup(int surface) {
  if (!IsValidSurface(surface)) return StatusOr<PartGroup>::Error(status::kInvalidArgument);
  // Has to come first: FSE is 0 and would pass the wing test below.
  if (surface == FSE) return PartGroup::Fuselage;
  return surface <= LWB ? PartGroup::Wing : PartGroup::Stab;
}

std::optional<int> SurfaceOfPart(PartKind kind) {
  int k = KindIndex(kind);
  // Works because the first nine kinds line up with the nine surfaces: WING01T and RWT are both 1,
  // STAB02B and LSB both 8. LEG01 is 9 and falls through. Reordering either enum alone breaks the
  // match.
  if (k >= 0 && k < kSurfaceCount) return k;
  return std::nullopt;
}

StatusOr<int> DefaultBitmapId(int model, int surface) {
  if (!IsValidModel(model) || !IsValidSurface(surface))
    return StatusOr<int>::Error(status::kInvalidArgument);
  return kDefaultBitmapIds[model - 1][surface];
}

StatusOr<std::string> DefaultBitmapName(int model, int surface) {
  if (!IsValidModel(model) || !IsValidSurface(surface))
    return StatusOr<std::string>::Error(status::kInvalidArgument);
  return ModelPrefix(model) + "Default" + kSurfaceCodes[surface] + ".bmp";
}

StatusOr<int> TrimBitmapId(int model, int surface, int trim) {
  // Trim 0 uses the irregular table ids, and DefaultBitmapId does its own checks.
  if (trim == 0) return DefaultBitmapId(model, surface);
  if (!IsValidModel(model) || !IsValidSurface(surface) || trim < 1 || trim >= kTrimCount)
    return StatusOr<int>::Error(status::kInvalidArgument);
  // Model 3, trim 2, surface 5 gives 3000 + 200 + 20 + 5 = 3225. Ids cannot collide while surfaces
  // stay below 10 and trims below 10.
  return 3000 + (model - 1) * 100 + trim * 10 + surface;
}

StatusOr<std::string> TrimBitmapName(int model, int surface, int trim) {
  if (trim == 0) return DefaultBitmapName(model, surface);
  // Called only for its range checks; the id itself is not used.
  if (!TrimBitmapId(model, surface, trim).ok())
    return StatusOr<std::string>::Error(status::kInvalidArgument);
  return ModelPrefix(model) + "Trim" + std::to_string(trim) + kSurfaceCodes[surface] + ".png";
}

StatusOr<int> ModelPage(int model) {
  if (!IsValidModel(model)) return StatusOr<int>::Error(status::kInvalidArgument);
  return model <= 4 ? 1 : 2;
}

StatusOr<int> ModelsMenuCommand(int model) {
  if (!IsValidModel(model)) return StatusOr<int>::Error(status::kInvalidArgument);
  return kModelCommands[model - 1][0];
}

StatusOr<int> ReplaceCommand(PartGroup group, int model) {
  if (!IsValidModel(model) || !IsValidGroup(group))
    return StatusOr<int>::Error(status::kInvalidArgument);
  // Column 0 is the Models menu, so groups are shifted by one: Wing (1) for model 2 reads column
  // 2, 40060.
  return kModelCommands[model - 1][1 + static_cast<int>(group)];
}

std::optional<int> ModelOfModelsCommand(int command) {
  // A scan, since the ids follow no order by model (40064, 40017, 40068).
  for (int m = 1; m <= kModelCount; ++m)
    if (kModelCommands[m - 1][0] == command) return m;
  return std::nullopt;
}

// The inverse of ReplaceCommand. Column 0 is left out, so 40060 gives Wing and model 2, but the
// Models command 40064 gives nullopt.
std::optional<ReplaceTarget> ReplaceTargetOfCommand(int command) {
  for (int m = 1; m <= kModelCount; ++m)
    for (int g = 0; g < 3; ++g)
      if (kModelCommands[m - 1][1 + g] == command)
        return ReplaceTarget{static_cast<PartGroup>(g), m};
  return std::nullopt;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the catalogue's lookups against fixed expected values: resource names, bitmap ids,
// surface data, part groups and menu commands. Models are numbered from 1 while parts and surfaces
// count from 0, so the loops start differently. Many lookups return a value with a status, and the
// last test checks that status for arguments outside the ranges. Lookups without a status answer
// with an empty optional or an empty list instead. The tests share no state and can run in any
// order.
TEST(Catalogue, MeshResourceNames) {
  struct Case {
    int model;
    PartKind kind;
    const char* name;
  } cases[] = {
      {1, PartKind::FUSE, "IDX_FUSEMESH"},        {2, PartKind::FUSE, "IDX_2FUSEMESH"},
      {8, PartKind::STAB02B, "IDX_8STAB02BMESH"}, {8, PartKind::WHEELS, "IDX_8WHEELSMESH"},
      {4, PartKind::WING01B, "IDX_4WING01BMESH"},
  };
  for (const Case& c : cases) EXPECT_EQ(MeshResourceName(c.model, c.kind).value, c.name);

  // A set drops duplicates, so the size reaches 136 only if the 8 models times 17 kinds all give
  // different names.
  std::set<std::string> all;
  for (int m = 1; m <= kModelCount; ++m)
    for (int k = 0; k < kPartKindCount; ++k)
      all.insert(MeshResourceName(m, static_cast<PartKind>(k)).value);
  EXPECT_EQ(all.size(), 136u);
}

TEST(Catalogue, DefaultBitmapsFollowTheTableNotArithmetic) {
  // No formula fits these ids. FSE goes from 250 to 252 between models 2 and 4, and RWT is 8 above
  // FSE, which would put model 8's LSB at 250 + 6 + 64 = 320, but the table holds 328.
  EXPECT_EQ(DefaultBitmapId(2, FSE).value, 250);
  EXPECT_EQ(DefaultBitmapId(2, RWT).value, 258);
  EXPECT_EQ(DefaultBitmapId(1, LSB).value, 173);
  EXPECT_EQ(DefaultBitmapId(4, FSE).value, 252);
  EXPECT_EQ(DefaultBitmapId(8, LSB).value, 328);
  // Model 1 carries no number in its names; the other models put theirs in front.
  EXPECT_EQ(DefaultBitmapName(1, FSE).value, "DefaultFSE.bmp");
  EXPECT_EQ(DefaultBitmapName(2, FSE).value, "2DefaultFSE.bmp");
  EXPECT_EQ(DefaultBitmapName(8, LSB).value, "8DefaultLSB.bmp");

  std::set<int> ids;
  for (int m = 1; m <= kModelCount; ++m)
    for (int s = 0; s < kSurfaceCount; ++s) ids.insert(DefaultBitmapId(m, s).value);
  // 8 models times 9 surfaces, with no id shared between two of them.
  EXPECT_EQ(ids.size(), 72u);
}

TEST(Catalogue, Surfaces) {
  // The three arrays run in parallel, indexed by surface number, so an entry must sit at the same
  // place in each.
  const char* codes[] = {"FSE", "RWT", "RWB", "LWT", "LWB", "RST", "RSB", "LST", "LSB"};
  const int sizes[] = {256, 256, 256, 256, 256, 128, 128, 128, 128};
  const PartGroup groups[] = {PartGroup::Fuselage, PartGroup::Wing, PartGroup::Wing,
                              PartGroup::Wing,     PartGroup::Wing, PartGroup::Stab,
                              PartGroup::Stab,     PartGroup::Stab, PartGroup::Stab};
  for (int s = 0; s < kSurfaceCount; ++s) {
    EXPECT_EQ(SurfaceCode(s).value, codes[s]);
    EXPECT_EQ(SurfaceSize(s).value, sizes[s]);
    EXPECT_EQ(SurfaceGroup(s).value, groups[s]);
    // The first nine part kinds have the same numbers as the surfaces they carry, which is why s
    // can be cast directly.
    EXPECT_EQ(SurfaceOfPart(static_cast<PartKind>(s)), s);
  }
  // The loop above only casts numbers; this line ties a named part to a named surface, so
  // reordering either list shows up.
  EXPECT_EQ(SurfaceOfPart(PartKind::WING02T), LWT);
  for (int k = kSurfaceCount; k < kPartKindCount; ++k)
    EXPECT_FALSE(SurfaceOfPart(static_cast<PartKind>(k)).has_value());
}

TEST(Catalogue, GroupsAndLoadOrder) {
  auto fuselage = GroupKinds(PartGroup::Fuselage);
  // Stops the test here if the list is short, because the lines below index into it.
  ASSERT_EQ(fuselage.size(), 9u);
  EXPECT_EQ(fuselage[0], PartKind::FUSE);
  EXPECT_EQ(fuselage[1], PartKind::LEG01);  // second, though slot 9 of the part order
  EXPECT_EQ(fuselage[8], PartKind::WHEELS);
  EXPECT_EQ(GroupKinds(PartGroup::Wing).size(), 4u);
  EXPECT_EQ(GroupKinds(PartGroup::Stab)[3], PartKind::STAB02B);

  // Every kind is in exactly the group GroupOf names.
  int counted = 0;
  for (PartGroup g : {PartGroup::Fuselage, PartGroup::Wing, PartGroup::Stab})
    for (PartKind k : GroupKinds(g)) {
      // Goes from group to kind and back. A kind listed in two groups would fail here for one of
      // them, and a kind in none would make the count below fall short of 17.
      EXPECT_EQ(GroupOf(k).value, g);
      ++counted;
    }
  EXPECT_EQ(counted, kPartKindCount);
}

TEST(Catalogue, ModelsAndCommands) {
  // The ampersand marks the access key in a menu text; the display name is the same text without
  // it.
  EXPECT_EQ(ModelName(3).value, "P&attern");
  EXPECT_EQ(ModelDisplayName(3).value, "Pattern");
  EXPECT_EQ(ModelDisplayName(5).value, "RC Biplane");
  for (int m = 1; m <= kModelCount; ++m) {
    EXPECT_EQ(ModelPage(m).value, m <= 4 ? 1 : 2);
    // The command made for a model must lead back to that model, since a menu handler receives
    // nothing but the id.
    EXPECT_EQ(ModelOfModelsCommand(ModelsMenuCommand(m).value), m);
    for (PartGroup g : {PartGroup::Fuselage, PartGroup::Wing, PartGroup::Stab}) {
      auto target = ReplaceTargetOfCommand(ReplaceCommand(g, m).value);
      ASSERT_TRUE(target.has_value());
      EXPECT_EQ(target->group, g);
      EXPECT_EQ(target->model, m);
    }
  }
  // The round trips would still pass if both directions were shifted alike, so these literals pin
  // the actual numbers.
  EXPECT_EQ(ModelsMenuCommand(2).value, 40017);
  EXPECT_EQ(ReplaceCommand(PartGroup::Stab, 8).value, 40087);
  EXPECT_FALSE(ModelOfModelsCommand(40057).has_value());
  EXPECT_FALSE(ReplaceTargetOfCommand(40064).has_value());
}

TEST(Catalogue, OutOfRangeArgumentsAreRejected) {
  // 0 is refused because models start at 1, and 9 is the first number past the last model.
  for (int bad : {0, 9, -1, 1000}) {
    EXPECT_EQ(ModelName(bad).status, status::kInvalidArgument) << bad;
    EXPECT_EQ(MeshResourceName(bad, PartKind::FUSE).status, status::kInvalidArgument);
    EXPECT_EQ(DefaultBitmapId(bad, 0).status, status::kInvalidArgument);
    EXPECT_EQ(DefaultBitmapName(bad, 0).status, status::kInvalidArgument);
    EXPECT_EQ(ModelPage(bad).status, status::kInvalidArgument);
    EXPECT_EQ(ModelsMenuCommand(bad).status, status::kInvalidArgument);
  }
  for (int bad : {-1, 9, 100}) {
    EXPECT_EQ(SurfaceCode(bad).status, status::kInvalidArgument);
    EXPECT_EQ(SurfaceSize(bad).status, status::kInvalidArgument);
    EXPECT_EQ(SurfaceGroup(bad).status, status::kInvalidArgument);
    EXPECT_EQ(DefaultBitmapId(1, bad).status, status::kInvalidArgument);
  }
  // A cast can put any number into a PartKind, so the lookups have to check the range themselves;
  // 17 is the first past the end.
  for (int bad : {-1, 17, 99}) {
    const PartKind kind = static_cast<PartKind>(bad);
    EXPECT_EQ(MeshResourceName(1, kind).status, status::kInvalidArgument);
    EXPECT_EQ(GroupOf(kind).status, status::kInvalidArgument);
    EXPECT_FALSE(SurfaceOfPart(kind).has_value());
  }
  EXPECT_TRUE(GroupKinds(static_cast<PartGroup>(3)).empty());
  EXPECT_EQ(ReplaceCommand(static_cast<PartGroup>(3), 1).status, status::kInvalidArgument);
}

}  // namespace

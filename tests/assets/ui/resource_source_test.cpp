// SPDX-License-Identifier: GPL-3.0-or-later
// The cursor and icon source written by the generator compiles and serves the generated images.
#include <gtest/gtest.h>

#include "assets/generator/ui/stand_in_renderer.h"
#include "assets/generator/ui/ui_art.h"
#include "assets/resources.h"

namespace {

// Runs the generator again and compares its result with the images built into the program, so
// embedded data that no longer matches the generator fails here.
TEST(UiArtSource, FindsTheCursorAndTheIconByTheirIds) {
  const artgen::UiArt art = artgen::GenerateInterfaceArt(artgen::ui::RenderStandInPart);
  const platform::CursorImage* cursor = assets::FindCursor(188);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->hotX, 7);
  EXPECT_EQ(cursor->hotY, 11);
  EXPECT_EQ(cursor->image.width, 32);
  EXPECT_EQ(cursor->image.height, 32);
  EXPECT_EQ(cursor->image.pixels, art.cursor.pixels);

  const platform::IconImage* icon = assets::FindIcon(101);
  ASSERT_NE(icon, nullptr);
  // Must stop on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(icon->sizes.size(), art.iconSizes.size());
  for (size_t i = 0; i < icon->sizes.size(); ++i) {
    EXPECT_EQ(icon->sizes[i].width, art.iconSizes[i].width);
    EXPECT_EQ(icon->sizes[i].pixels, art.iconSizes[i].pixels);
  }
  // Cursors and icons are looked up separately: the icon's id finds no cursor and the cursor's id
  // no icon.
  EXPECT_EQ(assets::FindCursor(101), nullptr);
  EXPECT_EQ(assets::FindCursor(189), nullptr);
  EXPECT_EQ(assets::FindIcon(188), nullptr);
}

}  // namespace

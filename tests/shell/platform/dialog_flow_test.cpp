// SPDX-License-Identifier: GPL-3.0-or-later
// The help dialogs' statics flowed as prose, measured by a stand-in for the dialog font at
// 100 % and 200 %.
#include "shell/platform/qt/dialog_flow.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/resource_tables.h"
#include "common/ids.h"
#include "shell/platform/qt/dialog_units.h"

namespace platform::qt {
namespace {

// A font of fixed-width letters: words wrap greedily at the width, '\n' breaks the line.
struct Font {
  int charWidth, lineHeight;
  int Height(const std::string& text, int width) const {
    const int perLine = std::max(1, width / charWidth);
    int lines = 0;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
      int column = 0;
      ++lines;
      std::istringstream words(paragraph);
      for (std::string word; words >> word;) {
        const int need = column == 0 ? int(word.size()) : column + 1 + int(word.size());
        if (need > perLine && column > 0) {
          ++lines;
          column = int(word.size());
        } else {
          column = need;
        }
      }
    }
    return std::max(1, lines) * lineHeight;
  }
  DialogBaseUnits Base() const { return BaseUnitsFromFont(52 * charWidth, lineHeight); }
};

struct Laid {
  FlowedDialog flow;
  const DialogTemplate* dialog;
  std::vector<Rect> rects;
};

Laid Lay(int id, const Font& font, double heightScale = 1.0) {
  Laid laid{{}, FindDialogTemplate(id), {}};
  const DialogBaseUnits base = font.Base();
  for (const DialogItem& item : laid.dialog->items)
    laid.rects.push_back(DialogUnitsToPixels(base, item.x, item.y, item.width, item.height));
  laid.flow = FlowStatics(
      laid.dialog->items, laid.rects,
      [&](const std::string& text, int width) {
        return int(font.Height(text, width) * heightScale);
      },
      font.lineHeight / 2);
  return laid;
}

const Font kFonts[] = {{6, 13}, {12, 26}};  // 100 % and 200 %

TEST(DialogFlow, ASentenceSplitOverStaticsIsOneParagraph) {
  for (const Font& font : kFonts) {
    const Laid demo = Lay(resource_id::kDemoHelpDialog, font);
    // Title, Control Panel, Paint Booth (three statics), Next Step, Mouse, Keyboard heading,
    // Keyboard (two), View Model Buttons, the buttons (two), Flight Simulator (three).
    ASSERT_EQ(demo.flow.blocks.size(), 10u);
    const TextBlock& booth = demo.flow.blocks[2];
    EXPECT_EQ(booth.items.size(), 3u);
    EXPECT_NE(booth.text.find("click on the fuselage bitmap to apply the new color."),
              std::string::npos);
    EXPECT_NE(booth.text.find("for the next trim of the bitmap shown in the Demo program."),
              std::string::npos);
    EXPECT_NE(demo.flow.blocks[9].text.find("press the ESC key to start over"), std::string::npos);
    const Laid workshop = Lay(resource_id::kWorkshopHelpDialog, font);
    bool joined = false;
    for (const TextBlock& b : workshop.flow.blocks)
      joined |= b.text.find("don't intend to modify the aircraft, press") != std::string::npos;
    EXPECT_TRUE(joined);
  }
}

TEST(DialogFlow, EveryTextStaysWholeAndInOrder) {
  for (int id : {resource_id::kDemoHelpDialog, resource_id::kWorkshopHelpDialog,
                 resource_id::kAboutDialog}) {
    const Laid laid = Lay(id, kFonts[0]);
    size_t next = 0;
    for (const TextBlock& b : laid.flow.blocks) {
      size_t at = 0;
      for (size_t i : b.items) {
        while (next < laid.dialog->items.size() &&
               laid.dialog->items[next].kind != DialogItemKind::Static)
          ++next;
        EXPECT_EQ(i, next++) << id;
        const std::string& text = laid.dialog->items[i].text;
        const size_t found = b.text.find(text, at);
        ASSERT_NE(found, std::string::npos) << text;
        // Joined texts meet at exactly one space.
        if (at > 0) {
          EXPECT_EQ(b.text.substr(at, found - at).size(), 0u) << text;
        }
        at = found + text.size();
        if (at < b.text.size() && b.text[at] == ' ' && text.back() != ' ') ++at;
      }
      EXPECT_EQ(at, b.text.size());
    }
  }
}

TEST(DialogFlow, ParagraphsFollowAtOneGapAndNeverOverlap) {
  for (const Font& font : kFonts) {
    const Laid demo = Lay(resource_id::kDemoHelpDialog, font);
    const int gap = font.lineHeight / 2;
    const std::vector<TextBlock>& b = demo.flow.blocks;
    for (size_t i = 2; i < b.size(); ++i) {
      const int space = b[i].rect.top - b[i - 1].rect.bottom;
      // A heading's text follows on the next line; paragraphs one gap apart.
      const bool heading = b[i - 1].text.back() == ':';
      EXPECT_EQ(space, heading ? 0 : gap) << b[i].text.substr(0, 30);
    }
    for (const TextBlock& block : b)
      EXPECT_EQ(block.rect.Height(), font.Height(block.text, block.rect.Width()));
    // The text ends above the OK button (moved down when the text needs the room).
    EXPECT_LE(b.back().rect.bottom, demo.flow.others.back().top);
  }
}

TEST(DialogFlow, TextThatNeedsMoreRoomMovesTheButtonDownAndGrowsTheBox) {
  const Laid tall = Lay(resource_id::kDemoHelpDialog, kFonts[0], 2.0);
  ASSERT_GT(tall.flow.extraHeight, 0);
  const Rect ok = tall.flow.others.back();
  EXPECT_EQ(ok.top, tall.rects.back().top + tall.flow.extraHeight);
  EXPECT_LE(tall.flow.blocks.back().rect.bottom, ok.top);
  // The icon beside the title stays where it was.
  EXPECT_EQ(tall.flow.others.front(), tall.rects.front());
}

TEST(DialogFlow, ContinuesSentence) {
  EXPECT_TRUE(ContinuesSentence("bitmap to apply", "the new color."));
  EXPECT_TRUE(ContinuesSentence("press the ESC ", "key to start over."));
  EXPECT_FALSE(ContinuesSentence("present.", "NEXT STEP Button"));
  EXPECT_FALSE(ContinuesSentence("Keyboard:", "you can"));
  EXPECT_FALSE(ContinuesSentence("REPLACE Button", "The Replace button"));
  EXPECT_FALSE(ContinuesSentence("", "text"));
}

}  // namespace
}  // namespace platform::qt

// SPDX-License-Identifier: GPL-3.0-or-later
// A help dialog's statics as prose: a static that carries on the sentence of the one above it
// joins it in one paragraph, and each paragraph follows the one above at a small gap, as tall
// as its text set in the dialog font; the text under a heading (a static that ends without a
// full stop) follows it on the next line. Free of Qt so it can be tested alone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/platform/window_system.h"

namespace platform::qt {

// True when `next` goes on with the sentence `previous` left open: no closing mark (. : ! ?)
// at the end of `previous`, and `next` starts in lower case.
bool ContinuesSentence(const std::string& previous, const std::string& next);

// One paragraph: the statics it joins (indices into the items) and where it goes.
struct TextBlock {
  std::vector<size_t> items;
  std::string text;
  Rect rect;
};

struct FlowedDialog {
  std::vector<TextBlock> blocks;
  std::vector<Rect> others;  // every item that is not a static, in item order, moved down if needed
  int extraHeight = 0;       // how much taller the dialog gets for text that needs more room
};

// items and rects: the template's items and their rectangles in pixels. height(text, width):
// the pixel height of the text wrapped to that width. gap: the space between two paragraphs.
// Statics one below the other with the same left edge and width form a column; a column keeps
// its first top.
FlowedDialog FlowStatics(const std::vector<DialogItem>& items, const std::vector<Rect>& rects,
                         const std::function<int(const std::string&, int)>& height, int gap);

}  // namespace platform::qt

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/platform/qt/dialog_flow.h"

#include <algorithm>
#include <cctype>

namespace platform::qt {

namespace {

bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A heading ends without a full stop (or with a colon); its text follows on the next line.
bool IsHeading(const std::string& text) {
  auto end = std::find_if_not(text.rbegin(), text.rend(), IsSpace);
  return end != text.rend() && std::string_view(".!?").find(*end) == std::string_view::npos;
}

}  // namespace

bool ContinuesSentence(const std::string& previous, const std::string& next) {
  auto end = std::find_if_not(previous.rbegin(), previous.rend(), IsSpace);
  auto start = std::find_if_not(next.begin(), next.end(), IsSpace);
  if (end == previous.rend() || start == next.end()) return false;
  if (std::string_view(".:!?").find(*end) != std::string_view::npos) return false;
  return std::islower(static_cast<unsigned char>(*start)) != 0;
}

FlowedDialog FlowStatics(const std::vector<DialogItem>& items, const std::vector<Rect>& rects,
                         const std::function<int(const std::string&, int)>& height, int gap) {
  FlowedDialog out;
  // Paragraphs: a static joins the block above when it sits in the same column and carries on
  // its sentence. Joined texts meet at one space.
  struct Column {
    int left, width, top;
    size_t firstBlock;
    int templateBottom;
  };
  std::vector<Column> columns;
  std::vector<size_t> columnOfBlock;
  for (size_t i = 0; i < items.size() && i < rects.size(); ++i) {
    if (items[i].kind != DialogItemKind::Static) continue;
    const Rect& r = rects[i];
    const bool sameColumn = !columns.empty() && columns.back().left == r.left &&
                            columns.back().width == r.Width() && !out.blocks.empty() &&
                            columnOfBlock.back() == columns.size() - 1 &&
                            r.top >= out.blocks.back().rect.top;
    if (!sameColumn) columns.push_back({r.left, r.Width(), r.top, out.blocks.size(), r.bottom});
    Column& column = columns.back();
    column.templateBottom = std::max(column.templateBottom, r.bottom);
    if (sameColumn && ContinuesSentence(out.blocks.back().text, items[i].text)) {
      TextBlock& block = out.blocks.back();
      const bool spaced = (!block.text.empty() && IsSpace(block.text.back())) ||
                          (!items[i].text.empty() && IsSpace(items[i].text.front()));
      if (!spaced) block.text += ' ';
      block.text += items[i].text;
      block.items.push_back(i);
      continue;
    }
    out.blocks.push_back({{i}, items[i].text, r});
    columnOfBlock.push_back(columns.size() - 1);
  }
  // Each column from its first top down: every paragraph as tall as its text.
  int overflow = 0;
  int lowestTemplateBottom = 0;
  for (size_t c = 0; c < columns.size(); ++c) {
    int y = columns[c].top;
    const TextBlock* above = nullptr;
    for (size_t b = 0; b < out.blocks.size(); ++b) {
      if (columnOfBlock[b] != c) continue;
      Rect& r = out.blocks[b].rect;
      if (above && !IsHeading(above->text)) y += gap;
      above = &out.blocks[b];
      const int h = std::max(1, height(out.blocks[b].text, r.Width()));
      r = Rect{r.left, y, r.right, y + h};
      y += h;
    }
    overflow = std::max(overflow, y - columns[c].templateBottom);
    lowestTemplateBottom = std::max(lowestTemplateBottom, columns[c].templateBottom);
  }
  // What stood below the text moves down as far as the text grew.
  out.extraHeight = std::max(0, overflow);
  for (size_t i = 0; i < items.size() && i < rects.size(); ++i) {
    if (items[i].kind == DialogItemKind::Static) continue;
    Rect r = rects[i];
    if (r.top >= lowestTemplateBottom) {
      r.top += out.extraHeight;
      r.bottom += out.extraHeight;
    }
    out.others.push_back(r);
  }
  return out;
}

}  // namespace platform::qt

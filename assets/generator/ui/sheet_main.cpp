// Writes every interface image as a BMP and a contact sheet of them all as a PNG, using plain
// silhouettes for the part pictures, so the art can be looked at without the meshes.
#include <algorithm>
#include <cstdio>
#include <string>

#include "assets/generator/text.h"
#include "assets/generator/ui/stand_in_renderer.h"
#include "assets/generator/ui/ui_art.h"

using namespace artgen;

int main(int argc, char** argv) {
  // "--cursor-source FILE" writes only the cursor and icon source.
  if (argc == 3 && std::string(argv[1]) == "--cursor-source") {
    const UiArt art = GenerateInterfaceArt(ui::RenderStandInPart);
    return WriteCursorAndIconSource(art, argv[2]) ? 0 : 1;
  }
  const std::string dir = argc > 1 ? argv[1] : ".";
  const UiArt art = GenerateInterfaceArt(ui::RenderStandInPart);

  bool ok = true;
  for (const UiBitmap& b : art.bitmaps) {
    const std::string name = dir + "/ui_" + std::to_string(b.id) + ".bmp";
    ok &= WriteFileIfChanged(name, EncodeBmp(b.image, b.bitsPerPixel));
  }
  ok &= WriteFileIfChanged(dir + "/ui_cursor188.png", EncodePng(art.cursor));
  ok &= WriteCursorAndIconSource(art, dir + "/ui_cursor_icon.cpp");

  // Contact sheet: images in rows at full size on a neutral grey, each with its id.
  Font font;
  font.Open("Liberation Sans", "Bold");
  font.SetPixelSize(12);
  const int sheetW = 2200, gap = 12, label = 16;
  int x = gap, y = gap, rowH = 0;
  struct Placed { const Image* img; int x, y; std::string text; };
  std::vector<Placed> placed;
  std::vector<Image> extras = {art.cursor};
  for (const Image& i : art.iconSizes) extras.push_back(i);
  auto place = [&](const Image& img, std::string text) {
    if (x + img.width > sheetW - gap) { x = gap; y += rowH + label + gap; rowH = 0; }
    placed.push_back({&img, x, y + label, std::move(text)});
    x += std::max(img.width, 60) + gap;
    rowH = std::max(rowH, img.height);
  };
  for (const UiBitmap& b : art.bitmaps)
    place(b.image, std::to_string(b.id) + (b.label.empty() ? "" : " " + b.label));
  place(extras[0], "cursor 188");
  for (size_t i = 1; i < extras.size(); ++i) place(extras[i], "icon 101");
  Image sheet(sheetW, y + rowH + label + gap, Rgb(0x50, 0x50, 0x60));
  for (const Placed& p : placed) {
    font.Draw(sheet, p.x, p.y - 4, p.text, Rgb(0xFF, 0xFF, 0xFF));
    Blit(sheet, *p.img, p.x, p.y);
  }
  ok &= WriteFileIfChanged(dir + "/ui_contact_sheet.png", EncodePng(sheet));
  if (!ok) std::fprintf(stderr, "wingloft_uiart_sheet: could not write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}

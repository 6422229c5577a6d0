// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every interface image as a BMP and a contact sheet of them all as a PNG, using plain
// silhouettes for the part pictures, so the art can be looked at without the meshes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "assets/generator/aircraft.h"
#include "assets/generator/text.h"
#include "assets/generator/ui/mesh_part_renderer.h"
#include "assets/generator/ui/stand_in_renderer.h"
#include "assets/generator/ui/ui_art.h"

using namespace artgen;

namespace {

// PNG files are compressed in parallel: the sheets are large and the build waits for them.
class PngQueue {
 public:
  // Takes its own copy of the image, so the caller may drop or change the original. Nothing is
  // encoded or written until WriteAll.
  void Add(std::string path, Image img) { jobs_.push_back({std::move(path), std::move(img)}); }
  // Runs one thread per queued image, waits for them all and empties the queue. Returns false if
  // any write failed, and true for an empty queue.
  bool WriteAll() {
    std::vector<std::thread> threads;
    // Chars rather than bools, because vector<bool> packs several flags into one byte and threads
    // setting neighbouring flags would race. It is sized before the threads start, so no element
    // moves under them.
    std::vector<char> ok(jobs_.size(), 0);
    for (size_t i = 0; i < jobs_.size(); ++i)
      threads.emplace_back(
          [this, &ok, i] { ok[i] = WriteFileIfChanged(jobs_[i].path, EncodePng(jobs_[i].img)); });
    // The threads read jobs_ and write ok by reference, so all must finish before either is
    // touched again.
    for (std::thread& t : threads) t.join();
    jobs_.clear();
    return std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
  }

 private:
  struct Job {
    std::string path;
    Image img;
  };
  std::vector<Job> jobs_;
};

// Mock-ups of the program's screens at 1150x738, composed the way the program draws them, so
// the art can be judged in place.
struct Mock {
  // Held by reference: the art must outlive the mock-up.
  const UiArt& art;
  Image screen;
  Font font;
  Mock(const UiArt& a, uint32_t clear) : art(a), screen(1150, 738, clear) {
    font.Open("Liberation Sans", "Bold");
    font.SetPixelSize(12);
  }
  // An id that the art does not contain is skipped, leaving the screen as it was.
  void Draw(int id, int x, int y) {
    if (const UiBitmap* b = FindUiBitmap(art, id)) Blit(screen, b->image, x, y, 0xFFFF00FFu);
  }
  void Text(int x, int y, const char* text, uint32_t colour) {
    // y is the top of the line; the baseline lies 11 pixels lower. Callers pass plain RGB, and the
    // alpha bits are set here.
    font.Draw(screen, x, y + 11, text, colour | 0xFF000000u);
  }
  void Tiles(int id) {
    // 1150 / 256 + 1 is 5 tiles, reaching 1280 and so covering the full width.
    for (int i = 0; i < 1150 / 256 + 1; ++i) Draw(id, 256 * i, 0);
  }
};

// Each block composes one screen on a fresh Mock and queues a copy of it, so the files appear only
// once the queue is written. Draw order matters, since later images cover earlier ones. w and h
// are the screen's centre (575, 369), and most positions are offsets from it or from the right and
// bottom edges.
void WriteMockups(const UiArt& art, const std::string& dir, PngQueue& png) {
  const int W = 1150, H = 738, w = W / 2, h = H / 2, X = W - 300;
  {
    Mock m(art, Rgb(0x50, 0x50, 0x60));
    m.Draw(180, w - 118, 15);
    m.Text(w - 180, 65, "Welcome to Wingloft, Version 1.3 Demo.", 0xE0FFE0);
    m.Draw(213, w - 460, 110);
    m.Draw(214, w - 128, 110);
    m.Draw(215, w + 204, 110);
    m.Text(w - 50, 640, "Press To Start", 0xE0FFE0);
    png.Add(dir + "/ui_screen_welcome.png", m.screen);
  }
  // The three variants share the background, the left and right columns and most buttons; the
  // middle column and the marker's height differ.
  for (int variant = 0; variant < 3; ++variant) {
    Mock m(art, Rgb(0x90, 0x90, 0xA0));
    m.Tiles(193);
    m.Draw(192, w - 128, 0);
    // Zero means that no marker is drawn in the left column, as in variant 0.
    int markerY = 0;
    if (variant == 0) {
      m.Draw(194, w - 128, 60);
      m.Draw(195, w - 128, 324);
    } else if (variant == 1) {
      m.Draw(214, w - 128, 60);
      m.Draw(216, w - 128, 70 + 123 * 2);
      markerY = 298;
    } else {
      m.Draw(246, w - 128, 60);
      m.Text(w - 60, 92, "Horizontal Stab", 0xA03000);
      m.Text(w + 13, 130, "-50", 0x004080);
      m.Text(w + 16, 175, " 7", 0x004080);
      m.Text(w + 16, 220, "50", 0x004080);
      markerY = 504;
    }
    m.Draw(196, w - 400, 80);
    m.Draw(197, w - 400, 258);
    m.Draw(198, w - 400, 436);
    // Drawn after 197 so that it lies on top of it.
    if (variant == 1) m.Draw(241, w - 400 + 60, 258 + 68);  // hover over Wing, Change size
    if (markerY) m.Draw(217, w - 340, markerY);
    m.Draw(199, w + 150, 80);
    m.Draw(217, w + 210, 124);
    m.Draw(variant == 1 ? 243 : 210, w + 250, 460);
    m.Draw(211, w + 230, 532);
    if (variant == 1) m.Draw(212, w + 145, 480);
    png.Add(dir + "/ui_screen_workshop" + std::to_string(variant) + ".png", m.screen);
  }
  {
    Mock m(art, Rgb(0x50, 0x70, 0xA8));
    m.Tiles(221);
    m.Draw(220, w - 128, 0);
    // Flat boxes instead of bitmaps: a grey square of 256 pixels centred 32 above the middle of
    // the screen's height, with a red block inside it.
    FillRect(m.screen, X, h - 160, X + 256, h + 96, Rgb(0xE0, 0xE0, 0xE0));
    FillRect(m.screen, X + 40, h - 120, X + 200, h + 40, Rgb(0xC0, 0x20, 0x20));
    m.Draw(174, X + 5, h + 108);
    m.Draw(176, X + 57, h + 108);
    const int Y = h + h / 2 + 20;
    m.Draw(210, X + 46, Y);
    m.Draw(244, X + 140, Y);
    m.Draw(164, W - 300, H - 86);
    m.Draw(179, W - 268, H - 54);
    png.Add(dir + "/ui_screen_booth.png", m.screen);
  }
  {
    Mock m(art, Rgb(0x50, 0x70, 0xA8));
    m.Tiles(221);
    m.Draw(245, w - 128, 0);
    m.Draw(164, W - 300, H - 86);
    m.Draw(179, W - 226, H - 54);
    png.Add(dir + "/ui_screen_view.png", m.screen);
  }
  {
    Mock m(art, Rgb(0x50, 0x70, 0xA8));
    // Top left corner of the panel, at (400, 144). Everything else on this screen is placed
    // relative to it, so the group moves together.
    const int x0 = w - 175, y0 = h - 225;
    m.Draw(182, x0, y0);
    m.Draw(185, x0 + 247, y0 + 100);
    m.Draw(183, x0 + 290, y0 + 215);
    m.Draw(183, x0 + 290, y0 + 232);
    m.Draw(184, x0 + 53, y0 + 159);
    m.Text(x0 + 263, y0 + 363, " 6", 0x004080);
    png.Add(dir + "/ui_screen_control_panel.png", m.screen);
  }
}

// Contact sheet: images in rows at full size on a neutral grey, each with its id.
Image ContactSheet(const UiArt& art) {
  // Works in two passes, because the sheet's height is known only once every image has a place:
  // place() records positions row by row, then the sheet is allocated and the images and labels
  // are drawn.
  Font font;
  font.Open("Liberation Sans", "Bold");
  font.SetPixelSize(12);
  const int sheetW = 2200, gap = 12, label = 16;
  int x = gap, y = gap, rowH = 0;
  // Points at images owned by art and extras rather than copying them, so neither may change until
  // the sheet is drawn.
  struct Placed {
    const Image* img;
    int x, y;
    std::string text;
  };
  std::vector<Placed> placed;
  std::vector<Image> extras = {art.cursor};
  // extras must be complete before the first place() call: growing it later could move its images
  // and leave the recorded pointers dangling.
  for (const Image& i : art.iconSizes) extras.push_back(i);
  auto place = [&](const Image& img, std::string text) {
    // Starts a new row when the image would cross the right margin, moving down by the tallest
    // image of the finished row plus its label band.
    if (x + img.width > sheetW - gap) {
      x = gap;
      y += rowH + label + gap;
      rowH = 0;
    }
    placed.push_back({&img, x, y + label, std::move(text)});
    // Steps by the wider of image and label, so a long label over a small image does not run into
    // the next one.
    x += std::max(img.width, font.Measure(placed.back().text).width) + gap;
    rowH = std::max(rowH, img.height);
  };
  for (const UiBitmap& b : art.bitmaps)
    place(b.image, std::to_string(b.id) + (b.label.empty() ? "" : " " + b.label));
  place(extras[0], "cursor 188");
  for (size_t i = 1; i < extras.size(); ++i) place(extras[i], "icon 101");
  // y is still the top of the last row, so that row's height is added here. A single row 100 tall
  // gives 12 + 100 + 16 + 12 = 140.
  Image sheet(sheetW, y + rowH + label + gap, Rgb(0x50, 0x50, 0x60));
  for (const Placed& p : placed) {
    // The label's baseline sits 4 pixels above the image, inside the 16 pixel band that place()
    // kept free.
    font.Draw(sheet, p.x, p.y - 4, p.text, Rgb(0xFF, 0xFF, 0xFF));
    Blit(sheet, *p.img, p.x, p.y);
  }
  return sheet;
}

}  // namespace

// Returns 0 when every attempted write succeeded and 1 otherwise. Output goes to the directory
// given as the first argument, or to the current one.
int main(int argc, char** argv) {
  // "--cursor-source FILE" writes only the cursor and icon source.
  if (argc == 3 && std::string(argv[1]) == "--cursor-source") {
    const UiArt art = GenerateInterfaceArt(ui::RenderStandInPart);
    return WriteCursorAndIconSource(art, argv[2]) ? 0 : 1;
  }
  const std::string dir = argc > 1 ? argv[1] : ".";
  const UiArt art = GenerateInterfaceArt(ui::RenderStandInPart);

  bool ok = true;
  PngQueue png;
  for (const UiBitmap& b : art.bitmaps) {
    const std::string name = dir + "/ui_" + std::to_string(b.id) + ".bmp";
    // &= still calls the function when ok is already false, so one failed file does not stop the
    // others from being written.
    ok &= WriteFileIfChanged(name, EncodeBmp(b.image, b.bitsPerPixel));
  }
  png.Add(dir + "/ui_cursor188.png", art.cursor);
  ok &= WriteCursorAndIconSource(art, dir + "/ui_cursor_icon.cpp");
  png.Add(dir + "/ui_contact_sheet.png", ContactSheet(art));

  // The same art with the part pictures rendered from the generated planes.
  Font labelFont;
  // Without this font the mesh sheet and the mock-ups are skipped, and that alone does not count
  // as a failure.
  if (labelFont.Open("Liberation Sans", "Bold")) {
    labelFont.SetPixelSize(9);
    // The renderer keeps only a span over these planes, so the vector is filled completely before
    // the span is taken and stays alive while the art is generated.
    std::vector<BuiltPlane> planes;
    for (const Aircraft& a : AllAircraft()) planes.push_back(BuildPlane(a, labelFont));
    const UiArt real = GenerateInterfaceArt(ui::MakeMeshPartRenderer(planes));
    png.Add(dir + "/ui_contact_sheet_meshes.png", ContactSheet(real));
    WriteMockups(real, dir, png);
  }
  // This is where the queued PNGs are written, so it has to follow the last Add.
  ok &= png.WriteAll();
  if (!ok) std::fprintf(stderr, "wingloft_uiart_sheet: could not write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}

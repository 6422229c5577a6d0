// SPDX-License-Identifier: GPL-3.0-or-later
// Generates the aircraft art: 136 part meshes as X text, 72 default paint images, the
// run-time texture files, a contact sheet, and the art file the programs map at run time.
// Usage: wingloft_artgen <art output folder> <data folder>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "aircraft/catalogue.h"
#include "assets/art_format.h"
#include "assets/generator/aircraft.h"
#include "assets/generator/art_file_writer.h"
#include "assets/generator/icons.h"
#include "assets/generator/image.h"
#include "assets/generator/mesh.h"
#include "assets/generator/raster.h"
#include "assets/generator/text.h"
#include "assets/generator/trims.h"
#include "assets/generator/ui/mesh_part_renderer.h"
#include "assets/generator/ui/ui_art.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

using Resource = ArtResource;

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

XWriteOptions OptionsFor(int model, PartKind kind) {
  XWriteOptions o;
  // Both line endings occur in the shipped texts; models 1..5 use CR LF.
  o.crlf = model <= 5;
  o.normals = !(model == 8 && (kind == PartKind::WING01B || kind == PartKind::WING02B));
  o.faceNormals = kind == PartKind::LEG01 || kind == PartKind::LEG02;
  o.shortMaterialList = false;  // every importer takes full lists; the reader takes both
  return o;
}

Image PlainTexture(int size) {
  // Stand-in texture files: every painted part gets its paint image copied over this, and
  // the parts textured only by it (model 4's pilot and wheel pants) keep their material
  // colour under a plain white.
  return Image(size, size, Rgb(255, 255, 255));
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int shift) {
    const double va = (a >> shift) & 255, vb = (b >> shift) & 255;
    return static_cast<uint32_t>(std::lround(va + (vb - va) * t)) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// Sky over a mown field with a runway, seen from just above the ground. Twice as wide as
// high, like the window it is stretched over.
Image Background() {
  const int w = 1024, h = 512;
  Image img(w, h);
  const int horizon = 300;
  for (int y = 0; y < horizon; ++y) {
    const double t = static_cast<double>(y) / horizon;
    const uint32_t c = Mix(Rgb(58, 112, 188), Rgb(196, 222, 242), std::pow(t, 1.6));
    for (int x = 0; x < w; ++x) img.At(x, y) = c;
  }
  // Soft clouds.
  const double clouds[][4] = {{180, 80, 120, 18},  {290, 70, 80, 14},   {640, 120, 150, 20},
                              {780, 110, 100, 15}, {480, 190, 140, 12}, {930, 60, 70, 10},
                              {60, 170, 90, 10}};
  for (const auto& c : clouds)
    for (int y = 0; y < horizon; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x - c[0]) / c[2], dy = (y - c[1]) / c[3];
        const double d = dx * dx + dy * dy;
        if (d < 1.0) {
          const double a = 0.75 * (1.0 - d) * (1.0 - d);
          img.At(x, y) = Mix(img.At(x, y), Rgb(250, 250, 252), a);
        }
      }
  // Distant tree line.
  for (int x = 0; x < w; ++x) {
    const double hill =
        10 + 6 * std::sin(x * 0.016) + 4 * std::sin(x * 0.06 + 1.3) + 2 * std::sin(x * 0.21);
    for (int y = horizon - static_cast<int>(hill); y < horizon; ++y)
      img.At(x, y) = Mix(Rgb(70, 104, 80), Rgb(96, 128, 104), (horizon - y) / 20.0);
  }
  // Field: mown stripes converging on the horizon, averaged over 4x4 samples so they do not
  // shimmer where they get thin.
  auto field = [&](double x, double y) {
    const double depth = (y - horizon) / (h - horizon);
    const double u = (x - w / 2.0) / (depth * h * 1.4);
    const int stripe = static_cast<int>(std::floor(u * 6.0));
    const uint32_t base = (stripe & 1) ? Rgb(88, 150, 64) : Rgb(104, 166, 74);
    uint32_t c = Mix(Rgb(150, 180, 130), base, std::min(1.0, depth * 2.5));
    if (std::fabs(u) < 0.16)
      c = Mix(Rgb(170, 172, 168), Rgb(128, 130, 128), std::min(1.0, depth * 2));
    if (std::fabs(u) < 0.004 && (static_cast<int>(std::floor(std::log(depth) * 8)) & 1))
      c = Rgb(236, 236, 230);
    return c;
  };
  for (int y = horizon; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double r = 0, g = 0, b = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          const uint32_t c = field(x + (i + 0.5) / 4, y + (j + 0.5) / 4);
          r += (c >> 16) & 255;
          g += (c >> 8) & 255;
          b += c & 255;
        }
      img.At(x, y) = Rgb(static_cast<uint32_t>(r / 16), static_cast<uint32_t>(g / 16),
                         static_cast<uint32_t>(b / 16));
    }
  return img;
}

// One row per plane: three views (front three-quarter, side, top as the program starts),
// or with `extraViews` three more (rear three-quarter from below, front, bottom).
Image ContactSheet(const std::vector<Aircraft>& defs, const std::vector<BuiltPlane>& planes,
                   const Font& font, int cellW, int cellH, bool extraViews = false) {
  const int cols = extraViews ? 6 : 3;
  const int labelH = 18;
  const int rows = static_cast<int>(planes.size());
  Image sheet(cols * cellW, rows * (cellH + labelH), Rgb(40, 44, 52));
  Image cellBg(cellW, cellH);
  for (int y = 0; y < cellH; ++y)
    for (int x = 0; x < cellW; ++x)
      cellBg.At(x, y) = Mix(Rgb(150, 178, 210), Rgb(226, 234, 242), static_cast<double>(y) / cellH);
  // A long lens keeps the side and top views close to true shape.
  const Camera cams[6] = {
      MakeCamera(38, -24, 8.2, cellW, cellH),       MakeCamera(0, -6, 14.0, cellW, cellH, 14.0),
      MakeTopCamera(22.5, cellW, cellH, 14.0),      MakeCamera(150, 25, 8.2, cellW, cellH),
      MakeCamera(90, -8, 14.0, cellW, cellH, 14.0), MakeCamera(0, 90, 22.5, cellW, cellH, 14.0)};
  for (int i = 0; i < rows; ++i) {
    const int y0 = i * (cellH + labelH);
    font.Draw(sheet, 6, y0 + 14, std::to_string(defs[i].model) + "  " + defs[i].name,
              Rgb(235, 235, 235), TextEdge::Smooth);
    for (int c = 0; c < cols; ++c) {
      Rasterizer r(cellW, cellH);
      r.Clear(cellBg);
      DrawPlane(r, planes[i], cams[c]);
      Blit(sheet, r.Target(), c * cellW, y0 + labelH);
    }
  }
  return sheet;
}

int TriangleCount(const BuiltPlane& p) {
  int n = 0;
  for (const auto& m : p.parts) n += static_cast<int>(m.faces.size());
  return n;
}

bool Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  if (!WriteFileIfChanged(path.string(), bytes)) {
    std::fprintf(stderr, "wingloft_artgen: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wingloft_artgen <art folder> <data folder>\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const fs::path out = argv[1], data = argv[2];
  std::error_code ec;
  fs::create_directories(out / "meshes", ec);
  fs::create_directories(out / "bitmaps", ec);
  fs::create_directories(out / "icons", ec);
  fs::create_directories(data, ec);

  Font font;
  if (!font.Open("Liberation Sans", "Bold")) {
    std::fprintf(stderr, "wingloft_artgen: Liberation Sans not found (fonts-liberation2)\n");
    return 1;
  }
  font.SetPixelSize(9);

  const std::vector<Aircraft> defs = AllAircraft();
  std::vector<BuiltPlane> planes;
  std::vector<Resource> resources;
  bool ok = true;
  for (const Aircraft& a : defs) {
    planes.push_back(BuildPlane(a, font));
    const BuiltPlane& p = planes.back();
    for (const auto& problem : p.problems) {
      std::fprintf(stderr, "wingloft_artgen: %s\n", problem.c_str());
      ok = false;
    }
    for (int k = 0; k < kPartKindCount; ++k) {
      const auto kind = static_cast<PartKind>(k);
      const std::string name = MeshResourceName(a.model, kind).value;
      const Mesh& m = p.parts[k];
      if (m.positions.size() < 4 || m.positions.size() > 1319 || m.faces.size() < 2 ||
          m.faces.size() > 2528) {
        std::fprintf(stderr, "wingloft_artgen: %s has %zu vertices, %zu faces\n", name.c_str(),
                     m.positions.size(), m.faces.size());
        ok = false;
      }
      const std::string text = WriteXText(m, OptionsFor(a.model, kind));
      resources.push_back({"XOF", name, 0, Bytes(text)});
      ok &= Write(out / "meshes" / (name + ".x"), resources.back().bytes);
    }
    for (int s = 0; s < kSurfaceCount; ++s) {
      const bool palette = a.model <= 2 && s <= LWB;
      auto bmp = EncodeBmp(p.surfaces[s], palette ? 8 : 24);
      if (bmp.empty()) {
        std::fprintf(stderr, "wingloft_artgen: %s %d has too many colours for 8 bits\n",
                     a.name.c_str(), s);
        ok = false;
        continue;
      }
      const std::string name = DefaultBitmapName(a.model, s).value;
      resources.push_back({"BITMAP", name, DefaultBitmapId(a.model, s).value, std::move(bmp)});
      ok &= Write(out / "bitmaps" / name, resources.back().bytes);
    }
    // The other trims, as PNG: flat colours compress to a few kilobytes.
    for (int t = 1; t < kTrimCount; ++t) {
      const std::array<Image, 9> trim = PaintSurfaces(WithTrim(a, t), font);
      for (int s = 0; s < kSurfaceCount; ++s) {
        const std::string name = TrimBitmapName(a.model, s, t).value;
        resources.push_back(
            {"BITMAP", name, TrimBitmapId(a.model, s, t).value, EncodePng(trim[s])});
        ok &= Write(out / "bitmaps" / name, resources.back().bytes);
      }
    }
    std::printf("wingloft_artgen: %-12s %5d triangles\n", a.name.c_str(), TriangleCount(p));
  }
  if (!ok) return 1;

  // The interface art, with part pictures rendered from the planes just built.
  const UiArt ui = GenerateInterfaceArt(ui::MakeMeshPartRenderer(planes));
  for (const UiBitmap& b : ui.bitmaps) {
    auto bmp = EncodeBmp(b.image, b.bitsPerPixel);
    if (bmp.empty()) {
      std::fprintf(stderr, "wingloft_artgen: interface bitmap %d cannot be encoded\n", b.id);
      return 1;
    }
    const std::string name = b.label.empty() ? "ui" + std::to_string(b.id) + ".bmp" : b.label;
    resources.push_back({"BITMAP", name, b.id, std::move(bmp)});
    ok &= Write(out / "bitmaps" / name, resources.back().bytes);
  }
  ok &= WriteCursorAndIconSource(ui, (out / "cursor_icon.cpp").string());
  // The program's and the design file's icons for the desktop's icon theme.
  ok &= WriteDesktopIcons((out / "icons").string());

  ok &= Write(data / "required.bmp", EncodeBmp(PlainTexture(256), 24));
  ok &= Write(data / "required1.bmp", EncodeBmp(PlainTexture(128), 24));
  ok &= Write(data / "required2.bmp", EncodeBmp(PlainTexture(128), 24));
  ok &= Write(data / "bkgimg.bmp", EncodeBmp(Background(), 24));

  Font sheetFont;
  sheetFont.Open("Liberation Sans", "Bold");
  sheetFont.SetPixelSize(13);
  ok &=
      Write(out / "contact_sheet.png", EncodePng(ContactSheet(defs, planes, sheetFont, 320, 220)));
  // Large single-model sheets for close inspection, on request.
  if (std::getenv("WINGLOFT_ARTGEN_PREVIEW")) {
    for (size_t i = 0; i < defs.size(); ++i)
      ok &= Write(out / ("preview_" + std::to_string(defs[i].model) + ".png"),
                  EncodePng(ContactSheet({defs[i]}, {planes[i]}, sheetFont, 480, 330, true)));
  }

  const std::vector<uint8_t> artFile = PackArt(resources);
  ok &= Write(data / assets::art_format::kFileName, artFile);
  if (!ok) return 1;
  // The build tracks this stamp; the files above change only when their content does.
  {
    FILE* f = std::fopen((out / "art.stamp").string().c_str(), "w");
    if (!f) return 1;
    std::fprintf(f, "%zu resources\n", resources.size());
    std::fclose(f);
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("wingloft_artgen: %zu resources, %zu bytes, %.0f ms\n", resources.size(),
              artFile.size(), ms);
  return 0;
}

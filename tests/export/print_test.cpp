// SPDX-License-Identifier: GPL-3.0-or-later
// The print solids closed on shapes made to show each fault, and on every base model; the
// OBJ, STL and 3MF files read back by the libraries made for them; the drawing's views where
// the layout puts them, at the chosen span.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "aircraft/aircraft_file.h"
#include "export/drawing.h"
#include "export/export_design.h"
#include "export/model_file.h"
#include "export/print_parts.h"
#include "export/solid.h"
#include "export/threemf_writer.h"

namespace {

namespace fs = std::filesystem;
using exporter::CloseSolid;
using exporter::CountEdges;
using exporter::EdgeCounts;
using exporter::Solid;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("wingloft-print-test-" + std::to_string(getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

// A prism over a polygon (counter-clockwise seen from +z), from z = 0 to z = h, outward
// counter-clockwise faces; caps fanned from corner 0, so a concave polygon needs a cap that
// is not a fan from its centre.
Solid Prism(const std::vector<std::pair<float, float>>& poly, float h) {
  Solid s;
  const uint32_t n = uint32_t(poly.size());
  for (float z : {0.0f, h})
    for (auto [x, y] : poly) s.positions.push_back({x, y, z});
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t j = (i + 1) % n;
    s.triangles.push_back({i, j, n + j});
    s.triangles.push_back({i, n + j, n + i});
  }
  for (uint32_t i = 1; i + 1 < n; ++i) {
    s.triangles.push_back({0, i + 1, i});
    s.triangles.push_back({n, n + i, n + i + 1});
  }
  return s;
}

// Every corner of every face its own vertex, as a mesh with face normals has them.
Solid Unshared(const Solid& s) {
  Solid out;
  for (const auto& t : s.triangles) {
    const uint32_t base = uint32_t(out.positions.size());
    for (uint32_t v : t) out.positions.push_back(s.positions[v]);
    out.triangles.push_back({base, base + 1, base + 2});
  }
  return out;
}

const std::vector<std::pair<float, float>> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// An L of area 5 and perimeter 12, concave at (1, 1); the mean of its corners lies outside
// it, so a fan from there would overlap itself.
const std::vector<std::pair<float, float>> kEll = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};

// The surface's area: more than the shape's when caps overlap or stick out.
double Area(const Solid& s) {
  double a = 0;
  for (const auto& t : s.triangles) {
    const gfx::Vec3 p = s.positions[t[0]], q = s.positions[t[1]], r = s.positions[t[2]];
    const double u[3] = {q.x - p.x, q.y - p.y, q.z - p.z}, v[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
    const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    a += std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) / 2;
  }
  return a;
}

TEST(Solid, EveryFaultIsClosedIntoAWoundSolidOfTheRightVolume) {
  struct Case {
    const char* what;
    Solid soup;
    double volume, area;
  };
  std::vector<Case> cases;
  {
    Solid s = Prism(kSquare, 1);
    s.triangles.resize(s.triangles.size() - 2);  // both top cap triangles gone
    cases.push_back({"an open top", s, 1, 6});
  }
  {
    Solid s = Prism(kEll, 1);
    s.triangles.resize(s.triangles.size() - 8);  // both L-shaped caps gone
    cases.push_back({"two concave holes", s, 5, 22});
  }
  {
    Solid s = Prism(kSquare, 2);
    std::swap(s.triangles[3][1], s.triangles[3][2]);  // a sliver wound the wrong way
    cases.push_back({"a flipped face", s, 2, 10});
  }
  {
    Solid s = Prism(kSquare, 1);
    for (auto& t : s.triangles) std::swap(t[1], t[2]);
    cases.push_back({"inside out", s, 1, 6});
  }
  {
    Solid s = Prism(kEll, 1);
    s.triangles.erase(s.triangles.begin(), s.triangles.begin() + 2);  // one side wall gone
    cases.push_back({"unshared corners and a missing wall", Unshared(s), 5, 22});
  }
  {
    // Two cubes that touch along one edge: four faces there until they are set apart.
    Solid a = Unshared(Prism(kSquare, 1));
    Solid b = Unshared(Prism({{1, 1}, {2, 1}, {2, 2}, {1, 2}}, 1));
    const uint32_t base = uint32_t(a.positions.size());
    a.positions.insert(a.positions.end(), b.positions.begin(), b.positions.end());
    for (auto t : b.triangles) a.triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
    cases.push_back({"two solids meeting at an edge", a, 2, 12});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Solid closed = CloseSolid(c.soup, 1e-4f);
    EXPECT_EQ(CountEdges(closed), EdgeCounts{});
    EXPECT_NEAR(exporter::Volume(closed), c.volume, 1e-4);
    EXPECT_NEAR(Area(closed), c.area, 1e-4);
  }
  // The faults are real: each soup but the inside-out one has something to mend.
  EXPECT_NE(CountEdges(exporter::Weld(cases[0].soup, 1e-4f)).open, 0u);
  EXPECT_NE(CountEdges(exporter::Weld(cases[2].soup, 1e-4f)).misoriented, 0u);
  EXPECT_NE(CountEdges(exporter::Weld(cases[5].soup, 1e-4f)).nonManifold, 0u);
}

std::vector<std::string> Designs(const TempDir& dir) {
  std::vector<std::string> designs;
  for (int model = 1; model <= 8; ++model) {
    akf::Shape s;
    s.fuselageModel = s.wingModel = s.stabModel = model;
    designs.push_back((dir.path / ("model" + std::to_string(model) + ".akf")).string());
    const auto bytes = akf::BuildFile(s);
    std::ofstream(designs.back(), std::ios::binary).write(bytes.data(), bytes.size());
  }
  akf::Shape s;
  s.fuselageModel = 3, s.wingModel = 5, s.stabModel = 8;
  s.sizeChange = {0.25f, -0.1f, 0.5f, 0.4f, 0, -0.2f, 0.1f, 0.05f, 0};
  s.positionChange = {-0.3f, 0.1f, 0.2f, -0.15f, 0.5f, 0};
  designs.push_back((dir.path / "changed.akf").string());
  const auto bytes = akf::BuildFile(s);
  std::ofstream(designs.back(), std::ios::binary).write(bytes.data(), bytes.size());
  return designs;
}

size_t ImportedTriangles(const aiScene* scene) {
  size_t n = 0;
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) n += scene->mMeshes[i]->mNumFaces;
  return n;
}

// Every part of every base model and of a changed design closes, at the chosen span; the
// files read back with the same parts and triangles.
TEST(PrintFormats, EveryDesignIsWrittenAsClosedSolidsAndReadsBack) {
  TempDir dir;
  for (const std::string& design : Designs(dir)) {
    SCOPED_TRACE(design);
    exporter::ExportPlane plane;
    std::string error;
    ASSERT_TRUE(exporter::AssembleDesign(design, &plane, &error)) << error;
    const double span = 240;
    const auto parts = exporter::PrintParts(plane, exporter::MillimetresPerUnit(plane, span));
    ASSERT_EQ(parts.size(), plane.parts.size());
    size_t triangles = 0;
    std::set<std::string> names;
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f;
    for (const auto& p : parts) {
      SCOPED_TRACE(p.name);
      EXPECT_EQ(CountEdges(p.solid), EdgeCounts{});
      EXPECT_GT(exporter::Volume(p.solid), 0);
      names.insert(p.name);
      triangles += p.solid.triangles.size();
      for (const auto& v : p.solid.positions) bottom = std::min(bottom, v.z);
      if (p.name.rfind("Wing.", 0) == 0)
        for (const auto& v : p.solid.positions) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
    }
    EXPECT_EQ(names.size(), parts.size());
    EXPECT_NEAR(hi - lo, span, 0.01);
    EXPECT_NEAR(bottom, 0, 1e-3);

    const exporter::ModelOptions options{span, exporter::Paper::A4};
    for (const char* ext : {".stl", ".obj", ".3mf"})
      ASSERT_TRUE(exporter::WriteModelFile(plane, (dir.path / "p").string() + ext, options, &error))
          << error;
    Assimp::Importer importer;
    const aiScene* stl = importer.ReadFile((dir.path / "p.stl").string(), 0);
    ASSERT_NE(stl, nullptr) << importer.GetErrorString();
    EXPECT_EQ(ImportedTriangles(stl), triangles);

    size_t drawn = 0;
    for (const auto& part : plane.parts) drawn += part.indices.size() / 3;
    Assimp::Importer objImporter;
    const aiScene* obj = objImporter.ReadFile((dir.path / "p.obj").string(), 0);
    ASSERT_NE(obj, nullptr) << objImporter.GetErrorString();
    EXPECT_EQ(ImportedTriangles(obj), drawn);
    // The paint travels with it: each painted material names its PNG, which is there.
    size_t textured = 0;
    for (unsigned i = 0; i < obj->mNumMaterials; ++i) {
      aiString file;
      if (obj->mMaterials[i]->GetTexture(aiTextureType_DIFFUSE, 0, &file) != aiReturn_SUCCESS)
        continue;
      ++textured;
      EXPECT_TRUE(fs::exists(dir.path / file.C_Str())) << file.C_Str();
    }
    EXPECT_EQ(textured, size_t(kSurfaceCount));

    std::vector<exporter::ThreeMfObject> objects;
    ASSERT_TRUE(exporter::Read3mf((dir.path / "p.3mf").string(), &objects, &error)) << error;
    ASSERT_EQ(objects.size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(objects[i].name, parts[i].name);
      EXPECT_EQ(objects[i].triangles, parts[i].solid.triangles.size());
    }
  }
}

// Dark pixels of a rasterised page.
struct Page {
  int w = 0, h = 0;
  std::vector<bool> dark;
  bool Dark(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && dark[y * w + x]; }
};

Page Rasterise(const exporter::ExportPlane& plane, const exporter::DrawingLayout& l, double ppm) {
  Page page;
  page.w = int(std::ceil(l.width * ppm)), page.h = int(std::ceil(l.height * ppm));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.w, page.h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, ppm, ppm);
  exporter::DrawDrawing(cr, plane, l);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < page.h; ++y)
    for (int x = 0; x < page.w; ++x)
      page.dark.push_back((reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFF) < 128);
  cairo_surface_destroy(s);
  return page;
}

// Each view's ink spans exactly its box (the plane's extent in that view, at the chosen
// span): the top view is as wide as the span, the front view lines up under it, and nothing
// is drawn in the gaps between the views.
TEST(Drawing, TheThreeViewsAreWhereTheLayoutPutsThemAtTheChosenSpan) {
  TempDir dir;
  const auto designs = Designs(dir);
  for (const std::string& design : {designs[0], designs[3], designs.back()}) {
    SCOPED_TRACE(design);
    exporter::ExportPlane plane;
    std::string error;
    ASSERT_TRUE(exporter::AssembleDesign(design, &plane, &error)) << error;
    const double span = 300, ppm = 4;
    const exporter::DrawingLayout l = exporter::LayOutDrawing(plane, span);
    EXPECT_NEAR(l.spanMm, span, 1e-6);
    EXPECT_NEAR(l.top.x, l.front.x, 1e-9);
    EXPECT_NEAR(l.top.w, l.front.w, 1e-6);
    const Page page = Rasterise(plane, l, ppm);
    const struct {
      const char* name;
      exporter::Box box;
    } views[] = {{"top", l.top}, {"front", l.front}, {"side", l.side}};
    for (const auto& v : views) {
      SCOPED_TRACE(v.name);
      // The ink inside the box grown by the outline's width.
      const double grow = 1.0;
      int x0 = page.w, x1 = -1, y0 = page.h, y1 = -1;
      for (int y = int((v.box.y - grow) * ppm); y <= int((v.box.y + v.box.h + grow) * ppm); ++y)
        for (int x = int((v.box.x - grow) * ppm); x <= int((v.box.x + v.box.w + grow) * ppm); ++x)
          if (page.Dark(x, y))
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      ASSERT_GE(x1, 0);
      const double tol = 0.6;  // half the outline and a pixel, mm
      EXPECT_NEAR(x0 / ppm, v.box.x, tol);
      EXPECT_NEAR((x1 + 1) / ppm, v.box.x + v.box.w, tol);
      EXPECT_NEAR(y0 / ppm, v.box.y, tol);
      EXPECT_NEAR((y1 + 1) / ppm, v.box.y + v.box.h, tol);
    }
    // The top view's ink is the span wide; the gap between the top and front views is clear
    // of ink (the span and chord dimensions are outside it).
    int blank = 0, gapPixels = 0;
    for (int y = int((l.top.y + l.top.h + 3) * ppm); y < int((l.front.y - 6) * ppm); ++y)
      for (int x = int(l.top.x * ppm); x < int((l.top.x + l.top.w) * ppm); ++x)
        ++gapPixels, blank += !page.Dark(x, y);
    EXPECT_EQ(blank, gapPixels);
  }
}

// A page of a tiled drawing draws only what reaches it: clipped to a stretch, the drawing is
// pixel for pixel the same there as the whole drawing.
TEST(Drawing, AClippedStretchIsTheSameAsThatPartOfTheWhole) {
  exporter::ExportPlane plane;
  std::string error;
  ASSERT_TRUE(exporter::AssembleDesign(akf::Shape{}, &plane, &error)) << error;
  const exporter::DrawingLayout l = exporter::LayOutDrawing(plane, 400);
  const double ppm = 3;
  const Page whole = Rasterise(plane, l, ppm);
  // Stretches across the top view's wing tip, the front view and the side view's tail.
  const exporter::Box stretches[] = {{l.top.x - 5, l.top.y + l.top.h * 0.4, 60, 45},
                                     {l.front.x + l.front.w / 2 - 30, l.front.y, 70, 40},
                                     {l.side.x + l.side.w - 50, l.side.y - 5, 60, 50}};
  for (exporter::Box b : stretches) {
    b.x = std::round(b.x * ppm) / ppm, b.y = std::round(b.y * ppm) / ppm;  // on whole pixels
    const int w = int(b.w * ppm), h = int(b.h * ppm);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, ppm, ppm);
    cairo_rectangle(cr, 0, 0, b.w, b.h);
    cairo_clip(cr);
    cairo_translate(cr, -b.x, -b.y);
    exporter::DrawDrawing(cr, plane, l);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    int differing = 0, ink = 0;
    const int ox = int(std::lround(b.x * ppm)), oy = int(std::lround(b.y * ppm));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool dark = (reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFF) < 128;
        differing += dark != whole.Dark(ox + x, oy + y);
        ink += dark;
      }
    cairo_surface_destroy(s);
    EXPECT_GT(ink, 100) << b.x << "," << b.y;
    EXPECT_EQ(differing, 0) << b.x << "," << b.y;
  }
}

TEST(Drawing, SvgIsOneSheetAndPdfTilesWhatDoesNotFitAPage) {
  exporter::ExportPlane plane;
  std::string error;
  ASSERT_TRUE(exporter::AssembleDesign(akf::Shape{}, &plane, &error)) << error;
  const auto svg = exporter::WriteSvgDrawing(plane, 180, &error);
  ASSERT_FALSE(svg.empty()) << error;
  const std::string text(svg.begin(), svg.end());
  // One sheet in millimetres, its span dimension reading the chosen span.
  const exporter::DrawingLayout l = exporter::LayOutDrawing(plane, 180);
  char size[64];
  std::snprintf(size, sizeof size, "width=\"%fmm\"", l.width);
  EXPECT_NE(text.find(size), std::string::npos) << text.substr(0, 300);

  // A small plane fits one sheet (turned if need be); a large one takes at least its area in
  // sheets and at most one more row and column of them than its size needs.
  struct Case {
    double span;
    exporter::Paper paper;
  } cases[] = {{100, exporter::Paper::A4},
               {100, exporter::Paper::Letter},
               {600, exporter::Paper::Letter},
               {1500, exporter::Paper::A4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    const exporter::DrawingLayout l = exporter::LayOutDrawing(plane, c.span);
    const double a = c.paper == exporter::Paper::A4 ? 210 : 215.9;
    const double b = c.paper == exporter::Paper::A4 ? 297 : 279.4;
    int pages = 0;
    const auto pdf = exporter::WritePdfDrawing(plane, c.span, c.paper, &error, &pages);
    ASSERT_FALSE(pdf.empty()) << error;
    if (c.span == 100) {
      EXPECT_EQ(pages, 1);
    } else {
      EXPECT_GE(pages, int(std::ceil(l.width * l.height / (a * b))));
      EXPECT_LE(pages,
                int((std::ceil(l.width / (a - 40)) + 1) * (std::ceil(l.height / (a - 40)) + 1)));
      EXPECT_GT(pages, 1);
    }
    // The file holds as many page objects as were counted.
    const std::string t(pdf.begin(), pdf.end());
    int objects = 0;
    for (size_t at = t.find("/Type /Page"); at != std::string::npos;
         at = t.find("/Type /Page", at + 1))
      objects += t.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(objects, pages);
  }
}

}  // namespace

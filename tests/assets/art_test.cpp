// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded aircraft art: every mesh and bitmap is there, the meshes stay inside the X
// text subset the reader handles, and the paint images fit the meshes and the paint tools.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "aircraft/catalogue.h"
#include "assets/resources.h"
#include "tests/assets/art_fixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using namespace art_fixture;

// Opens in binary mode so no byte is translated, reads the whole file and hands it to DecodeBmp. A
// file that can't be opened gives nullopt, so callers assert has_value() before they look at the
// pixels.
std::optional<Bitmap> ReadDataFile(const std::string& name) {
  std::ifstream in(std::string(WINGLOFT_DATA_DIR) + "/" + name, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses around the first iterator are needed: without them the statement would
  // declare a function named bytes instead of a vector.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return DecodeBmp(bytes);
}

// Collects the data pointer of each lookup in one set, so two names that resolve to the same
// storage make the final count fall short. Only addresses are compared here; two equal images
// stored separately would still count as two.
TEST(ArtLookup, EveryMeshAndDefaultBitmapResolvesAndUnknownOnesDoNot) {
  std::set<const uint8_t*> distinct;
  for (int model = 1; model <= kModelCount; ++model) {
    for (int k = 0; k < kPartKindCount; ++k) {
      const auto bytes = assets::FindData("XOF", MeshName(model, Kind(k)));
      // Stops the test before the pointer of an empty result can enter the set.
      ASSERT_FALSE(bytes.empty()) << MeshName(model, Kind(k));
      distinct.insert(bytes.data());
    }
    for (int s = 0; s < kSurfaceCount; ++s) {
      const auto byId = assets::FindBitmap(DefaultBitmapId(model, s).value);
      ASSERT_FALSE(byId.empty()) << model << " " << s;
      const auto byName = assets::FindData("BITMAP", DefaultBitmapName(model, s).value);
      // Compares addresses, not contents: the id and the name must lead to the same stored bytes.
      EXPECT_EQ(byName.data(), byId.data());
      distinct.insert(byId.data());
    }
  }
  // With eight models this is 17 part kinds and 9 surfaces each: 8 * 17 = 136 meshes and 8 * 9 =
  // 72 bitmaps.
  EXPECT_EQ(distinct.size(), 136u + 72u);
  // A lookup needs the whole key. The model number must exist, a name cut short by one letter must
  // not match, and a mesh name must not be found under the BITMAP type.
  EXPECT_TRUE(assets::FindData("XOF", "IDX_9FUSEMESH").empty());
  EXPECT_TRUE(assets::FindData("XOF", "IDX_FUSEMES").empty());
  EXPECT_TRUE(assets::FindData("BITMAP", "IDX_FUSEMESH").empty());
  EXPECT_TRUE(assets::FindBitmap(249).empty());  // between model 1's and model 2's ids
  EXPECT_TRUE(assets::FindBitmap(0).empty());
}

TEST(ArtBitmaps, SizesAndBitDepthsFollowTheCatalogue) {
  for (int model = 1; model <= kModelCount; ++model)
    for (int s = 0; s < kSurfaceCount; ++s) {
      const Bitmap bmp = DefaultImage(model, s);
      const int size = SurfaceSize(s).value;
      EXPECT_EQ(bmp.width, size) << model << " " << s;
      EXPECT_EQ(bmp.height, size) << model << " " << s;
      // Depends on the order of the surface constants: for models 1 and 2 the surfaces up to and
      // including LWB are 8-bit palette images, and the remaining combinations are 24-bit.
      EXPECT_EQ(bmp.bits, (model <= 2 && s <= LWB) ? 8 : 24) << model << " " << s;
    }
}

// The program decodes bitmaps with stb_image; it must see the same pixels.
TEST(ArtBitmaps, StbImageDecodesEveryDefaultBitmapTheSame) {
  for (int model = 1; model <= kModelCount; ++model)
    for (int s = 0; s < kSurfaceCount; ++s) {
      const auto bytes = assets::FindBitmap(DefaultBitmapId(model, s).value);
      const Bitmap ours = DefaultImage(model, s);
      int w = 0, h = 0, n = 0;
      // Asking for 3 channels makes 8-bit palette images and 24-bit images both come back as R, G,
      // B bytes, so one comparison serves both. n receives the channel count of the file and isn't
      // used.
      stbi_uc* pixels =
          stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
      ASSERT_NE(pixels, nullptr) << model << " " << s;
      EXPECT_EQ(w, ours.width);
      EXPECT_EQ(h, ours.height);
      // Differences are counted and reported once per image; an expectation per pixel could print
      // thousands of failures.
      size_t differ = 0;
      // The size test in the loop condition keeps i inside ours.pixels when the two decoders
      // disagree on the dimensions.
      for (int i = 0; i < w * h && w == ours.width && h == ours.height; ++i) {
        // Packs three bytes as 0xRRGGBB, the layout the fixture's Bitmap uses: 0x12, 0x34, 0x56
        // becomes 0x123456.
        const uint32_t c = (uint32_t{pixels[3 * i]} << 16) | (uint32_t{pixels[3 * i + 1]} << 8) |
                           pixels[3 * i + 2];
        differ += c != ours.pixels[static_cast<size_t>(i)];
      }
      EXPECT_EQ(differ, 0u) << model << " " << s;
      // The buffer belongs to the caller once stb_image returns it. Nothing between the null check
      // and this line leaves the loop body, so it is released for each image.
      stbi_image_free(pixels);
    }
}

TEST(ArtBitmaps, RunTimeTextureFilesAndBackgroundAreInTheDataFolder) {
  const std::pair<const char*, int> files[] = {
      {"required.bmp", 256}, {"required1.bmp", 128}, {"required2.bmp", 128}};
  for (const auto& [name, size] : files) {
    const auto bmp = ReadDataFile(name);
    ASSERT_TRUE(bmp.has_value()) << name;
    EXPECT_EQ(bmp->width, size) << name;
    EXPECT_EQ(bmp->height, size) << name;
  }
  // This image has no fixed size here; the two samples are placed relative to its own width and
  // height, 10 pixels in from the top, left and bottom edges.
  const auto background = ReadDataFile("bkgimg.bmp");
  ASSERT_TRUE(background.has_value());
  // Sky above, field below.
  const uint32_t sky = background->At(background->width / 2, 10);
  const uint32_t field = background->At(10, background->height - 10);
  // The low byte is blue and the third byte red, so the sky must be more blue than red, and the
  // field below it more green than blue.
  EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF);
  EXPECT_GT((field >> 8) & 0xFF, field & 0xFF);
}

TEST(ArtMeshes, EveryTextStaysInsideTheSubset) {
  // Tallies over all the meshes together. They are checked after the loops, because a single mesh
  // can show only one line ending or one form of material list.
  size_t crlf = 0, lf = 0, singleIndex = 0;
  for (int model = 1; model <= kModelCount; ++model)
    for (int k = 0; k < kPartKindCount; ++k) {
      const XMesh& m = Mesh(model, Kind(k));
      const std::string name = MeshName(model, Kind(k));
      (m.crlf ? crlf : lf)++;
      // These two meshes are the only ones without normals. The equality below works both ways: a
      // normal block that goes missing elsewhere fails, and so does one that turns up here.
      const bool noNormals = name == "IDX_8WING01BMESH" || name == "IDX_8WING02BMESH";
      EXPECT_EQ(m.hasNormals, !noNormals) << name;
      // Several materials: one index per face, which every importer takes.
      if (m.materials.size() > 1) {
        EXPECT_EQ(m.faceIndexes.size(), m.faces.size()) << name;
      }
      // The short form: a mesh with one material may give a single index for all its faces instead
      // of one per face.
      if (m.materials.size() == 1 && m.faceIndexes.size() == 1) ++singleIndex;
      // The paint tests below use a position's index to read its texture coordinate, which only
      // works while the two lists have the same length.
      EXPECT_EQ(m.uvs.size(), m.positions.size()) << name;
    }
  // Each form has to occur at least once, or the reader would no longer be tried on both line
  // endings and on the short material list.
  EXPECT_GT(crlf, 0u);
  EXPECT_GT(lf, 0u);
  EXPECT_GT(singleIndex, 0u);
}

TEST(ArtMeshes, MaterialsNameTheTextureFilesAndTheCanopyIsTranslucent) {
  for (int model = 1; model <= kModelCount; ++model)
    for (int k = 0; k < kPartKindCount; ++k) {
      const PartKind kind = Kind(k);
      const XMesh& m = Mesh(model, kind);
      const std::string name = MeshName(model, kind);
      ASSERT_FALSE(m.materials.empty()) << name;
      // Stays empty for parts that carry no texture. The tests that follow run in order and later
      // ones override earlier ones, so the model 4 exceptions must come last.
      std::string expected;
      // The numeric ranges rely on the order of PartKind: kinds 1 to 4 share the fuselage's file,
      // kinds 5 to 8 use required2.bmp.
      if (kind == PartKind::FUSE || (k >= 1 && k <= 4)) expected = "required.bmp";
      if (k >= 5 && k <= 8) expected = "required2.bmp";
      if (model == 4 && (kind == PartKind::PANT01 || kind == PartKind::PANT02))
        expected = "required1.bmp";
      if (model == 4 && kind == PartKind::PILOT) expected = "required.bmp";
      EXPECT_EQ(m.materials[0].texture, expected) << name;
      // Only the first material may name a texture; the paint test skips faces of the other
      // materials for this reason.
      for (size_t i = 1; i < m.materials.size(); ++i) EXPECT_EQ(m.materials[i].texture, "") << name;
      // 0.298039 is 76 / 255 rounded to six decimals, which is why the comparison can use a
      // tolerance of 1e-6. Parts other than the canopy are fully opaque.
      const double alpha = kind != PartKind::CANOPY     ? 1.0
                           : (model == 1 || model == 8) ? 0.298039
                                                        : 0.6;
      for (const auto& mat : m.materials) EXPECT_NEAR(mat.diffuse[3], alpha, 1e-6) << name;
    }
}

// Adds a . (b x c) over the triangles and divides by 6, the volume of the tetrahedra they span
// with the origin. For a closed mesh the sign tells the winding: positive when (b - a) x (c - a)
// points outwards. The face (1,0,0), (0,1,0), (0,0,1) adds 1 / 6. On an open mesh the result
// depends on where the origin lies, so the skins are tested in another way.
double SignedVolume(const XMesh& m) {
  double v = 0;
  for (const auto& f : m.faces) {
    const auto& a = m.positions[f[0]];
    const auto& b = m.positions[f[1]];
    const auto& c = m.positions[f[2]];
    v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
         a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  return v / 6.0;
}

// Starts inside out, so the first vertex sets both ends of each axis. A mesh without vertices
// keeps lo above hi.
struct Extent {
  double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
};
// Copies vertex values without arithmetic, so a caller may find the extreme vertex again by exact
// comparison.
Extent Bounds(const XMesh& m) {
  Extent e;
  for (const auto& p : m.positions)
    for (int i = 0; i < 3; ++i) {
      e.lo[i] = std::min(e.lo[i], p[i]);
      e.hi[i] = std::max(e.hi[i], p[i]);
    }
  return e;
}

// Plain average over the vertices, not weighted by area. A mesh without vertices gives NaN, which
// fails the comparisons made with it.
double MeanX(const XMesh& m) {
  double x = 0;
  for (const auto& p : m.positions) x += p[0];
  return x / static_cast<double>(m.positions.size());
}

TEST(ArtMeshes, PlanesHaveTheProgramsScaleSidesWindingAndBudget) {
  for (int model = 1; model <= kModelCount; ++model) {
    size_t triangles = 0;
    // The budget is for a whole plane, summed over each of its part kinds.
    for (int k = 0; k < kPartKindCount; ++k) triangles += Mesh(model, Kind(k)).faces.size();
    EXPECT_LE(triangles, 6000u) << model;

    // WING01T must lie at negative x and WING02T at positive x. The 1e-6 lets the root vertices
    // sit on the centre line despite rounding.
    const Extent right = Bounds(Mesh(model, PartKind::WING01T));
    const Extent left = Bounds(Mesh(model, PartKind::WING02T));
    EXPECT_LE(right.hi[0], 1e-6) << model;
    EXPECT_GE(left.lo[0], -1e-6) << model;
    // Tip to tip: a left tip at 2.5 and a right tip at -2.5 give 5.0, the middle of the permitted
    // range.
    const double span = left.hi[0] - right.lo[0];
    EXPECT_GT(span, 4.5) << model;
    EXPECT_LT(span, 5.5) << model;
    EXPECT_LT(Bounds(Mesh(model, PartKind::STAB01B)).hi[0], 1e-6) << model;
    // The nose leg of a tricycle gear rides with LEG01 on the centre line.
    EXPECT_LT(MeanX(Mesh(model, PartKind::LEG01)), -0.1) << model;
    // The legs are tested by their mean because the bounds of a leg mesh that includes a nose leg
    // reach the centre line.
    EXPECT_GT(MeanX(Mesh(model, PartKind::LEG02)), 0.1) << model;
    EXPECT_GT(Bounds(Mesh(model, PartKind::PANT02)).lo[0], 0.0) << model;

    // Nose at -z, spinner in front of it, the wing around the origin.
    const Extent fuse = Bounds(Mesh(model, PartKind::FUSE));
    EXPECT_LT(Bounds(Mesh(model, PartKind::SPINNER)).lo[2], fuse.lo[2]) << model;
    EXPECT_LT(fuse.lo[2], -1.0) << model;
    EXPECT_GT(fuse.hi[2], 1.5) << model;
    // The skin must have vertices on both sides of z = 0, which places the origin between the
    // leading and trailing edges.
    EXPECT_LT(right.lo[2], 0.0) << model;
    EXPECT_GT(right.hi[2], 0.0) << model;

    // Clockwise front faces: (b - a) x (c - a) points out of every closed part.
    for (PartKind kind : {PartKind::FUSE, PartKind::SPINNER, PartKind::WHEELS, PartKind::PILOT,
                          PartKind::PANT01, PartKind::LEG02})
      EXPECT_GT(SignedVolume(Mesh(model, kind)), 0.0) << MeshName(model, kind);
    // An open skin: the top skin faces up, the bottom skin down.
    for (PartKind kind : {PartKind::WING02T, PartKind::STAB01T}) {
      const XMesh& m = Mesh(model, kind);
      // Sums the y component of (b - a) x (c - a), twice each face's area seen from above with a
      // sign. For a = (0,0,0), b = (0,0,1), c = (1,0,0) it is 1 * 1 - 0 * 0 = 1, facing up. Only
      // the total has to be positive, so steep faces at the edges can't decide the result.
      double up = 0;
      for (const auto& f : m.faces) {
        const auto &a = m.positions[f[0]], &b = m.positions[f[1]], &c = m.positions[f[2]];
        up += (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
      }
      EXPECT_GT(up, 0.0) << MeshName(model, kind);
    }
  }
}

// UV (u, v) to the pixel it samples.
std::pair<int, int> Texel(const Bitmap& img, double u, double v) {
  // The clamp matters at the far edge: with a width of 256, u = 0.5 gives pixel 128, but u = 1
  // gives 256, one past the end, and is pulled back to 255.
  return {std::clamp(static_cast<int>(std::floor(u * img.width)), 0, img.width - 1),
          std::clamp(static_cast<int>(std::floor(v * img.height)), 0, img.height - 1)};
}

// Takes four samples on each textured face and looks them up in the background mask of the
// matching image. Surface s is painted on part kind s, so the two numberings must stay in step.
TEST(ArtPaint, TextureCoordinatesOfPaintedPartsLieOnTheDrawnPart) {
  for (int model = 1; model <= kModelCount; ++model)
    for (int s = 0; s < kSurfaceCount; ++s) {
      const Bitmap img = DefaultImage(model, s);
      const XMesh& m = Mesh(model, Kind(s));
      // The region that holds the top left corner pixel, as a mask with one entry per pixel, row
      // by row.
      const auto background = Region(img, 0, 0);
      size_t checked = 0, onBackground = 0;
      for (size_t f = 0; f < m.faces.size(); ++f) {
        if (m.MaterialOfFace(f) != 0) continue;  // untextured struts
        std::array<double, 2> centre{0, 0};
        // Passes 0 to 2 test the corners and add a third of each to centre; pass 3 tests the
        // finished centre. Corners with u = 0.1, 0.2 and 0.6 give a centre of 0.3.
        for (int k = 0; k < 4; ++k) {
          std::array<double, 2> uv = centre;
          if (k < 3) {
            uv = m.uvs[m.faces[f][k]];
            centre[0] += uv[0] / 3;
            centre[1] += uv[1] / 3;
          }
          EXPECT_TRUE(uv[0] >= 0 && uv[0] <= 1 && uv[1] >= 0 && uv[1] <= 1);
          const auto [x, y] = Texel(img, uv[0], uv[1]);
          ++checked;
          if (background[static_cast<size_t>(y) * img.width + x]) ++onBackground;
        }
      }
      // Guards against an empty pass: at four samples a face, more than 100 means that at least 26
      // faces were really tested.
      EXPECT_GT(checked, 100u);
      EXPECT_EQ(onBackground, 0u) << MeshName(model, Kind(s));
    }
}

TEST(ArtPaint, TextureCoordinatesFollowTheSideViewAndThePlanform) {
  for (int model = 1; model <= kModelCount; ++model) {
    // Fuselage: the nose is on the right of the image, up is up, and both sides see the
    // same picture (u and v depend on z and y only).
    const XMesh& fuse = Mesh(model, PartKind::FUSE);
    size_t front = 0, back = 0;
    for (size_t i = 0; i < fuse.positions.size(); ++i) {
      // Exact comparison is fine, as Bounds returns the very value of one of these vertices.
      if (fuse.positions[i][2] == Bounds(fuse).lo[2]) front = i;
      if (fuse.positions[i][2] == Bounds(fuse).hi[2]) back = i;
    }
    EXPECT_GT(fuse.uvs[front][0], fuse.uvs[back][0]) << model;
    // Looks for mirrored twins, (x, y, z) and (-x, y, z), among the 39 vertices after each one.
    // The window keeps the work in proportion to the mesh size, and twins further apart in the
    // list aren't compared.
    for (size_t i = 0; i < fuse.positions.size(); ++i)
      for (size_t j = i + 1; j < std::min(fuse.positions.size(), i + 40); ++j) {
        const auto &p = fuse.positions[i], &q = fuse.positions[j];
        if (std::fabs(p[0] + q[0]) < 1e-6 && std::fabs(p[1] - q[1]) < 1e-6 &&
            std::fabs(p[2] - q[2]) < 1e-6) {
          EXPECT_NEAR(fuse.uvs[i][0], fuse.uvs[j][0], 1e-6);
          EXPECT_NEAR(fuse.uvs[i][1], fuse.uvs[j][1], 1e-6);
        }
      }
    // Wing top skins seen from above: the right wing's root on the left of its image, the
    // left wing's on the right; the leading edge at the top.
    for (PartKind kind : {PartKind::WING01T, PartKind::WING02T}) {
      const XMesh& w = Mesh(model, kind);
      // Indexes of the extreme vertices, all starting from vertex 0. Root and tip go by the
      // distance from x = 0, so the same search serves both wings.
      size_t root = 0, tip = 0, lead = 0, trail = 0;
      for (size_t i = 0; i < w.positions.size(); ++i) {
        if (std::fabs(w.positions[i][0]) < std::fabs(w.positions[root][0])) root = i;
        if (std::fabs(w.positions[i][0]) > std::fabs(w.positions[tip][0])) tip = i;
        // The nose is at -z, so the smallest z is the leading edge.
        if (w.positions[i][2] < w.positions[lead][2]) lead = i;
        if (w.positions[i][2] > w.positions[trail][2]) trail = i;
      }
      if (kind == PartKind::WING01T)
        EXPECT_LT(w.uvs[root][0], w.uvs[tip][0]) << model;
      else
        EXPECT_GT(w.uvs[root][0], w.uvs[tip][0]) << model;
      // v grows downwards in the image, so the leading edge must have the smaller v.
      EXPECT_LT(w.uvs[lead][1], w.uvs[trail][1]) << model;
    }
  }
}

TEST(ArtPaint, EveryPanelIsClosedAndFlat) {
  for (int model = 1; model <= kModelCount; ++model)
    for (int s = 0; s < kSurfaceCount; ++s) {
      const Bitmap img = DefaultImage(model, s);
      // The border is one background region, so no fill from inside a panel reaches it.
      const auto background = Region(img, 0, 0);
      bool borderIsBackground = true;
      // i serves as x along the top and bottom rows and as y along the left and right columns,
      // which needs the square images checked in ArtBitmaps. With j = 0 it tests (i, 0) and (0,
      // i), otherwise (i, height - 1) and (width - 1, i).
      for (int i = 0; i < img.width; ++i)
        for (int j : {0, img.height - 1})
          borderIsBackground &=
              background[static_cast<size_t>(j) * img.width + i] &&
              background[static_cast<size_t>(i) * img.width + (j == 0 ? 0 : img.width - 1)];
      EXPECT_TRUE(borderIsBackground) << model << " " << s;
      // Count the panels; flat colours keep them few and large.
      std::vector<uint8_t> seen(img.pixels.size(), 0);
      int panels = 0;
      std::set<uint32_t> colours;
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          // Comes before the skip below, so the colour count covers the whole image and not just
          // the first pixel of each panel.
          colours.insert(img.At(x, y));
          if (seen[static_cast<size_t>(y) * img.width + x]) continue;
          // The scan meets a new panel at its first pixel in row order, takes the whole region and
          // marks it as seen, so each panel is counted once.
          const auto r = Region(img, x, y);
          for (size_t i = 0; i < r.size(); ++i) seen[i] |= r[i];
          ++panels;
          // The background touches the border by design and is left out of this check.
          if (!background[static_cast<size_t>(y) * img.width + x]) {
            EXPECT_FALSE(TouchesBorder(img, r)) << model << " " << s << " at " << x << "," << y;
          }
        }
      // The background counts as a panel too, so 3 means at least two paintable ones.
      EXPECT_GE(panels, 3) << model << " " << s;
      EXPECT_LE(colours.size(), 24u) << model << " " << s;  // no anti-aliased edges
    }
}

// A swatch area, left and top inside, right and bottom outside, with the pixel its colour is taken
// from and the part that shows this colour.
struct Swatch {
  int x0, y0, x1, y1, sx, sy;
  PartKind part;
};
// The first area covers columns 150 to 174 and rows 106 to 116, and its sample pixel (160, 114)
// lies inside it.
constexpr Swatch kSwatches[] = {{150, 106, 175, 117, 160, 114, PartKind::CANOPY},
                                {46, 218, 71, 227, 58, 224, PartKind::PANT01},
                                {115, 218, 140, 227, 128, 224, PartKind::LEG01},
                                {184, 218, 209, 227, 196, 224, PartKind::SPINNER}};

TEST(ArtPaint, SwatchAreasAreOnePanelHoldingTheSamplePixel) {
  for (int model = 1; model <= kModelCount; ++model) {
    const Bitmap img = DefaultImage(model, FSE);
    const auto background = Region(img, 0, 0);
    for (const Swatch& sw : kSwatches) {
      // Grown from the sample pixel, so it shows what belongs to the same panel as that pixel.
      const auto region = Region(img, sw.sx, sw.sy);
      EXPECT_FALSE(background[static_cast<size_t>(sw.sy) * img.width + sw.sx]) << model;
      EXPECT_FALSE(TouchesBorder(img, region)) << model;
      // Stays true only if each pixel of the area is in the sample's panel; an outline or a mark
      // crossing the area would clear it.
      bool whole = true;
      for (int y = sw.y0; y < sw.y1; ++y)
        for (int x = sw.x0; x < sw.x1; ++x)
          whole &= region[static_cast<size_t>(y) * img.width + x] != 0;
      EXPECT_TRUE(whole) << model << " swatch at " << sw.sx << "," << sw.sy;
      // The part starts in the colour its swatch shows.
      const uint32_t c = img.At(sw.sx, sw.sy);
      const auto& d = Mesh(model, sw.part).materials[0].diffuse;
      // The tolerance is smaller than one colour step, 1 / 255 = 0.0039. A byte of 128 is 0.502
      // and 129 is 0.506, so a part colour that is one step off already fails.
      EXPECT_NEAR(d[0], ((c >> 16) & 255) / 255.0, 0.003) << model;
      EXPECT_NEAR(d[1], ((c >> 8) & 255) / 255.0, 0.003) << model;
      EXPECT_NEAR(d[2], (c & 255) / 255.0, 0.003) << model;
    }
  }
}

}  // namespace

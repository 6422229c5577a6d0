// SPDX-License-Identifier: GPL-3.0-or-later
// wingloft-export --paint: the sheet's surfaces become the model's textures and its swatches
// the accessory colours, only on the parts the sheet was painted for.
#include "export/export_paint.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "aircraft/aircraft_file.h"
#include "aircraft/paint_scheme.h"
#include "aircraft/scene_lighting.h"
#include "export/export_design.h"
#include "export/gltf_writer.h"
#include "paint/swatches.h"

namespace {

namespace fs = std::filesystem;

// The tests write a design file and a painted sheet into a temporary directory, assemble the
// design into an ExportPlane and apply the sheet to that plane. The first test checks the
// accessory materials and then reads the textures back out of a binary glTF; the second checks
// refusals and a sheet stripped of its notes. Assembly has to come first, because applying a sheet
// works on a plane that already has its parts and paint. The sheet kept in memory is the reference
// for the comparisons, so its pixels are made to differ by surface and position.
struct TempDir {
  // The process id keeps test processes running side by side apart. Within one process the path
  // repeats, so one TempDir must be gone before the next is made.
  fs::path path =
      fs::temp_directory_path() / ("wingloft-export-paint-test-" + std::to_string(getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
  std::string operator/(const char* name) const { return (path / name).string(); }
};

std::string WriteDesign(const TempDir& dir, int fuselage, int wing, int stab) {
  akf::Shape shape;
  shape.fuselageModel = fuselage;
  shape.wingModel = wing;
  shape.stabModel = stab;
  const auto bytes = akf::BuildFile(shape);
  const std::string path = dir / "design.akf";
  // The unnamed stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
  return path;
}

// Every surface its own colours in stripes, each swatch its own colour, painted on `models`.
scheme::PaintScheme Sheet(const std::array<int, 3>& models) {
  scheme::PaintScheme s;
  for (int i = 0; i < kSurfaceCount; ++i) {
    const int size = SurfaceSize(i).value;
    s.surfaces[i].resize(size_t(size) * size);
    // Red carries the surface, green the row rounded down to 8, blue the column: surface 2 at x
    // 40, y 13 gives 0xFF320828. A size above 256 would spill x into green.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        s.surfaces[i][size_t(y) * size + x] =
            0xFF000000u | uint32_t(i * 25) << 16 | uint32_t(y / 8 * 8) << 8 | uint32_t(x);
    // Records the base model of the surface's part group, which is what the sheet is later matched
    // against; `models` is in the order fuselage, wing, stab.
    s.origin[i] = {models[int(SurfaceGroup(i).value)], 0};
  }
  // Runs after the stripes, which would otherwise overwrite the sample points.
  for (size_t k = 0; k < paint::kSwatches.size(); ++k) {
    const paint::Swatch& w = paint::kSwatches[k];
    // The three channels differ from one another, so swapped channels show up: swatch 0 is
    // 0xFF102030, swatch 1 is 0xFF305070.
    s.surfaces[FSE][size_t(w.sampleY) * 256 + w.sampleX] = 0xFF102030u + uint32_t(k) * 0x202020u;
  }
  return s;
}

std::string WriteSheet(const TempDir& dir, const scheme::PaintScheme& s, const char* name) {
  std::string reason;
  const std::string path = dir / name;
  // EXPECT, since a gtest ASSERT cannot be used in a function that returns a value; after a
  // failure the path is still returned.
  EXPECT_TRUE(scheme::WriteSchemeFile(path, s, &reason)) << reason;
  return path;
}

TEST(ExportPaint, TheTexturesAreTheSheetsSurfacesAndTheSwatchesColourTheirParts) {
  TempDir dir;
  const std::array<int, 3> models = {3, 5, 8};
  const scheme::PaintScheme sheet = Sheet(models);
  exporter::ExportPlane plane;
  std::string error, note;
  ASSERT_TRUE(exporter::AssembleDesign(WriteDesign(dir, 3, 5, 8), &plane, &error)) << error;
  ASSERT_TRUE(exporter::ApplyPaintScheme(WriteSheet(dir, sheet, "s.png"), &plane, &error, &note))
      << error;
  EXPECT_TRUE(note.empty()) << note;

  for (size_t k = 0; k < paint::kSwatches.size(); ++k) {
    const paint::Swatch& w = paint::kSwatches[k];
    const gfx::Material want = MakeMaterialOfColor(
        paint::ColorRefFromPixel(sheet.surfaces[FSE][size_t(w.sampleY) * 256 + w.sampleX]));
    for (const exporter::ExportPart& part : plane.parts)
      if (part.kind == w.parts[0] || part.kind == w.parts[1]) {
        ASSERT_FALSE(part.materials.empty()) << part.name;
        EXPECT_EQ(part.materials[0].diffuse.r, want.diffuse.r) << part.name;
        EXPECT_EQ(part.materials[0].diffuse.b, want.diffuse.b) << part.name;
      }
  }

  const std::vector<uint8_t> glb =
      exporter::WriteGltf(plane, exporter::GltfContainer::Binary, &error);
  ASSERT_FALSE(glb.empty()) << error;
  tinygltf::TinyGLTF loader;
  tinygltf::Model m;
  std::string err, warn;
  ASSERT_TRUE(loader.LoadBinaryFromMemory(&m, &err, &warn, glb.data(), unsigned(glb.size())))
      << err;
  // One image per surface, so parts that share a surface must not add copies.
  ASSERT_EQ(m.images.size(), size_t(kSurfaceCount));
  for (const tinygltf::Image& image : m.images) {
    // Images are matched by name, so their order in the file is free; -1 left over means an
    // unknown name.
    int s = -1;
    for (int i = 0; i < kSurfaceCount; ++i)
      if (image.name == SurfaceCode(i).value) s = i;
    ASSERT_GE(s, 0) << image.name;
    const int size = SurfaceSize(s).value;
    ASSERT_EQ(image.width, size);
    ASSERT_EQ(image.component, 4);
    for (size_t p = 0; p < size_t(size) * size; ++p) {
      // The loader gives bytes in the order R, G, B, A; they are repacked as 0xAARRGGBB, so 32 08
      // 28 FF becomes 0xFF320828.
      const uint32_t got = uint32_t(image.image[p * 4 + 3]) << 24 |
                           uint32_t(image.image[p * 4]) << 16 |
                           uint32_t(image.image[p * 4 + 1]) << 8 | image.image[p * 4 + 2];
      ASSERT_EQ(got, sheet.surfaces[s][p]) << image.name << " pixel " << p;
    }
  }
}

TEST(ExportPaint, ASheetOfOtherPartsIsRefusedNamingThemAndOneWithoutNotesIsApplied) {
  TempDir dir;
  const std::string design = WriteDesign(dir, 3, 5, 8);
  exporter::ExportPlane plane;
  std::string error, note;
  ASSERT_TRUE(exporter::AssembleDesign(design, &plane, &error)) << error;
  const exporter::ExportPlane assembled = plane;

  // Fuselage 3 matches the design, while wing 1 against 5 and stab 2 against 8 do not, so the
  // error must name just those two.
  ASSERT_FALSE(exporter::ApplyPaintScheme(WriteSheet(dir, Sheet({3, 1, 2}), "other.png"), &plane,
                                          &error, &note));
  EXPECT_NE(error.find("wing (painted on the Cap 232's, this one is the RC Biplane's)"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("stab (painted on the Low Wing's, this one is the RC Trainer's)"),
            std::string::npos)
      << error;
  EXPECT_EQ(error.find("fuselage"), std::string::npos) << error;
  // The fuselage is the part that did match, so its pixels would reveal a sheet applied part by
  // part.
  EXPECT_EQ(plane.paint[FSE].pixels, assembled.paint[FSE].pixels) << "nothing applied";

  ASSERT_FALSE(exporter::ApplyPaintScheme(dir / "missing.png", &plane, &error, &note));
  EXPECT_NE(error.find("missing.png: it cannot be opened"), std::string::npos) << error;

  // Model 1 matches none of 3, 5 and 8: with notes this sheet would be refused, so its acceptance
  // below shows that the check depends on them.
  scheme::PaintScheme stripped = Sheet({1, 1, 1});
  stripped.hasNotes = false;
  const std::vector<uint8_t> png = scheme::EncodeScheme(stripped);
  // An encoded sheet always has notes; drop the chunk as an image program would.
  scheme::PaintScheme decoded;
  std::string reason;
  ASSERT_TRUE(scheme::DecodeScheme(png, &decoded, &reason));
  ASSERT_TRUE(decoded.hasNotes);
  // The first 33 bytes are the 8-byte PNG signature and the 25-byte IHDR chunk, copied as they
  // are.
  std::vector<uint8_t> bare(png.begin(), png.begin() + 33);
  for (size_t at = 33; at + 12 <= png.size();) {
    // A chunk is a big-endian data length, a 4-byte type, the data and a 4-byte CRC, 12 + n bytes
    // in all. Kept chunks are copied with their CRC and stay valid.
    const uint32_t n = uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    if (std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8) != "tEXt")
      bare.insert(bare.end(), png.begin() + long(at), png.begin() + long(at + 12 + n));
    at += 12 + n;
  }
  const std::string barePath = dir / "bare.png";
  std::ofstream(barePath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bare.data()), long(bare.size()));
  ASSERT_TRUE(exporter::ApplyPaintScheme(barePath, &plane, &error, &note)) << error;
  EXPECT_NE(note.find("no notes"), std::string::npos) << note;
  EXPECT_EQ(plane.paint[RWT].pixels, stripped.surfaces[RWT]);
}

}  // namespace

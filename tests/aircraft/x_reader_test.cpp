// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/x_reader.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "aircraft/catalogue.h"
#include "assets/resources.h"
#include "tests/aircraft/x_text_fixture.h"

namespace {

using test_x::kQuad;
using test_x::Replace;

// The view points into the bytes that FindData returns and owns nothing. It is used for searching
// and cutting the text in place, and a name that yields no bytes shows up as an empty view, which
// callers check for themselves.
std::string_view Embedded(const std::string& name) {
  const auto bytes = assets::FindData("XOF", name);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// What every mesh the reader accepts must satisfy, whatever the text was.
void ExpectConsistent(const XMesh& x, const std::string& label) {
  // The checks below are ASSERTs in a void function, so a failed one leaves this function but not
  // the test that called it. A caller that loops goes on with its next mesh.
  const gfx::MeshData& g = x.geometry;
  SCOPED_TRACE(label);
  ASSERT_FALSE(g.positions.empty());
  // The indices are 16 bits wide and reach at most 65535, so 65536 vertices is the largest number
  // they can address.
  ASSERT_LE(g.positions.size(), 65536u);
  ASSERT_EQ(g.indices.size() % 3, 0u);
  const size_t faces = g.indices.size() / 3;
  ASSERT_GT(faces, 0u);
  for (uint16_t i : g.indices) ASSERT_LT(i, g.positions.size());
  // Normals and texture coordinates are parallel to the positions: either absent altogether or one
  // per vertex, so a single index selects all three.
  ASSERT_TRUE(g.normals.empty() || g.normals.size() == g.positions.size());
  ASSERT_TRUE(g.uvs.empty() || g.uvs.size() == g.positions.size());
  ASSERT_EQ(g.attributes.size(), faces);
  // An attribute is the material index of one triangle. Without a material list there is nothing
  // to index, and 0 is then the only value allowed.
  for (uint32_t a : g.attributes)
    ASSERT_TRUE(x.materials.empty() ? a == 0 : a < x.materials.size());
}

TEST(XReader, ReadsEveryEmbeddedMesh) {
  // Both are totals over all models and parts: textured counts materials that name a file, crlf
  // counts texts that contain at least one CRLF.
  int textured = 0, crlf = 0;
  for (int model = 1; model <= kModelCount; ++model) {
    for (int k = 0; k < kPartKindCount; ++k) {
      const PartKind kind = static_cast<PartKind>(k);
      const std::string name = MeshResourceName(model, kind).value;
      const std::string_view text = Embedded(name);
      ASSERT_FALSE(text.empty()) << name;
      crlf += text.find("\r\n") != std::string_view::npos;
      XMesh x;
      XReadError error;
      ASSERT_EQ(ReadXText(text, &x, &error), status::kOk) << name << " " << error.ToString();
      ExpectConsistent(x, name);
      ASSERT_GE(x.materials.size(), 1u);
      ASSERT_LE(x.materials.size(), 4u);
      EXPECT_EQ(x.geometry.uvs.size(), x.geometry.positions.size()) << name;
      // These two wing meshes are the only ones expected to come without normals; the check below
      // fails both when another mesh lacks them and when one of these gains them.
      const bool noNormals = name == "IDX_8WING01BMESH" || name == "IDX_8WING02BMESH";
      EXPECT_EQ(x.geometry.normals.empty(), noNormals) << name;

      // Painted parts wear their paint image through material 0.
      const PartGroup group = GroupOf(kind).value;
      // A part without a paint surface skips this check, and the loop below then expects its
      // materials to name no file.
      if (SurfaceOfPart(kind)) {
        EXPECT_EQ(x.materials[0].textureFile,
                  group == PartGroup::Stab ? "required2.bmp" : "required.bmp")
            << name;
      }
      for (const XMaterial& m : x.materials) {
        // Counted before the canopy is skipped, so canopy materials with a texture add to the
        // total as well.
        textured += !m.textureFile.empty();
        if (kind == PartKind::CANOPY) continue;
        EXPECT_EQ(m.material.diffuse.a, 1.0f) << name;
        // Model 4's pilot and pants have no paint surface but may still name a texture, so they
        // are exempt from the check for an empty file name.
        const bool model4Extra =
            model == 4 &&
            (kind == PartKind::PILOT || kind == PartKind::PANT01 || kind == PartKind::PANT02);
        if (!SurfaceOfPart(kind) && !model4Extra) {
          EXPECT_EQ(m.textureFile, "") << name;
        }
      }
      // One material with alpha below 1 is enough here; the canopy's other materials may be
      // opaque.
      if (kind == PartKind::CANOPY) {
        bool translucent = false;
        for (const XMaterial& m : x.materials) translucent |= m.material.diffuse.a < 1.0f;
        EXPECT_TRUE(translucent) << name;
      }
    }
  }
  EXPECT_GT(crlf, 0);
  EXPECT_LT(crlf, 136);
  EXPECT_GE(textured, 8 * 9);
}

TEST(XReader, ReadsTheQuad) {
  XMesh x;
  // The error argument is left out here: a caller that needs only the status may omit it.
  ASSERT_EQ(ReadXText(kQuad, &x), status::kOk);
  const gfx::MeshData& g = x.geometry;
  // The two faces share vertices 0 and 2 and give them the same normals there, so nothing is split
  // and the four vertices of the text stay four.
  ASSERT_EQ(g.positions.size(), 4u);
  EXPECT_EQ(g.positions[2], (gfx::Vec3{1, 1, 0}));
  EXPECT_EQ(g.indices, (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
  ASSERT_EQ(g.normals.size(), 4u);
  EXPECT_EQ(g.normals[3], (gfx::Vec3{0, 0, -1}));
  ASSERT_EQ(g.uvs.size(), 4u);
  EXPECT_EQ(g.uvs[1].x, 1.0f);
  EXPECT_EQ(g.uvs[1].y, 1.0f);
  // One entry per face, not per vertex: the first triangle uses material 0 and the second material
  // 1.
  EXPECT_EQ(g.attributes, (std::vector<uint32_t>{0, 1}));
  ASSERT_EQ(x.materials.size(), 2u);
  const gfx::Material& m0 = x.materials[0].material;
  EXPECT_EQ(m0.diffuse, (gfx::ColorValue{1.0f, 0.5f, 0.25f, 1.0f}));
  EXPECT_EQ(m0.power, 8.0f);
  // The specular and emissive colours have three numbers in the text, so their alpha of 1 is
  // filled in by the reader. Diffuse has four, which is why its alpha can be 0.6 further down.
  EXPECT_EQ(m0.specular, (gfx::ColorValue{0.1f, 0.2f, 0.3f, 1.0f}));
  // The text has no ambient colour, so the field is expected to hold its default value.
  EXPECT_EQ(m0.ambient, gfx::ColorValue{});
  EXPECT_EQ(x.materials[0].textureFile, "required.bmp");
  EXPECT_EQ(x.materials[1].material.diffuse.a, 0.6f);
  EXPECT_EQ(x.materials[1].material.emissive, (gfx::ColorValue{0, 0, 0.5f, 1.0f}));
  EXPECT_EQ(x.materials[1].textureFile, "");
}

TEST(XReader, LineEndsTemplatesAndCommentsDoNotChangeTheMesh) {
  XMesh lf;
  ASSERT_EQ(ReadXText(kQuad, &lf), status::kOk);
  std::string crlf;
  // Turns each LF into CRLF and copies all other characters unchanged, so the two texts differ in
  // their line ends only.
  for (char c : kQuad) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Puts a template declaration and both comment styles, // and #, before the Header, and one more
  // comment right behind its opening brace, where a token could be expected.
  const std::string decorated =
      Replace("\nHeader {",
              "\ntemplate Vector {\n <a1b2c3d4-0000-1111-2222-333344445555>\n"
              " FLOAT x;\n FLOAT y;\n FLOAT z;\n}\n"
              "// a comment\n# another\nHeader { // trailing\n");
  for (const std::string& text : {crlf, decorated}) {
    XMesh x;
    XReadError error;
    ASSERT_EQ(ReadXText(text, &x, &error), status::kOk) << error.ToString();
    EXPECT_EQ(x.geometry.positions, lf.geometry.positions);
    EXPECT_EQ(x.geometry.indices, lf.geometry.indices);
    EXPECT_EQ(x.geometry.normals, lf.geometry.normals);
    EXPECT_EQ(x.geometry.attributes, lf.geometry.attributes);
    EXPECT_EQ(x.materials.size(), lf.materials.size());
  }
}

// Counts are checked against the text left, but never tighter than the densest writing.
TEST(XReader, ReadsTextsWithoutAnySpace) {
  // Even the Mesh keyword follows the header without a space. The material list reads 2;1;1; which
  // means two materials, one face index, and that index is 1.
  const std::string packed =
      "xof 0303txt 0032Mesh{3;0;0;0;,1;0;0;,0;1;0;;1;3;0,1,2;;MeshTextureCoords{3;0;0;,1;0;,0;1;;}"
      "MeshMaterialList{2;1;1;Material{1;1;1;1;;0;0;0;0;;0;0;0;;}Material{1;1;1;1;;0;0;0;0;;0;0;0;;"
      "}}"
      "}";
  XMesh x;
  XReadError error;
  ASSERT_EQ(ReadXText(packed, &x, &error), status::kOk) << error.ToString();
  EXPECT_EQ(x.geometry.positions.size(), 3u);
  EXPECT_EQ(x.geometry.attributes, (std::vector<uint32_t>{1}));
  EXPECT_EQ(x.materials.size(), 2u);
}

TEST(XReader, MaterialListsShorterThanTheFaces) {
  // One index for all faces, and a short list whose last index covers the rest.
  const std::string oneMaterial = Replace("  2;\n  2;\n  0,\n  1;", "  1;\n  1;\n  0;");
  // The replaced part starts at the index count, so the material count of 2 in front of it stays.
  // What remains is one index, with value 1, for two faces.
  const std::string oneOfTwo = Replace("  2;\n  0,\n  1;", "  1;\n  1;");
  XMesh x;
  XReadError error;
  // oneMaterial already counts a single material, so the second Material block has to go too: a
  // block beyond the count is refused.
  ASSERT_EQ(ReadXText(Replace("\n\n  Material {\n   0.2;0.3;0.4;0.6;;\n   4.0;\n   0.0;0.0;0.0;;\n"
                              "   0.0;0.0;0.5;;\n  }",
                              "", oneMaterial),
                      &x, &error),
            status::kOk)
      << error.ToString();
  EXPECT_EQ(x.geometry.attributes, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(x.materials.size(), 1u);
  ASSERT_EQ(ReadXText(oneOfTwo, &x, &error), status::kOk) << error.ToString();
  // The single index 1 covers both faces, which shows that the value is carried on and not reset
  // to 0.
  EXPECT_EQ(x.geometry.attributes, (std::vector<uint32_t>{1, 1}));

  // A three-face mesh listing two indices: the third face takes the second.
  std::string three =
      Replace(" 2;\n 3;0,2,1;,\n 3;0,3,2;;", " 3;\n 3;0,2,1;,\n 3;0,3,2;,\n 3;1,2,3;;");
  // The first replacement changed the face list of Mesh, indented by one space; this one changes
  // the list in MeshNormals, indented by two. Both need the third face, because a normal face
  // count that differs from the mesh's is refused.
  three = Replace("  2;\n  3;0,2,1;,\n  3;0,3,2;;", "  3;\n  3;0,2,1;,\n  3;0,3,2;,\n  3;1,2,3;;",
                  three);
  ASSERT_EQ(ReadXText(three, &x, &error), status::kOk) << error.ToString();
  EXPECT_EQ(x.geometry.attributes, (std::vector<uint32_t>{0, 1, 1}));
}

TEST(XReader, SplitsVerticesThatTheFacesGiveSeveralNormals) {
  // One normal per face: the two vertices both faces share (0 and 2) are split.
  const std::string text = Replace(
      "  4;\n  0.0;0.0;-1.0;,\n  0.0;0.0;-1.0;,\n  0.0;0.0;-1.0;,\n  0.0;0.0;-1.0;;\n  2;\n"
      "  3;0,2,1;,\n  3;0,3,2;;",
      "  2;\n  0.0;0.0;-1.0;,\n  1.0;0.0;0.0;;\n  2;\n  3;0,0,0;,\n  3;1,1,1;;");
  XMesh x;
  XReadError error;
  ASSERT_EQ(ReadXText(text, &x, &error), status::kOk) << error.ToString();
  ExpectConsistent(x, "split");
  const gfx::MeshData& g = x.geometry;
  // Each distinct pair of vertex and normal becomes one output vertex. Face 0 uses vertices 0, 2,
  // 1 with normal 0 and face 1 uses 0, 3, 2 with normal 1: six different pairs from four
  // positions.
  ASSERT_EQ(g.positions.size(), 6u);
  // Corners 0 to 2 belong to the first face and 3 to 5 to the second. Looking normals up through
  // the indices keeps the check independent of the order in which the copies are stored.
  for (int c = 0; c < 6; ++c) {
    const gfx::Vec3 want = c < 3 ? gfx::Vec3{0, 0, -1} : gfx::Vec3{1, 0, 0};
    EXPECT_EQ(g.normals[g.indices[c]], want) << c;
  }
  // The copies keep the position and texture coordinate of their vertex.
  EXPECT_EQ(g.positions[g.indices[3]], (gfx::Vec3{0, 0, 0}));
  // Corner 5 is the last of face 0,3,2, so it is a copy of vertex 2 at (1, 1, 0).
  EXPECT_EQ(g.positions[g.indices[5]], (gfx::Vec3{1, 1, 0}));
  EXPECT_EQ(g.uvs[g.indices[5]].y, 0.0f);

  // Without MeshNormals or MeshTextureCoords the mesh has none.
  const size_t n0 = kQuad.find(" MeshNormals"), n1 = kQuad.find(" MeshTextureCoords");
  // In the quad the blocks stand in the order normals, texture coordinates, materials. Joining the
  // text before n0 with the text from t1 drops the first two; joining at n1 instead drops only the
  // texture coordinates.
  const size_t t1 = kQuad.find(" MeshMaterialList");
  const std::string bare = std::string(kQuad.substr(0, n0)) + std::string(kQuad.substr(t1));
  ASSERT_EQ(ReadXText(bare, &x, &error), status::kOk) << error.ToString();
  EXPECT_TRUE(x.geometry.normals.empty());
  EXPECT_TRUE(x.geometry.uvs.empty());
  // x still held the six vertices of the split mesh, so a count of 4 also shows that a read
  // replaces the earlier contents instead of adding to them.
  EXPECT_EQ(x.geometry.positions.size(), 4u);
  ASSERT_EQ(ReadXText(std::string(kQuad.substr(0, n1)) + std::string(kQuad.substr(t1)), &x, &error),
            status::kOk);
  EXPECT_EQ(x.geometry.normals.size(), 4u);
}

// Numbers read as std::from_chars reads them, bit for bit, on the short path and off it.
TEST(XReader, NumbersMatchFromChars) {
  // Without the point, 16.777216 and 16.777217 have the digits of 2^24 and 2^24 + 1, the last
  // integer up to which a float is exact without gaps and the first it cannot hold. The list also
  // has exponents in both cases, a negative zero and more digits than a float can keep.
  std::vector<std::string> numbers = {"0.1",           "-0.000000",
                                      "16.777216",     "16.777217",
                                      "1677.7217",     "0.3",
                                      "123456789",     "1e3",
                                      "-2.5E-3",       "7",
                                      "0.0000001",     "3.4028234e38",
                                      "99999.999999",  "0.30000001192092896",
                                      "1.000000000001"};
  // The seed is fixed, so each run tests the same numbers and a failure can be repeated.
  std::mt19937 rng(99);
  for (int i = 0; i < 3000; ++i) {
    char buf[48];
    // The quotient lies in [0, 1), so the value before scaling lies in [-0.5, 0.5). The exponent
    // runs from -8 to 15, which gives magnitudes of at most 0.5 * 2^15 = 16384.
    const double v = std::ldexp(double(rng()) / 4294967296.0 - 0.5, int(rng() % 24) - 8);
    // Prints 0 to 9 decimals; with 0 there is no decimal point at all. A sign, five digits, the
    // point and nine decimals come to 16 characters, well within the buffer.
    std::snprintf(buf, sizeof buf, "%.*f", int(rng() % 10), v);
    numbers.push_back(buf);
  }
  while (numbers.size() % 3) numbers.push_back("1.5");
  // The numbers are packed three to a vertex as x, y and z, which is why the list is padded to a
  // multiple of three. The 15 fixed and 3000 random ones make 1005 vertices.
  const size_t n = numbers.size() / 3;
  std::string text = "xof 0303txt 0032\nMesh {\n" + std::to_string(n) + ";\n";
  for (size_t i = 0; i < n; ++i)
    text += numbers[3 * i] + ";" + numbers[3 * i + 1] + ";" + numbers[3 * i + 2] +
            (i + 1 < n ? ";,\n" : ";;\n");
  // One face is enough for a valid mesh. With no normals nothing is split, and vertices that the
  // face does not use are kept, so positions come out in the order of the text.
  text += "1;\n3;0,1,2;;\n}\n";
  XMesh x;
  XReadError error;
  ASSERT_EQ(ReadXText(text, &x, &error), status::kOk) << error.ToString();
  ASSERT_EQ(x.geometry.positions.size(), n);
  for (size_t i = 0; i < numbers.size(); ++i) {
    float want = 0;
    const std::string& s = numbers[i];
    std::from_chars(s.data(), s.data() + s.size(), want);
    const gfx::Vec3& p = x.geometry.positions[i / 3];
    const float got = i % 3 == 0 ? p.x : i % 3 == 1 ? p.y : p.z;
    uint32_t a, b;
    // Comparing the bits is stricter than comparing floats: -0.0 == 0.0 holds, but their sign bits
    // differ, and a lost minus sign would otherwise pass.
    std::memcpy(&a, &want, 4);
    std::memcpy(&b, &got, 4);
    ASSERT_EQ(a, b) << s;
  }
}

struct Malformed {
  const char* name;
  std::string text;
  // The 1-based line, in the changed text, at which the reader is expected to report the error.
  // Inserted or removed lines shift it.
  int line;
  const char* reason;  // a part of the message
};

// Writes out as many vertices as it counts. The text is therefore long enough for the count, and
// 70000 is refused for exceeding the 16-bit limit and not for want of text.
std::string Bigger(int vertices) {
  std::string s = "xof 0303txt 0032\nMesh {\n " + std::to_string(vertices) + ";\n";
  for (int i = 0; i < vertices; ++i) s += i + 1 < vertices ? "0;0;0;,\n" : "0;0;0;;\n";
  return s + " 1;\n 3;0,1,2;;\n}\n";
}

TEST(XReader, RefusesTextsOutsideTheSubset) {
  const Malformed cases[] = {
      {"empty", "", 1, "expected the header"},
      {"binary", Replace("0303txt", "0303bin"), 1, "expected the header"},
      {"64-bit floats", Replace("txt 0032", "txt 0064"), 1, "expected the header"},
      {"count beyond the text", Replace(" 4;\n 0.0", " 4000;\n 0.0"), 10,
       "more than the text holds"},
      {"huge count", Replace(" 4;\n 0.0", " 4294967295;\n 0.0"), 10, "more than the text holds"},
      {"count overflow", Replace(" 4;\n 0.0", " 99999999999;\n 0.0"), 10, "too large"},
      {"negative count", Replace(" 4;\n 0.0", " -4;\n 0.0"), 10, "expected the vertex count"},
      {"more vertices than given", Replace(" 4;\n 0.0", " 5;\n 0.0"), 14, "expected ','"},
      {"fewer vertices than given", Replace(" 4;\n 0.0", " 3;\n 0.0"), 13, "expected ';'"},
      {"above 16-bit indices", Bigger(70000), 3, "above 65536"},
      {"no vertices",
       Replace(" 4;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 1.0;1.0;0.0;,\n 0.0;1.0;0.0;;", " 0;"), 10,
       "without vertices"},
      {"two decimal points", Replace(" 1.0;0.0;0.0;,", " 1.0.0;0.0;0.0;,"), 12,
       "expected ';' after a number, found '.0;0.0;0.0;,'"},
      {"letters", Replace(" 1.0;0.0;0.0;,", " x1;0.0;0.0;,"), 12, "expected x"},
      {"nan", Replace(" 1.0;0.0;0.0;,", " nan;0.0;0.0;,"), 12, "not a finite number"},
      {"infinity", Replace(" 1.0;0.0;0.0;,", " 1.0;inf;0.0;,"), 12, "not a finite number"},
      {"float overflow", Replace(" 1.0;0.0;0.0;,", " 1e999;0.0;0.0;,"), 12, "out of range"},
      {"quad face", Replace(" 3;0,2,1;,", " 4;0,2,1,3;,"), 16, "only triangles"},
      {"vertex index out of range", Replace(" 3;0,3,2;;", " 3;0,4,2;;"), 17,
       "vertex index 4 is out of range"},
      {"normal index out of range", Replace("  3;0,3,2;;\n }", "  3;0,9,2;;\n }"), 27,
       "normal index 9 is out of range"},
      {"face normal count", Replace("  2;\n  3;0,2,1;,", "  1;\n  3;0,2,1;,"), 25,
       "differs from the face count"},
      {"texture coordinate count", Replace("  4;\n  0.0;1.0;,", "  3;\n  0.0;1.0;,"), 31,
       "differs from the vertex count"},
      {"material index out of range", Replace("  0,\n  1;", "  0,\n  2;"), 42,
       "material index 2 is out of range"},
      {"more indices than faces", Replace("  2;\n  2;\n  0,", "  2;\n  3;\n  0,"), 40,
       "not within 1..2"},
      {"no materials", Replace("  2;\n  2;\n  0,", "  0;\n  2;\n  0,"), 39, "without materials"},
      {"fewer materials than counted", Replace("  2;\n  2;\n  0,", "  3;\n  2;\n  0,"), 61,
       "expected Material 3 of 3, found '}'"},
      {"more materials than counted", Replace("  2;\n  2;\n  0,\n  1;", "  1;\n  2;\n  0,\n  0;"),
       55, "closing MeshMaterialList"},
      {"material reference", Replace("  Material {\n   0.2", "  {mat2}\n  Material {\n   0.2"), 55,
       "expected Material 2 of 2, found '{mat2}'"},
      {"unknown object in Mesh", Replace(" MeshNormals {", " Frame {\n }\n MeshNormals {"), 19,
       "unsupported object 'Frame' in Mesh"},
      {"nested Mesh", Replace(" MeshNormals {", " Mesh {\n MeshNormals {"), 19,
       "unsupported object 'Mesh' in Mesh"},
      {"second texture coordinates",
       Replace(" MeshMaterialList {", " MeshTextureCoords {\n }\n MeshMaterialList {"), 38,
       "a second MeshTextureCoords"},
      {"second mesh", std::string(kQuad) + std::string(kQuad.substr(kQuad.find("Mesh {"))), 63,
       "a second Mesh"},
      {"unknown top-level object", Replace("Header {", "Frame {"), 3,
       "unsupported top-level object 'Frame'"},
      {"named mesh", Replace("Mesh {", "Mesh body {"), 9, "expected '{' after Mesh"},
      {"no mesh", std::string(kQuad.substr(0, kQuad.find("Mesh {"))), 9, "no Mesh"},
      {"unterminated file name", Replace("\"required.bmp\";", "\"required.bmp;"), 51,
       "closing the file name"},
      {"empty file name", Replace("\"required.bmp\";", "\"\";"), 51, "empty texture file name"},
      {"unknown object in Material", Replace("TextureFilename {", "TextureFile {"), 50,
       "expected TextureFilename or '}'"},
      {"unterminated template", Replace("\nHeader {", "\ntemplate Vector {\n <guid>\nHeader {"), 65,
       "closing the template"},
      {"unclosed mesh", std::string(kQuad.substr(0, kQuad.rfind('}'))), 62,
       "closing Mesh, found the end of the text"},
      {"stray byte", Replace("Mesh {", "Mesh {\n \x01"), 10, "found '?'"},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.name);
    XMesh x;
    // Starts with one material in the mesh, so the check that materials is empty afterwards proves
    // that a refusal clears the output and does not merely leave it alone.
    x.materials.resize(1);
    XReadError error;
    EXPECT_EQ(ReadXText(c.text, &x, &error), kXMalformed);
    EXPECT_EQ(error.line, c.line) << error.ToString();
    // Only a part of the message is compared, so its wording around the reason may change without
    // breaking the case.
    EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.ToString();
    EXPECT_TRUE(x.geometry.positions.empty());
    EXPECT_TRUE(x.materials.empty());
  }
}

// A count is refused before anything is allocated for it once the text left after it cannot
// hold that many of the smallest elements ("0;0;0;," for a vector, "3;0,0,0;," for a face),
// and only then: one element fewer goes on to fail where the elements run out.
TEST(XReader, CountsAreLimitedByTheTextLeftOverTheSmallestElement) {
  struct Case {
    const char* name;
    std::string_view at;  // the count as it stands in the quad, with what follows it
    std::string_view after;
    // Bytes of the shortest possible element, separator included: 7 for "0;0;0;," and 9 for
    // "3;0,0,0;,".
    size_t smallest;
  } cases[] = {
      {"vertex count", " 4;\n 0.0", "\n 0.0", 7},
      {"face count", " 2;\n 3;0,2,1;,", "\n 3;0,2,1;,", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The smallest count the text left cannot hold.
    auto text = [&](uint32_t n) {
      // Puts n in place of the real count and leaves the elements after it as they are.
      return Replace(c.at, " " + std::to_string(n) + ";" + std::string(c.after));
    };
    auto left = [&](uint32_t n) {
      const std::string t = text(n);
      const std::string counted = " " + std::to_string(n) + ";" + std::string(c.after);
      // The offset subtracted is that of the first byte behind the count's semicolon, so the
      // result is the number of bytes left for the elements. The digits of n lie before it and do
      // not change it.
      return t.size() - (t.find(counted) + counted.size() - c.after.size());
    };
    // Ends at the first count above the quotient of bytes left and smallest element. With 700
    // bytes left and 7 per vertex, 100 would still fit and the limit would be 101.
    uint32_t limit = 1;
    while (limit <= left(limit) / c.smallest) ++limit;
    // Keeps limit - 1 well above the real counts of 4 and 2, so the second read below is certain
    // to run out of elements.
    ASSERT_GT(limit, 10u);
    XMesh x;
    XReadError error;
    EXPECT_EQ(ReadXText(text(limit), &x, &error), kXMalformed);
    EXPECT_NE(error.message.find("more than the text holds"), std::string::npos)
        << error.ToString();
    // One less passes the count check and must still be refused, but for another reason: the
    // elements end before the count is reached.
    EXPECT_EQ(ReadXText(text(limit - 1), &x, &error), kXMalformed);
    EXPECT_EQ(error.message.find("more than the text holds"), std::string::npos)
        << error.ToString();
  }
}

// Every way a text can stop early is refused with a reason, never read past.
// Past 1 GiB line numbers could wrap: such a text is refused before it is read. The pages
// are reserved, never touched beyond the first.
TEST(XReader, RefusesTextsLargerThanOneGiB) {
  const size_t size = (size_t(1) << 30) + 1;
  // Anonymous pages read as zero and take no memory until touched, and MAP_NORESERVE asks for no
  // swap space for them. A string of this size would have to be filled in full.
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  std::memcpy(pages, kQuad.data(), kQuad.size());
  XMesh x;
  XReadError error;
  EXPECT_EQ(ReadXText({static_cast<const char*>(pages), size}, &x, &error), kXMalformed);
  EXPECT_EQ(error.ToString(), "line 1: the text is larger than 1 GiB");
  // The same memory with the quad's own length is accepted, so the refusal above was due to the
  // size alone. The checks after the mapping are EXPECTs, which do not return, so munmap is
  // reached even when one fails.
  EXPECT_EQ(ReadXText({static_cast<const char*>(pages), kQuad.size()}, &x, &error), status::kOk);
  munmap(pages, size);
}

TEST(XReader, RefusesEveryTruncation) {
  // One past the closing brace of Mesh. The loop stops short of it, so each prefix lacks at least
  // that brace and none can be a complete mesh.
  const size_t complete = kQuad.rfind('}') + 1;
  for (size_t n = 0; n < complete; ++n) {
    // A copy of exactly n bytes, so a read past the end is visible to the sanitizers.
    const std::string prefix(kQuad.substr(0, n));
    XMesh x;
    XReadError error;
    ASSERT_EQ(ReadXText(prefix, &x, &error), kXMalformed) << n;
    ASSERT_FALSE(error.message.empty()) << n;
    ASSERT_GE(error.line, 1) << n;
    ASSERT_LE(error.line, 63) << n;
  }
  // A real mesh cut at and inside each object.
  const std::string_view fuse = Embedded("IDX_FUSEMESH");
  for (const char* word : {"Header", "Mesh {", "MeshNormals", "MeshTextureCoords",
                           "MeshMaterialList", "Material {", "TextureFilename"}) {
    const size_t at = fuse.find(word);
    ASSERT_NE(at, std::string_view::npos) << word;
    // Cuts just before the word, inside it, two bytes behind it, and 40 bytes after its start,
    // where the object's contents may have begun.
    for (size_t n : {at, at + 3, at + std::string_view(word).size() + 2, at + 40}) {
      const std::string prefix(fuse.substr(0, n));
      XMesh x;
      XReadError error;
      EXPECT_EQ(ReadXText(prefix, &x, &error), kXMalformed) << word << " " << n;
      EXPECT_FALSE(error.message.empty());
    }
  }
}

// Random byte changes: whatever comes out is either refused or a consistent mesh.
TEST(XReader, MutatedTextsAreRefusedOrConsistent) {
  std::mt19937 rng(1234);
  // Mostly characters that have a meaning in the format, so many edits yield nearly valid texts,
  // plus a NUL and 0xff. Because of the NUL inside, the length must come from sizeof, less the
  // terminator; strlen would stop early.
  const char alphabet[] = "0123456789;,{}\"-.e \n\r\t/#MaterilNoshx\x00\xff";
  int accepted = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text(kQuad);
    const int edits = 1 + int(rng() % 3);
    for (int e = 0; e < edits; ++e) {
      // Three edits remove at most 12 bytes, far fewer than the quad has, so the size is never 0
      // here. An erase that would run past the end is cut off there by std::string.
      const size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0:
          text[at] = alphabet[rng() % (sizeof alphabet - 1)];
          break;
        case 1:
          text.erase(at, 1 + rng() % 4);
          break;
        default:
          text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
          break;
      }
    }
    XMesh x;
    XReadError error;
    const Status s = ReadXText(text, &x, &error);
    if (s == status::kOk) {
      ++accepted;
      // The round number in the label, together with the fixed seed, is enough to find the text
      // that failed.
      ExpectConsistent(x, "round " + std::to_string(round));
    } else {
      ++refused;
      ASSERT_EQ(s, kXMalformed);
      ASSERT_FALSE(error.message.empty());
    }
  }
  // Both outcomes must occur: if all texts were refused, the consistency check would never have
  // run, and if none were, the refusal path would be untested.
  EXPECT_GT(refused, 0);
  EXPECT_GT(accepted, 0);
}

}  // namespace

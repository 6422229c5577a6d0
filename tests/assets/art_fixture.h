// SPDX-License-Identifier: GPL-3.0-or-later
// Strict readers for the embedded art, shared by the art tests: the BMP files and the X text
// subset, each failing on anything outside what the program takes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "aircraft/catalogue.h"
#include "assets/resources.h"

namespace art_fixture {

// ---------------------------------------------------------------------------------------
// A strict reader for the BMP files: uncompressed, bottom-up, 8-bit palette or 24-bit.

struct Bitmap {
  // bits keeps the depth stored in the file, 8 or 24; pixels holds full colours either way, so
  // users of a Bitmap need no palette.
  int width = 0, height = 0, bits = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top to bottom
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads from the highest byte down, so the bytes 36 00 00 00 (hex) give 0x36, which is 54. There
// is no bounds check: the caller makes sure at + bytes lies within b, and bytes is at most 4.
inline uint32_t Le(std::span<const uint8_t> b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

inline std::optional<Bitmap> DecodeBmp(std::span<const uint8_t> b) {
  // 54 bytes are the 14-byte file header plus the 40-byte info header, so every fixed field read
  // below lies inside the data.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  Bitmap bmp;
  const uint32_t dataOffset = Le(b, 10, 4);
  bmp.width = static_cast<int32_t>(Le(b, 18, 4));
  // Read as signed because a top-down BMP stores a negative height; the test for <= 0 below then
  // refuses it.
  bmp.height = static_cast<int32_t>(Le(b, 22, 4));
  bmp.bits = static_cast<int>(Le(b, 28, 2));
  // Only the 40-byte info header with compression 0 (plain pixels) is taken.
  if (Le(b, 14, 4) != 40 || Le(b, 30, 4) != 0 || bmp.width <= 0 || bmp.height <= 0)
    return std::nullopt;
  if (bmp.bits != 8 && bmp.bits != 24) return std::nullopt;
  // Each stored row is padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, and (15
  // + 3) & ~3 gives 16.
  const size_t row = ((static_cast<size_t>(bmp.width) * bmp.bits / 8) + 3) & ~size_t{3};
  if (dataOffset + row * bmp.height > b.size()) return std::nullopt;
  bmp.pixels.resize(static_cast<size_t>(bmp.width) * bmp.height);
  for (int y = 0; y < bmp.height; ++y) {
    // The file stores the bottom row first, so y = 0 takes the last stored row.
    const size_t start = dataOffset + row * (bmp.height - 1 - y);
    for (int x = 0; x < bmp.width; ++x) {
      uint32_t c;
      if (bmp.bits == 8) {
        // The palette starts right after the headers with four bytes an entry: blue, green, red
        // and one unused. Index 2 is at 54 + 8 = 62, and reading three bytes from there as
        // little-endian gives 0xRRGGBB.
        const size_t entry = 54 + 4 * static_cast<size_t>(b[start + x]);
        c = Le(b, entry, 3);
      } else {
        c = Le(b, start + 3 * static_cast<size_t>(x), 3);
      }
      bmp.pixels[static_cast<size_t>(y) * bmp.width + x] = c;
    }
  }
  return bmp;
}

// 4-connected region of equal colour around (x, y).
inline std::vector<uint8_t> Region(const Bitmap& img, int x, int y) {
  std::vector<uint8_t> mask(img.pixels.size(), 0);
  const uint32_t c = img.At(x, y);
  std::vector<std::pair<int, int>> stack{{x, y}};
  // A pixel is marked when it is pushed, not when it is popped, so none enters the stack twice and
  // the loop ends.
  mask[static_cast<size_t>(y) * img.width + x] = 1;
  while (!stack.empty()) {
    const auto [px, py] = stack.back();
    stack.pop_back();
    const int nx[4] = {px - 1, px + 1, px, px}, ny[4] = {py, py, py - 1, py + 1};
    for (int i = 0; i < 4; ++i) {
      // This must come before k is computed: x = -1 would otherwise index the last pixel of the
      // row above.
      if (nx[i] < 0 || ny[i] < 0 || nx[i] >= img.width || ny[i] >= img.height) continue;
      const size_t k = static_cast<size_t>(ny[i]) * img.width + nx[i];
      if (mask[k] || img.pixels[k] != c) continue;
      mask[k] = 1;
      stack.push_back({nx[i], ny[i]});
    }
  }
  return mask;
}

// The mask must have been made from the same image, since it is indexed by that image's width and
// height. The first loop tests the top and bottom rows, the second the left and right columns.
inline bool TouchesBorder(const Bitmap& img, const std::vector<uint8_t>& mask) {
  for (int i = 0; i < img.width; ++i)
    if (mask[i] || mask[static_cast<size_t>(img.height - 1) * img.width + i]) return true;
  for (int j = 0; j < img.height; ++j)
    if (mask[static_cast<size_t>(j) * img.width] ||
        mask[static_cast<size_t>(j) * img.width + img.width - 1])
      return true;
  return false;
}

// ---------------------------------------------------------------------------------------
// A strict reader for the X text subset: fails on anything outside it.

struct XMaterial {
  std::array<double, 4> diffuse{};
  std::string texture;
};

struct XMesh {
  std::vector<std::array<double, 3>> positions;
  std::vector<std::array<int, 3>> faces;
  bool hasNormals = false;
  size_t normalCount = 0;
  std::vector<std::array<double, 3>> normals;
  std::vector<std::array<int, 3>> normalFaces;  // indexes into normals, one per face
  std::vector<std::array<double, 2>> uvs;
  std::vector<int> faceIndexes;  // as listed
  std::vector<XMaterial> materials;
  bool crlf = false;
  // A list shorter than the faces repeats its last index: {0, 1} over five faces gives 0, 1, 1, 1,
  // 1. The list must not be empty, or size() - 1 wraps round; a successful Read leaves at least
  // one index.
  int MaterialOfFace(size_t f) const { return faceIndexes[std::min(f, faceIndexes.size() - 1)]; }
};

// Walks the text once with a single cursor, pos_. The small helpers skip white space, take one
// token and report failure, and Read chains them in the order the subset demands. The text is only
// viewed, so it must outlive the reader.
class XReader {
 public:
  explicit XReader(std::string_view text) : text_(text) {}

  // Returns an empty string on success, else what broke the subset.
  std::string Read(XMesh& mesh) {
    // Read appends to the mesh, so it must be given a fresh one; after an error the mesh holds
    // whatever was read up to that point.
    const std::string_view header = "xof 0303txt 0032";
    if (text_.substr(0, header.size()) != header) return "bad header line";
    // One line-ending style throughout.
    const size_t crlf = Count("\r\n"), lf = Count("\n"), cr = Count("\r");
    // Every CR must belong to a CRLF, and if there is one CRLF then every LF must belong to one
    // too: 10 CRLF with 11 LF is refused.
    if (crlf != cr || (crlf != 0 && crlf != lf)) return "mixed line endings";
    mesh.crlf = crlf > 0;
    pos_ = header.size();
    if (!Word("Header") || !Sym('{') || Int() != 1 || !Sym(';') || Int() != 0 || !Sym(';') ||
        Int() != 1 || !Sym(';') || !Sym('}'))
      return "bad Header";
    if (!Word("Mesh") || !Sym('{')) return "no unnamed Mesh";
    // Int gives -1 when no digits follow, so the lower bound also catches a missing count.
    const int nv = Int();
    if (nv < 4 || nv > 1319 || !Sym(';')) return "vertex count";
    for (int i = 0; i < nv; ++i) {
      std::array<double, 3> p{};
      for (double& v : p)
        if (!Float(v) || !Sym(';')) return "vertex";
      // Each number has its own ';' and the separator follows it, so a vertex reads "1;2;3;," and
      // the last one "1;2;3;;".
      if (!Sym(i + 1 < nv ? ',' : ';')) return "vertex separator";
      mesh.positions.push_back(p);
    }
    const int nf = Int();
    if (nf < 2 || nf > 2528 || !Sym(';')) return "face count";
    for (int i = 0; i < nf; ++i) {
      std::array<int, 3> f{};
      if (!ReadFace(f, nv)) return "face";
      if (!Sym(i + 1 < nf ? ',' : ';')) return "face separator";
      mesh.faces.push_back(f);
    }
    bool uvs = false, list = false;
    // The children may come in any order but each at most once: the flags send a repeated one to
    // the final else, which refuses it.
    while (!Sym('}')) {
      const std::string name = NextWord();
      if (!Sym('{')) return "child without body";
      if (name == "MeshNormals" && !mesh.hasNormals) {
        mesh.hasNormals = true;
        const int nn = Int();
        if (nn < 1 || !Sym(';')) return "normal count";
        mesh.normalCount = static_cast<size_t>(nn);
        for (int i = 0; i < nn; ++i) {
          std::array<double, 3> n{};
          for (double& v : n)
            if (!Float(v) || !Sym(';')) return "normal";
          if (!Sym(i + 1 < nn ? ',' : ';')) return "normal separator";
          mesh.normals.push_back(n);
        }
        // One normal face per mesh face, so normalFaces[f] belongs to faces[f]; its corners index
        // the normals, hence the limit nn below.
        if (Int() != nf || !Sym(';')) return "normal face count";
        for (int i = 0; i < nf; ++i) {
          std::array<int, 3> f{};
          if (!ReadFace(f, nn) || !Sym(i + 1 < nf ? ',' : ';')) return "normal face";
          mesh.normalFaces.push_back(f);
        }
        if (!Sym('}')) return "normals end";
      } else if (name == "MeshTextureCoords" && !uvs) {
        uvs = true;
        if (Int() != nv || !Sym(';')) return "texture coordinate count";
        for (int i = 0; i < nv; ++i) {
          std::array<double, 2> t{};
          if (!Float(t[0]) || !Sym(';') || !Float(t[1]) || !Sym(';')) return "texture coordinate";
          if (!Sym(i + 1 < nv ? ',' : ';')) return "texture coordinate separator";
          mesh.uvs.push_back(t);
        }
        if (!Sym('}')) return "texture coordinates end";
      } else if (name == "MeshMaterialList" && !list) {
        list = true;
        const int nm = Int();
        if (nm < 1 || nm > 4 || !Sym(';')) return "material count";
        const int ni = Int();
        if (ni < 1 || ni > nf || !Sym(';')) return "face index count";
        if (nm == 1 && ni != 1) return "one material lists more than one index";
        for (int i = 0; i < ni; ++i) {
          const int m = Int();
          if (m < 0 || m >= nm || !Sym(i + 1 < ni ? ',' : ';')) return "face index";
          mesh.faceIndexes.push_back(m);
        }
        for (int i = 0; i < nm; ++i) {
          XMaterial mat;
          if (!Word("Material") || !Sym('{')) return "material";
          for (double& v : mat.diffuse)
            if (!Float(v) || !Sym(';')) return "face colour";
          double v;
          // The first ';' closes the face colour. From here on v is only a sink: power, specular
          // and emissive are checked for form and dropped.
          if (!Sym(';') || !Float(v) || !Sym(';')) return "power";
          for (int k = 0; k < 2; ++k) {
            for (int c = 0; c < 3; ++c)
              if (!Float(v) || !Sym(';')) return "specular or emissive";
            if (!Sym(';')) return "colour end";
          }
          // A '}' here ends a material without a texture. Otherwise two are needed after the file
          // name, one for TextureFilename and one for Material.
          if (!Sym('}')) {
            if (!Word("TextureFilename") || !Sym('{') || !String(mat.texture) || !Sym(';') ||
                !Sym('}') || !Sym('}'))
              return "texture file name";
          }
          mesh.materials.push_back(mat);
        }
        if (!Sym('}')) return "material list end";
      } else {
        return "template outside the subset: " + name;
      }
    }
    // Normals are optional; these two children are not.
    if (!uvs || !list) return "missing texture coordinates or material list";
    Skip();
    // Skip stops at a NUL, so a single one at the very end of the text is accepted and anything
    // else is refused.
    if (pos_ != text_.size() && !(pos_ + 1 == text_.size() && text_[pos_] == '\0'))
      return "text after the mesh";
    return {};
  }

 private:
  size_t Count(std::string_view s) const {
    size_t n = 0;
    for (size_t p = text_.find(s); p != std::string_view::npos; p = text_.find(s, p + 1)) ++n;
    return n;
  }
  void Skip() {
    // strchr also matches the terminating NUL of its list, so without the last test a NUL in the
    // text would pass as white space.
    while (pos_ < text_.size() && std::strchr(" \t\r\n", text_[pos_]) && text_[pos_] != '\0')
      ++pos_;
  }
  // On a mismatch the character stays unread, which lets Read probe for '}' and then try something
  // else.
  bool Sym(char c) {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  std::string NextWord() {
    Skip();
    const size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
      ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }
  // The word is consumed even when it differs, so unlike Sym this cannot be used to probe for
  // alternatives.
  bool Word(std::string_view w) { return NextWord() == w; }
  bool Float(double& v) {
    Skip();
    const size_t start = pos_;
    while (pos_ < text_.size() && std::strchr("0123456789.-+eE", text_[pos_]) && text_[pos_])
      ++pos_;
    if (pos_ == start) return false;
    v = std::stod(std::string(text_.substr(start, pos_ - start)));
    return true;
  }
  // Takes no sign, so -1 can only mean that no digit was found; callers reject it through their
  // range or equality checks.
  int Int() {
    Skip();
    const size_t start = pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ == start) return -1;
    return std::stoi(std::string(text_.substr(start, pos_ - start)));
  }
  bool String(std::string& s) {
    if (!Sym('"')) return false;
    const size_t end = text_.find('"', pos_);
    if (end == std::string_view::npos) return false;
    s = std::string(text_.substr(pos_, end - pos_));
    pos_ = end + 1;
    return true;
  }
  // Takes a triangle such as "3;0,1,2;" with each index below limit. The separator after it is
  // left to the caller, as it differs for the last face.
  bool ReadFace(std::array<int, 3>& f, int limit) {
    if (Int() != 3 || !Sym(';')) return false;
    for (int k = 0; k < 3; ++k) {
      f[k] = Int();
      if (f[k] < 0 || f[k] >= limit || !Sym(k < 2 ? ',' : ';')) return false;
    }
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------

inline std::string MeshName(int model, PartKind kind) {
  return MeshResourceName(model, kind).value;
}

// The view points at the bytes FindData returned; nothing is copied.
inline std::string_view MeshText(int model, PartKind kind) {
  const auto bytes = assets::FindData("XOF", MeshName(model, kind));
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Each mesh is parsed on first use and kept. The cache never changes size, so returned references
// stay valid. model counts from 1, hence the model - 1 in the index.
inline const XMesh& Mesh(int model, PartKind kind) {
  static std::vector<std::optional<XMesh>> cache(kModelCount * kPartKindCount);
  auto& slot = cache[static_cast<size_t>(model - 1) * kPartKindCount + static_cast<int>(kind)];
  if (!slot) {
    XMesh m;
    const std::string error = XReader(MeshText(model, kind)).Read(m);
    EXPECT_EQ(error, "") << MeshName(model, kind);
    // The slot is filled even after an error, so a bad text fails the expectation once and later
    // calls return the part that was read.
    slot = std::move(m);
  }
  return *slot;
}

// An image that cannot be decoded fails the expectation and comes back as an empty 0 x 0 Bitmap.
inline Bitmap DefaultImage(int model, int surface) {
  const auto bmp = DecodeBmp(assets::FindBitmap(DefaultBitmapId(model, surface).value));
  EXPECT_TRUE(bmp.has_value()) << model << " " << surface;
  return bmp.value_or(Bitmap{});
}

// Lets tests loop over the kinds by number; k is not checked, so it must stay from 0 to
// kPartKindCount - 1.
inline PartKind Kind(int k) {
  return static_cast<PartKind>(k);
}

}  // namespace art_fixture

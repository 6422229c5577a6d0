// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/x_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Compared byte for byte at the very start of the text; no blank or comment may come before it.
constexpr std::string_view kMagic = "xof 0303txt 0032";
// Faces index vertices with 16 bits.
constexpr uint32_t kMaxVertices = 65536;
// Keeps line numbers (int) and corner numbers (32-bit) from wrapping; a part mesh is a few
// hundred kilobytes at most.
constexpr size_t kMaxTextBytes = size_t(1) << 30;

// The fewest bytes one list element can take, so a count can be checked against the text
// left before anything is allocated for it.
constexpr size_t kMinVectorBytes = 7;     // 0;0;0;,
constexpr size_t kMinFaceBytes = 9;       // 3;0,0,0;,
constexpr size_t kMinCoordsBytes = 5;     // 0;0;,
constexpr size_t kMinIndexBytes = 2;      // 0,
constexpr size_t kMinMaterialBytes = 35;  // Material{0;0;0;0;;0;0;0;0;;0;0;0;;}

bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// A single forward pass over the text. Each reading method returns false once something does not
// fit, after Fail has recorded the line and message, and callers pass that false straight up
// without reading on. It holds pointers into the caller's text, which must outlive it.
class Reader {
 public:
  explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Read(XMesh* out);
  const XReadError& error() const { return error_; }

 private:
  // Returns false so that a caller can write "return Fail(...)". The line is that of the reading
  // position, which after Skip is the line of the offending token rather than of the one before
  // it.
  bool Fail(std::string message) {
    error_.line = line_;
    error_.message = std::move(message);
    return false;
  }

  // What stands at the reading position, for error messages.
  std::string Found() const {
    // Quotes at most 16 characters, up to the next blank, with unprintable bytes shown as '?', so
    // a binary or very long token cannot spoil the message.
    if (p_ >= end_) return ", found the end of the text";
    std::string s;
    for (const char* q = p_; q < end_ && s.size() < 16; ++q) {
      const char c = *q;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
      s += (c >= 0x21 && c <= 0x7E) ? c : '?';
    }
    return ", found '" + s + "'";
  }

  // Passes blanks and both comment forms, # and //. A comment stops short of its line feed, which
  // the next turn of the loop then counts; swallowing it there would make line_ fall behind.
  [[gnu::always_inline]] void Skip() {
    while (p_ < end_) {
      const char c = *p_;
      if (c == ' ' || c == '\t' || c == '\r') {
        ++p_;
      } else if (c == '\n') {
        ++line_;
        ++p_;
      } else if (c == '#' || (c == '/' && p_ + 1 < end_ && p_[1] == '/')) {
        while (p_ < end_ && *p_ != '\n') ++p_;
      } else {
        return;
      }
    }
  }

  [[gnu::always_inline]] bool Expect(char c, const char* what) {
    Skip();
    if (p_ < end_ && *p_ == c) [[likely]] {
      ++p_;
      return true;
    }
    return ExpectFailed(c, what);
  }
  // Kept out of line so that building the message does not swell the inlined Expect.
  [[gnu::noinline, gnu::cold]] bool ExpectFailed(char c, const char* what) {
    return Fail(std::string("expected '") + c + "' " + what + Found());
  }

  // Element i of n ends with ',' and the last one with ';'.
  [[gnu::always_inline]] bool Separator(uint32_t i, uint32_t n, const char* list) {
    // For n = 3 the elements end with ',' ',' ';'. A list of length 0 has no elements, so its loop
    // never gets here and no closing ';' is read for it.
    return Expect(i + 1 < n ? ',' : ';', list);
  }

  // Reads decimal digits without a sign. On failure the position stays before the number, so the
  // message can quote it.
  [[gnu::always_inline]] bool Uint(uint32_t* v, const char* what) {
    Skip();
    const char* q = p_;
    uint64_t value = 0;
    bool overflow = false;
    while (q < end_ && unsigned(*q - '0') < 10) {
      value = value * 10 + unsigned(*q++ - '0');
      // Clamping after each digit keeps the 64-bit value from wrapping however many digits follow.
      // 4294967295 is accepted, while 4294967296 sets the flag and is refused.
      if (value > UINT32_MAX) overflow = true, value = UINT32_MAX;
    }
    if (q == p_) [[unlikely]]
      return Fail(std::string("expected ") + what + Found());
    if (overflow) [[unlikely]]
      return Fail(std::string(what) + " is too large");
    *v = uint32_t(value);
    p_ = q;
    return true;
  }

  [[gnu::always_inline]] bool Float(float* v, const char* what) {
    Skip();
    // Fast path, exact like from_chars: at most 9 digits forming an integer m <= 2^24, and
    // at most 10 decimals, so m and the power of ten are exact floats and one correctly
    // rounded division gives the nearest float.
    static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    // Works on a copy of the position, so that FloatSlow can start over from the first character,
    // sign included.
    const char* q = p_;
    const bool negative = q < end_ && *q == '-';
    q += negative;
    uint32_t m = 0;
    int digits = 0, decimals = 0;
    // Nine digits make at most 999999999, which fits 32 bits; a tenth is left unread and noticed
    // below.
    while (q < end_ && unsigned(*q - '0') < 10 && digits < 9)
      m = m * 10 + unsigned(*q++ - '0'), ++digits;
    // The point is taken only with digits on both sides. Forms such as "1." or ".5" are left to
    // the slow path.
    if (digits > 0 && q + 1 < end_ && *q == '.' && unsigned(q[1] - '0') < 10) {
      ++q;
      while (q < end_ && unsigned(*q - '0') < 10 && digits < 9)
        m = m * 10 + unsigned(*q++ - '0'), ++digits, ++decimals;
    }
    // True when the number goes on past what was taken: a further digit, a point or an exponent.
    // "1e5" stops after the 1 with an 'e' next, so it goes to the slow path instead of being read
    // as 1.
    const bool more = q < end_ && (unsigned(*q - '0') < 10 || *q == '.' || *q == 'e' || *q == 'E');
    if (digits > 0 && !more && m <= (1u << 24)) [[likely]] {
      // "-1.25" gives m = 125 and decimals = 2, so 125 / 100 = 1.25, then negated. "0.333333333"
      // gives 33333333, above 2^24 = 16777216, and takes the slow path.
      const float f = float(m) / kPow10[decimals];
      *v = negative ? -f : f;
      p_ = q;
      return true;
    }
    return FloatSlow(v, what);
  }
  [[gnu::noinline]] bool FloatSlow(float* v, const char* what) {
    const auto [ptr, ec] = std::from_chars(p_, end_, *v);
    if (ec == std::errc::result_out_of_range) return Fail(std::string(what) + " is out of range");
    if (ec != std::errc()) return Fail(std::string("expected ") + what + Found());
    // from_chars also accepts spellings such as "inf" and "nan", which would otherwise get into
    // the geometry.
    if (!std::isfinite(*v)) return Fail(std::string(what) + " is not a finite number");
    p_ = ptr;
    return true;
  }

  // A number and ';'.
  [[gnu::always_inline]] bool Field(float* v, const char* what) {
    return Float(v, what) && Expect(';', "after a number");
  }

  // A list length followed by ';', no larger than the text left can hold.
  bool Count(uint32_t* n, const char* what, size_t minElementBytes) {
    if (!Uint(n, what) || !Expect(';', "after a count")) return false;
    // Dividing the bytes left avoids a product that could overflow. With 70 bytes left, at most 10
    // vectors of 7 bytes are accepted, so a tiny text cannot ask for a huge allocation.
    if (*n > size_t(end_ - p_) / minElementBytes)
      return Fail(std::string(what) + " " + std::to_string(*n) + " is more than the text holds");
    return true;
  }

  // Returns an empty view, with nothing but blanks and comments consumed, when no identifier
  // starts here; callers test for that. The view points into the text, not at a copy.
  std::string_view Identifier() {
    Skip();
    const char* start = p_;
    if (p_ < end_ && IsIdentStart(*p_))
      while (p_ < end_ && IsIdentChar(*p_)) ++p_;
    return {start, size_t(p_ - start)};
  }

  // Looks without consuming the character, so the caller still has to step over it.
  bool AtChar(char c) {
    Skip();
    return p_ < end_ && *p_ == c;
  }

  bool SkipTemplate();
  bool ReadHeader();
  bool ReadMesh(XMesh* out);
  bool ReadFaces(uint32_t count, uint32_t vertexLimit, std::vector<uint16_t>* indices,
                 const char* what);
  bool ReadVectors(uint32_t count, std::vector<gfx::Vec3>* out);
  bool ReadNormals(uint32_t faceCount, std::vector<gfx::Vec3>* normals,
                   std::vector<uint16_t>* normalFaces);
  bool ReadTextureCoords(uint32_t vertexCount, std::vector<gfx::Vec2>* uvs);
  bool ReadMaterialList(uint32_t faceCount, std::vector<uint32_t>* attributes,
                        std::vector<XMaterial>* materials);
  bool ReadMaterial(XMaterial* out);
  bool BuildGeometry(const std::vector<gfx::Vec3>& normals,
                     const std::vector<uint16_t>& normalFaces, gfx::MeshData* g);

  const char* p_;
  const char* end_;
  int line_ = 1;
  XReadError error_;
};

// Header and templates are optional and may come in any order, but exactly one Mesh is required.
// On failure *out may be partly filled; ReadXText clears it.
bool Reader::Read(XMesh* out) {
  if (size_t(end_ - p_) > kMaxTextBytes) return Fail("the text is larger than 1 GiB");
  // The length is tested first, so the comparison never reads past the end of a short text.
  if (size_t(end_ - p_) < kMagic.size() || std::memcmp(p_, kMagic.data(), kMagic.size()) != 0)
    return Fail("expected the header \"xof 0303txt 0032\" (text, 32-bit floats)");
  p_ += kMagic.size();
  bool haveHeader = false, haveMesh = false;
  for (;;) {
    Skip();
    if (p_ >= end_) break;
    const std::string_view name = Identifier();
    if (name.empty()) return Fail("expected a top-level object" + Found());
    if (name == "template") {
      if (!SkipTemplate()) return false;
    } else if (name == "Header") {
      // The flag is tested before it is set, so a repeated object is refused before its contents
      // are read.
      if (haveHeader) return Fail("a second Header");
      haveHeader = true;
      if (!ReadHeader()) return false;
    } else if (name == "Mesh") {
      if (haveMesh) return Fail("a second Mesh; a text holds one mesh");
      haveMesh = true;
      if (!ReadMesh(out)) return false;
    } else {
      return Fail("unsupported top-level object '" + std::string(name) + "'");
    }
  }
  if (!haveMesh) return Fail("no Mesh in the text");
  return true;
}

bool Reader::SkipTemplate() {
  if (Identifier().empty()) return Fail("expected a template name" + Found());
  if (!Expect('{', "after the template name")) return false;
  int depth = 1;
  // Matches braces only and ignores what the template declares. Depth starts at 1 for the brace
  // just taken, so "{ [...] { } }" ends at the outer closing brace. Line feeds are counted here
  // because Skip does not see these characters.
  while (p_ < end_ && depth > 0) {
    const char c = *p_++;
    if (c == '\n') ++line_;
    depth += (c == '{') - (c == '}');
  }
  if (depth > 0) return Fail("expected '}' closing the template, found the end of the text");
  return true;
}

// Checks the form only: the three numbers are read and dropped, so any version or flags are
// accepted.
bool Reader::ReadHeader() {
  uint32_t major = 0, minor = 0, flags = 0;
  return Expect('{', "after Header") && Uint(&major, "the major version") &&
         Expect(';', "after the major version") && Uint(&minor, "the minor version") &&
         Expect(';', "after the minor version") && Uint(&flags, "the header flags") &&
         Expect(';', "after the header flags") && Expect('}', "closing Header");
}

bool Reader::ReadVectors(uint32_t count, std::vector<gfx::Vec3>* out) {
  out->resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    gfx::Vec3& v = (*out)[i];
    // Each component carries its own ';' and the vector then its separator, which is why two marks
    // meet: "1;2;3;," and, for the last vector, "1;2;3;;".
    if (!Field(&v.x, "x") || !Field(&v.y, "y") || !Field(&v.z, "z") ||
        !Separator(i, count, "between vectors"))
      return false;
  }
  return true;
}

// Serves both vertex faces and normal faces; vertexLimit is the length of the list being indexed.
// Both callers cap that length at 65536, so an index that passes the range test fits 16 bits
// without loss.
bool Reader::ReadFaces(uint32_t count, uint32_t vertexLimit, std::vector<uint16_t>* indices,
                       const char* what) {
  // Sized up front because the loop writes through a raw pointer. The corner count must be exactly
  // 3 for each face to fill its three slots.
  indices->resize(size_t(count) * 3);
  uint16_t* out = indices->data();
  for (uint32_t f = 0; f < count; ++f) {
    uint32_t corners = 0;
    if (!Uint(&corners, "the index count of a face")) return false;
    if (corners != 3)
      return Fail("a face with " + std::to_string(corners) + " indices; only triangles are read");
    if (!Expect(';', "after the index count of a face")) return false;
    for (int c = 0; c < 3; ++c) {
      uint32_t index = 0;
      if (!Uint(&index, what)) return false;
      if (index >= vertexLimit)
        return Fail(std::string(what) + " " + std::to_string(index) + " is out of range (" +
                    std::to_string(vertexLimit) + " given)");
      *out++ = uint16_t(index);
      if (!Expect(c < 2 ? ',' : ';', "between the indices of a face")) return false;
    }
    if (!Separator(f, count, "between faces")) return false;
  }
  return true;
}

bool Reader::ReadNormals(uint32_t faceCount, std::vector<gfx::Vec3>* normals,
                         std::vector<uint16_t>* normalFaces) {
  uint32_t count = 0, faces = 0;
  if (!Expect('{', "after MeshNormals") || !Count(&count, "the normal count", kMinVectorBytes))
    return false;
  if (count > kMaxVertices)
    return Fail("the normal count " + std::to_string(count) + " is too large");
  if (!ReadVectors(count, normals) || !Count(&faces, "the face normal count", kMinFaceBytes))
    return false;
  // BuildGeometry pairs normalFaces and the vertex indices corner by corner, so both must have
  // three entries for the same number of faces.
  if (faces != faceCount)
    return Fail("the face normal count " + std::to_string(faces) + " differs from the face count " +
                std::to_string(faceCount));
  // With no normals given the limit is 0, so the first index of the first face is refused.
  return ReadFaces(faces, count, normalFaces, "normal index") && Expect('}', "closing MeshNormals");
}

bool Reader::ReadTextureCoords(uint32_t vertexCount, std::vector<gfx::Vec2>* uvs) {
  uint32_t count = 0;
  if (!Expect('{', "after MeshTextureCoords") ||
      !Count(&count, "the texture coordinate count", kMinCoordsBytes))
    return false;
  // Coordinates belong to vertices as numbered in the text. The count is compared before any
  // vertex is split; BuildGeometry extends the list for the copies.
  if (count != vertexCount)
    return Fail("the texture coordinate count " + std::to_string(count) +
                " differs from the vertex count " + std::to_string(vertexCount));
  uvs->resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    gfx::Vec2& uv = (*uvs)[i];
    if (!Field(&uv.x, "u") || !Field(&uv.y, "v") ||
        !Separator(i, count, "between texture coordinates"))
      return false;
  }
  return Expect('}', "closing MeshTextureCoords");
}

bool Reader::ReadMaterialList(uint32_t faceCount, std::vector<uint32_t>* attributes,
                              std::vector<XMaterial>* materials) {
  uint32_t count = 0, listed = 0;
  if (!Expect('{', "after MeshMaterialList") ||
      !Count(&count, "the material count", kMinMaterialBytes))
    return false;
  if (count == 0) return Fail("a material list without materials");
  if (!Count(&listed, "the face index count", kMinIndexBytes)) return false;
  // At least one index is needed because a short list is extended from its last entry, and a list
  // longer than the face count would write past attributes.
  if (listed == 0 || listed > faceCount)
    return Fail("the face index count " + std::to_string(listed) + " is not within 1.." +
                std::to_string(faceCount));
  attributes->resize(faceCount);
  for (uint32_t i = 0; i < listed; ++i) {
    uint32_t index = 0;
    if (!Uint(&index, "a material index")) return false;
    if (index >= count)
      return Fail("material index " + std::to_string(index) + " is out of range (" +
                  std::to_string(count) + " materials)");
    (*attributes)[i] = index;
    if (!Separator(i, listed, "between material indices")) return false;
  }
  // Faces past a short list take its last index.
  for (uint32_t i = listed; i < faceCount; ++i) (*attributes)[i] = (*attributes)[listed - 1];

  materials->resize(count);
  for (uint32_t k = 0; k < count; ++k) {
    const std::string_view name = Identifier();
    // The materials follow one another without separators, and their order gives them the numbers
    // that the indices above refer to.
    if (name != "Material")
      return Fail("expected Material " + std::to_string(k + 1) + " of " + std::to_string(count) +
                  Found());
    if (!ReadMaterial(&(*materials)[k])) return false;
  }
  return Expect('}', "closing MeshMaterialList");
}

bool Reader::ReadMaterial(XMaterial* out) {
  gfx::Material& m = out->material;
  // The order of the calls is the order in the text: four diffuse values, power, three specular,
  // three emissive. Each colour group has an extra ';' after the one that ends its last number,
  // while power has just its own. Ambient is left untouched.
  if (!Expect('{', "after Material (materials are unnamed and inline)") ||
      !Field(&m.diffuse.r, "the face colour") || !Field(&m.diffuse.g, "the face colour") ||
      !Field(&m.diffuse.b, "the face colour") || !Field(&m.diffuse.a, "the face colour") ||
      !Expect(';', "after the face colour") || !Field(&m.power, "the power") ||
      !Field(&m.specular.r, "the specular colour") ||
      !Field(&m.specular.g, "the specular colour") ||
      !Field(&m.specular.b, "the specular colour") || !Expect(';', "after the specular colour") ||
      !Field(&m.emissive.r, "the emissive colour") ||
      !Field(&m.emissive.g, "the emissive colour") ||
      !Field(&m.emissive.b, "the emissive colour") || !Expect(';', "after the emissive colour"))
    return false;
  // The text gives these two colours no alpha, so it is set to 1.
  m.specular.a = 1.0f;
  m.emissive.a = 1.0f;
  // The texture is optional. Without one textureFile stays empty, which the part loader takes as
  // nothing to load.
  if (AtChar('}')) return Expect('}', "closing Material");
  const std::string_view name = Identifier();
  if (name != "TextureFilename")
    return Fail("expected TextureFilename or '}' in Material" + Found());
  if (!Expect('{', "after TextureFilename") || !Expect('"', "opening the file name")) return false;
  // Starts right after the quote without skipping blanks, so leading spaces belong to the name.
  // Backslashes are copied as they stand; there are no escapes. A line break ends the scan, so a
  // missing quote is reported on its own line.
  const char* start = p_;
  while (p_ < end_ && *p_ != '"' && *p_ != '\n' && *p_ != '\r') ++p_;
  if (p_ >= end_ || *p_ != '"') return Fail("expected '\"' closing the file name" + Found());
  if (p_ == start) return Fail("an empty texture file name");
  out->textureFile.assign(start, p_);
  ++p_;
  return Expect(';', "after the file name") && Expect('}', "closing TextureFilename") &&
         Expect('}', "closing Material");
}

// Vertices and faces come first in fixed order, since the objects after them are checked against
// both counts. Those objects may come in any order, each at most once.
bool Reader::ReadMesh(XMesh* out) {
  gfx::MeshData& g = out->geometry;
  uint32_t vertexCount = 0, faceCount = 0;
  if (!Expect('{', "after Mesh (the mesh is unnamed)") ||
      !Count(&vertexCount, "the vertex count", kMinVectorBytes))
    return false;
  if (vertexCount == 0) return Fail("a mesh without vertices");
  if (vertexCount > kMaxVertices)
    return Fail("the vertex count " + std::to_string(vertexCount) + " is above 65536");
  if (!ReadVectors(vertexCount, &g.positions) ||
      !Count(&faceCount, "the face count", kMinFaceBytes))
    return false;
  if (faceCount == 0) return Fail("a mesh without faces");
  if (!ReadFaces(faceCount, vertexCount, &g.indices, "vertex index")) return false;

  // Normals wait in locals until the whole mesh is read: splitting vertices must also copy their
  // texture coordinates, and those may come after the normals.
  std::vector<gfx::Vec3> normals;
  std::vector<uint16_t> normalFaces;
  bool haveNormals = false, haveCoords = false, haveMaterials = false;
  for (;;) {
    if (AtChar('}')) {
      ++p_;
      break;
    }
    const std::string_view name = Identifier();
    if (name.empty()) return Fail("expected an object or '}' closing Mesh" + Found());
    // One pointer does two jobs: it finds the flag that detects a repeat, and its address then
    // selects the method to call.
    bool* seen = name == "MeshNormals"         ? &haveNormals
                 : name == "MeshTextureCoords" ? &haveCoords
                 : name == "MeshMaterialList"  ? &haveMaterials
                                               : nullptr;
    if (!seen) return Fail("unsupported object '" + std::string(name) + "' in Mesh");
    if (*seen) return Fail("a second " + std::string(name) + " in Mesh");
    *seen = true;
    const bool ok = seen == &haveNormals ? ReadNormals(faceCount, &normals, &normalFaces)
                    : seen == &haveCoords
                        ? ReadTextureCoords(vertexCount, &g.uvs)
                        : ReadMaterialList(faceCount, &g.attributes, &out->materials);
    if (!ok) return false;
  }
  // Without a material list each face gets attribute 0, while the materials stay empty.
  if (!haveMaterials) g.attributes.assign(faceCount, 0);
  // Without normals the vertices stay as read and g.normals stays empty.
  return !haveNormals || BuildGeometry(normals, normalFaces, &g);
}

// Gives every corner its own normal: a vertex keeps the first normal a face gives it and is
// copied for each further normal, the copies numbered in the order their first corner comes.
// The corners that need a copy are sorted by (vertex, normal) rather than searched for, so a
// vertex with thousands of normals costs no more than a sort.
bool Reader::BuildGeometry(const std::vector<gfx::Vec3>& normals,
                           const std::vector<uint16_t>& normalFaces, gfx::MeshData* g) {
  // Serves both as the mark for "no normal yet", which no 16-bit normal index can equal, and as
  // the mask for the low 32 bits.
  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  const size_t vertexCount = g->positions.size();
  const size_t cornerCount = g->indices.size();
  // Keeps a corner number within the low 32 bits of the packed values below.
  if (cornerCount > kNone) return Fail("too many faces");
  std::vector<uint32_t> firstNormal(vertexCount, kNone);
  // (vertex, normal, corner), in 16 + 16 + 32 bits: vertices and normals are below 65536.
  std::vector<uint64_t> others;
  // Two triangles 0,1,2 and 0,2,3 with normal 0 on the first and 1 on the second: corners 3 and 4
  // need copies, because vertices 0 and 2 already have normal 0. Vertex 3 first appears with
  // normal 1 and needs none. The copies become vertices 4 and 5, and the indices end as
  // 0,1,2,4,5,3.
  for (size_t c = 0; c < cornerCount; ++c) {
    const uint16_t v = g->indices[c];
    const uint32_t n = normalFaces[c];
    if (firstNormal[v] == kNone) firstNormal[v] = n;
    // Compares indices, not vectors, so two equal normals under different numbers still split the
    // vertex.
    if (firstNormal[v] != n) others.push_back(uint64_t(v) << 48 | uint64_t(n) << 32 | c);
  }
  g->normals.resize(vertexCount);
  for (size_t v = 0; v < vertexCount; ++v)
    if (firstNormal[v] != kNone) g->normals[v] = normals[firstNormal[v]];
  if (others.empty()) return true;

  // Groups of one (vertex, normal) each, their first corner first; then the groups in the
  // order of their first corners, as (first corner, where the group starts).
  std::sort(others.begin(), others.end());
  // The first corner sits in the high half so that the second sort orders by it; the low half is
  // the group's start in others, which must therefore not be reordered after this.
  std::vector<uint64_t> groups;
  for (size_t i = 0; i < others.size(); ++i)
    if (i == 0 || others[i] >> 32 != others[i - 1] >> 32)
      groups.push_back((others[i] & kNone) << 32 | i);
  // Checked before anything is appended, so each new vertex number below fits 16 bits.
  if (vertexCount + groups.size() > kMaxVertices)
    return Fail("more than 65536 vertices once vertices with several normals are split");
  std::sort(groups.begin(), groups.end());

  // Normals need no such test, as they were sized to the vertices above. Positions, normals and,
  // when present, uvs must grow together to stay parallel.
  const bool haveUvs = !g->uvs.empty();
  g->positions.reserve(vertexCount + groups.size());
  g->normals.reserve(vertexCount + groups.size());
  if (haveUvs) g->uvs.reserve(vertexCount + groups.size());
  for (const uint64_t group : groups) {
    const size_t first = size_t(group & kNone);
    const uint16_t v = uint16_t(others[first] >> 48);
    const uint32_t n = uint32_t(others[first] >> 32) & 0xFFFF;
    // The number the copy is about to get; it has to be taken before the push. Appending leaves
    // the original vertices at their old numbers, so corners that are not in others need no
    // change.
    const auto index = uint16_t(g->positions.size());
    g->positions.push_back(g->positions[v]);
    g->normals.push_back(normals[n]);
    if (haveUvs) g->uvs.push_back(g->uvs[v]);
    // Sorting put a group's corners side by side, so the run ends where the upper 32 bits change.
    // Each corner is redirected once, making the work linear in the corners.
    for (size_t i = first; i < others.size() && others[i] >> 32 == others[first] >> 32; ++i)
      g->indices[size_t(others[i] & kNone)] = index;
  }
  return true;
}

}  // namespace

// The result is all or nothing: *out is emptied at the start and again on failure, so no half-read
// mesh gets out. The error record is written only when the text is refused and otherwise keeps
// what it held.
Status ReadXText(std::string_view text, XMesh* out, XReadError* error) {
  if (!out) return status::kInvalidArgument;
  *out = XMesh{};
  Reader reader(text);
  if (reader.Read(out)) return status::kOk;
  *out = XMesh{};
  if (error) *error = reader.error();
  return kXMalformed;
}

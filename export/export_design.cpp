// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_design.h"

#include <stb/stb_image.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <span>

#include "aircraft/aircraft_file.h"
#include "aircraft/assembly.h"
#include "aircraft/design_file.h"
#include "aircraft/part_mesh.h"
#include "assets/resources.h"
#include "shell/graphics/recording/recording_backend.h"

namespace exporter {
namespace {

// Turns a saved design, or a plane already loaded, into an ExportPlane whose geometry, materials
// and paint are held in ordinary memory. Design bytes come from a path or a stream, must have the
// exact file length, and are parsed into a shape, with a note for every record that was read as
// another value. AssembleDesign loads that shape's meshes and bitmaps on a recording device, while
// CapturePlane takes them from loaded resources; both place each part through AddPart. The
// exported functions that can fail return false with the error text set, and the plane may then be
// partly filled.
std::vector<std::string> NotesOn(std::span<const char> bytes) {
  std::vector<std::string> notes;
  for (const akf::NormalisedRecord& r : akf::NormalisedRecords(bytes)) {
    char read[4];
    std::snprintf(read, sizeof read, "%03d", r.read);
    notes.push_back("record " + std::to_string(r.record) + " \"" + std::string(r.written) +
                    "\" is out of range; read as " + read);
  }
  return notes;
}

}  // namespace

// The reasons of the program's boxes for a design it cannot read.
bool ReadDesign(const std::string& path, akf::Shape* shape, std::vector<std::string>* notes,
                std::string* error) {
  std::array<char, akf::kFileSize> bytes{};
  switch (akf::ReadDesignBytes(path, &bytes)) {
    case akf::ReadResult::Ok:
      akf::ParseFile(bytes, shape);
      *notes = NotesOn(bytes);
      return true;
    // The text comes from errno as the failed open left it, so no call that could change errno may
    // come between ReadDesignBytes and this line.
    case akf::ReadResult::OpenFailed:
      *error = std::string("Unable to open the file (") + std::strerror(errno) + ")";
      break;
    case akf::ReadResult::Corrupt:
      *error = "The aircraft file is corrupt: it is not a file of " +
               std::to_string(akf::kFileSize) + " bytes";
      break;
    case akf::ReadResult::ReadFailed:
      *error = "Unable to read the file (ERROR encountered when reading the file)";
      break;
  }
  return false;
}

bool ReadDesignStream(std::FILE* stream, akf::Shape* shape, std::vector<std::string>* notes,
                      std::string* error) {
  // One byte more than a design holds tells a longer stream from a whole design.
  std::array<char, akf::kFileSize + 1> bytes{};
  size_t got = 0;
  // A pipe may deliver its bytes in pieces, so a short read is not taken as the end; only a read
  // of nothing is, which happens at end of stream or on an error.
  while (got < bytes.size()) {
    const size_t n = std::fread(bytes.data() + got, 1, bytes.size() - got, stream);
    if (n == 0) break;
    got += n;
  }
  // Tested before the length, because a failed read also leaves too few bytes and would otherwise
  // be reported as a corrupt file.
  if (std::ferror(stream)) {
    *error = "Unable to read the file (ERROR encountered when reading the file)";
    return false;
  }
  if (got != size_t(akf::kFileSize)) {
    *error = "The aircraft file is corrupt: it is not a file of " + std::to_string(akf::kFileSize) +
             " bytes";
    return false;
  }
  // Leaves out the extra probe byte, so the parser and the notes see exactly one design.
  const std::span<const char> design(bytes.data(), akf::kFileSize);
  akf::ParseFile(design, shape);
  *notes = NotesOn(design);
  return true;
}

namespace {

int ModelOf(const akf::Shape& shape, PartGroup group) {
  switch (group) {
    case PartGroup::Fuselage:
      return shape.fuselageModel;
    case PartGroup::Wing:
      return shape.wingModel;
    case PartGroup::Stab:
      break;
  }
  return shape.stabModel;
}

// The geometry of a loaded mesh as the program draws it: the master copy after the switch
// to the drawing format, normals recomputed.
bool ReadGeometry(const CPartMesh& mesh, ExportPart* part) {
  const gfx::Mesh* m = mesh.masterMesh.get();
  // This test must come before the cast below: the buffer may be read as Vertex records only when
  // the mesh has the drawing format. Callers holding a mesh in another format convert it first.
  if (!m || m->GetFVF() != gfx::fvf::kMesh) return false;
  struct Vertex {
    gfx::Vec3 position, normal;
    gfx::Vec2 uv;
  };
  // Two vectors of 12 bytes and one of 8 make 32 with no padding. The cast steps through the
  // buffer by this size, so a change to the struct would shift every vertex after the first.
  static_assert(sizeof(Vertex) == 32);
  const auto* v = reinterpret_cast<const Vertex*>(m->vertexBuffer()->data());
  for (uint32_t i = 0; i < m->GetNumVertices(); ++i) {
    part->positions.push_back(v[i].position);
    part->normals.push_back(v[i].normal);
    part->uvs.push_back(v[i].uv);
  }
  const uint16_t* idx = m->indexBuffer()->data();
  part->indices.assign(idx, idx + size_t(m->GetNumFaces()) * 3);
  // Every face starts with material 0, so a face that no attribute range covers still has an
  // entry. The ranges then overwrite their own stretch: faceStart 10 with faceCount 4 sets faces
  // 10 to 13.
  part->faceMaterials.assign(m->GetNumFaces(), 0);
  for (const gfx::AttributeRange& r : m->GetAttributeTable())
    for (uint32_t f = r.faceStart; f < r.faceStart + r.faceCount; ++f)
      part->faceMaterials[f] = r.attributeId;
  part->materials = mesh.materials;
  return true;
}

// A texture's CPU copy as a paint image.
void ImageOf(const gfx::Texture& texture, platform::ArgbImage* out) {
  const gfx::TextureLevel& level = texture.level(0);
  out->width = int(level.width);
  out->height = int(level.height);
  out->pixels.resize(size_t(level.width) * level.height);
  // The paint's format holds its pixels as they are: rows copied whole.
  if (texture.format() == gfx::kFormatA8R8G8B8) {
    // The source steps by pitch and the target by width, since texture rows may be padded. With a
    // width of 100 and a pitch of 512, each row copies 400 bytes and skips 112.
    for (uint32_t y = 0; y < level.height; ++y)
      std::memcpy(out->pixels.data() + size_t(y) * level.width,
                  level.bytes.data() + size_t(y) * level.pitch, size_t(level.width) * 4);
    return;
  }
  // Other formats go through PixelArgb one pixel at a time, so the result has the same packing as
  // the direct copy.
  for (uint32_t y = 0; y < level.height; ++y)
    for (uint32_t x = 0; x < level.width; ++x)
      out->pixels[size_t(y) * level.width + x] = texture.PixelArgb(x, y);
}

bool LoadPaint(gfx::Device* device, const assets::ArtModule& art, int model, int surface,
               platform::ArgbImage* out) {
  const StatusOr<int> id = DefaultBitmapId(model, surface);
  const StatusOr<int> size = SurfaceSize(surface);
  if (!id.ok() || !size.ok()) return false;
  // Read once, the pixels need no texture: decoded as the texture loader decodes them (at
  // their own size, no colour key) when the bitmap is of the surface's size, as every one of
  // the art's is; anything else goes through the loader.
  const std::span<const uint8_t> bytes = art.FindBitmap(id.value);
  int w = 0, h = 0, channels = 0;
  // The decoder takes its length as an int, hence the upper limit. Reading just the header first
  // avoids decoding a bitmap whose size rules out this path.
  if (!bytes.empty() && bytes.size() <= size_t(INT32_MAX) &&
      stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) &&
      w == size.value && h == size.value) {
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (rgba && w == size.value && h == size.value) {
      out->width = w;
      out->height = h;
      out->pixels.resize(size_t(w) * size_t(h));
      for (size_t i = 0; i < out->pixels.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        // The decoder gives bytes in the order red, green, blue, alpha, while the image packs
        // alpha highest and blue lowest: 11 22 33 FF in hexadecimal becomes 0xFF112233.
        out->pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      }
      stbi_image_free(rgba);
      return true;
    }
    // Reached with a null pointer when decoding failed, which the release accepts. Control then
    // falls through to the texture loader.
    stbi_image_free(rgba);
  }
  gfx::TexturePtr texture;
  // One mip level is asked for, with no filtering and no colour key, in the format that ImageOf
  // can copy by whole rows.
  if (Failed(gfx::D3DXCreateTextureFromResourceExA(
          device, &art, id.value, gfx::kDefault, gfx::kDefault, 1, 0, gfx::kFormatA8R8G8B8,
          gfx::kPoolManaged, gfx::filter::kNone, gfx::filter::kNone, 0, &texture)))
    return false;
  ImageOf(*texture, out);
  return true;
}

// One drawn part from its loaded mesh, placed by its group's frame.
bool AddPart(const CPartMesh& mesh, PartKind kind, const std::string& name,
             const gfx::Matrix& world, ExportPlane* out) {
  ExportPart part;
  part.kind = kind;
  part.name = name;
  if (!ReadGeometry(mesh, &part)) return false;
  // A surface is recorded only when the part's kind has one and the mesh has materials; otherwise
  // the field keeps its default.
  if (const auto surface = SurfaceOfPart(kind); surface && mesh.materialCount > 0)
    part.surface = *surface;
  part.world = world;
  out->parts.push_back(std::move(part));
  return true;
}

}  // namespace

// The notes stay local here; a caller that wants them calls ReadDesign and passes the shape to the
// other overload. The title is set last, only once the plane is complete.
bool AssembleDesign(const std::string& designPath, ExportPlane* out, std::string* error) {
  akf::Shape shape;
  std::vector<std::string> notes;
  if (!ReadDesign(designPath, &shape, &notes, error) || !AssembleDesign(shape, out, error))
    return false;
  out->title = TitleOfPath(designPath);
  return true;
}

std::string TitleOfPath(const std::string& path) {
  // When rfind finds nothing it returns the largest size_t, and adding 1 wraps that to 0, the
  // start of the path.
  const size_t slash = path.rfind('/') + 1;  // 0 when there is none
  const size_t dot = path.rfind('.');
  // The dot must lie after the first character of the name. "a.b/kite.x" has slash 4 and dot 8,
  // giving "kite"; "a.b/kite" has its dot in the folder and keeps the whole name, as does
  // "a/.kite", whose dot is at slash itself.
  return path.substr(slash,
                     dot != std::string::npos && dot > slash ? dot - slash : std::string::npos);
}

bool AssembleDesign(const akf::Shape& shape, ExportPlane* out, std::string* error) {
  if (const std::string problem = assets::ArtProblem(); !problem.empty()) {
    *error = "the program's art cannot be read: " + problem;
    return false;
  }

  // Meshes and images are made on a device without a GPU: only their CPU copies are used.
  gfx::GraphicsSystemPtr system = gfx::recording::CreateGraphicsSystem(gfx::recording::Options{});
  // The back buffer is tiny because nothing is drawn into it; the device only serves the loaders
  // below.
  gfx::PresentParameters pp;
  pp.backBufferWidth = pp.backBufferHeight = 16;
  pp.backBufferFormat = gfx::kFormatX8R8G8B8;
  pp.windowed = 1;
  gfx::DevicePtr device;
  if (!system ||
      Failed(system->CreateDevice(0, gfx::kDeviceHardware, platform::WindowHandle::None,
                                  gfx::behaviour::kSoftwareVertexProcessing, &pp, &device))) {
    *error = "no device to load the parts with";
    return false;
  }

  const assets::ArtModule art;
  const MediaLookup noFiles = [](std::string* dest, const char* name) {
    *dest = name;
    return status::kFail;  // the paint images stand in for the texture files
  };
  out->parts.clear();
  out->models = {shape.fuselageModel, shape.wingModel, shape.stabModel};
  for (const PartKind kind : assembly::DrawnKinds(/*canopyOpaque=*/false)) {
    const PartGroup group = GroupOf(kind).value;
    ExportPart part;
    part.kind = kind;
    part.name = MeshResourceName(ModelOf(shape, group), kind).value;
    CPartMesh mesh;
    // Loading is followed by conversion to the drawing format, without which ReadGeometry would
    // refuse the mesh. Either failure ends in the same message, with the loader's reason added if
    // there is one.
    XReadError why;
    if (Failed(mesh.LoadFromResource(device.get(), &art, part.name.c_str(), noFiles, &why)) ||
        Failed(mesh.SetVertexFormat(device.get(), gfx::fvf::kMesh))) {
      *error =
          "Could not load the part " + part.name + (why.message.empty() ? "" : ": ") + why.message;
      return false;
    }
    // The colours the program gives the struts and spinner when it loads them.
    if (auto m = assembly::StartMaterial(1, kind); m && !mesh.materials.empty())
      mesh.materials[0] = *m;
    // Comes after the colour change above, because AddPart copies the mesh's materials. The frame
    // is that of plane 1, with the design's size and position changes applied.
    if (!AddPart(mesh, kind, part.name,
                 assembly::FrameMatrix(assembly::FrameOfGroup(1, group), shape.sizeChange,
                                       shape.positionChange),
                 out)) {
      *error = "Could not load the part " + part.name;
      return false;
    }
  }
  // Each surface takes its bitmap from the model chosen for its own group, so a design that mixes
  // models gets matching paint.
  for (int s = 0; s < kSurfaceCount; ++s)
    if (!LoadPaint(device.get(), art, ModelOf(shape, SurfaceGroup(s).value), s, &out->paint[s])) {
      *error = "Could not load required bitmap files.";
      return false;
    }
  return true;
}

// Planes are numbered from 1. The title and models are not set here, so they keep what the caller
// put in them.
bool CapturePlane(const aircraft::PlaneResources& planes, int plane, const akf::Shape& shape,
                  bool canopyOpaque, ExportPlane* out, std::string* error) {
  out->parts.clear();
  for (const PartKind kind : assembly::DrawnKinds(canopyOpaque)) {
    const CPartMesh* mesh = planes.PartMesh(plane, kind);
    const PartGroup group = GroupOf(kind).value;
    const gfx::Matrix world = assembly::FrameMatrix(assembly::FrameOfGroup(plane, group),
                                                    shape.sizeChange, shape.positionChange);
    if (!mesh || !AddPart(*mesh, kind, PartLabel(kind), world, out)) {
      *error = "the part " + PartLabel(kind) + " is not loaded";
      return false;
    }
  }
  for (int s = 0; s < kSurfaceCount; ++s) {
    // The paint array counts from 0, so plane 1 is at index 0; a plane of 0 would index before its
    // start.
    const gfx::TexturePtr& surface = planes.paintSurface[plane - 1][s];
    if (!surface) {
      *error = "the paint is not loaded";
      return false;
    }
    ImageOf(*surface, &out->paint[s]);
  }
  return true;
}

}  // namespace exporter

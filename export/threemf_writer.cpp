// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/threemf_writer.h"

#include <Model/COM/NMR_DLLInterfaces.h>

#include <memory>

namespace exporter {
namespace {

using Handle = NMR::PLib3MFBase*;

// Every handle the library gives out is released with lib3mf_release.
struct Release {
  void operator()(Handle h) const { NMR::lib3mf_release(h); }
};
using Owned = std::unique_ptr<void*, Release>;

Owned Own(Handle h) {
  return Owned(h);
}

// On failure this sets `error` to a fixed opening plus `what`, so `what` must be a bare verb
// phrase: "make a model" reads "the 3MF library could not make a model". The result code itself is
// dropped. On success `error` is left as it was.
bool Ok(LIB3MFRESULT r, const char* what, std::string* error) {
  if (r == LIB3MF_OK) return true;
  *error = std::string("the 3MF library could not ") + what;
  return false;
}

}  // namespace

std::vector<uint8_t> Write3mf(const std::vector<PrintPart>& parts, const std::string& name,
                              std::string* error) {
  // Every call that gives out a handle writes it here, so each one has to be wrapped with Own
  // before the next call overwrites it, or it would leak. An early return then releases whatever
  // has been wrapped so far.
  Handle raw = nullptr;
  if (!Ok(NMR::lib3mf_createmodel(&raw), "make a model", error)) return {};
  const Owned model = Own(raw);
  if (!Ok(NMR::lib3mf_model_setunit(model.get(), NMR::MODELUNIT_MILLIMETER), "set millimetres",
          error) ||
      !Ok(NMR::lib3mf_model_addbasematerialgroup(model.get(), &raw), "add materials", error))
    return {};
  const Owned materials = Own(raw);
  // The group's resource id. Together with a material's index it is how an object refers to its
  // colour further down.
  DWORD materialGroup = 0;
  if (!Ok(NMR::lib3mf_resource_getresourceid(materials.get(), &materialGroup), "name materials",
          error))
    return {};
  // The mesh objects are kept until every part is stored, because the object that groups them is
  // only made after the loop.
  std::vector<Owned> objects;

  for (const PrintPart& part : parts) {
    std::vector<NMR::MODELMESHVERTEX> vertices(part.solid.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const gfx::Vec3 v = part.solid.positions[i];
      vertices[i] = {{v.x, v.y, v.z}};
    }
    std::vector<NMR::MODELMESHTRIANGLE> triangles(part.solid.triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
      const auto& t = part.solid.triangles[i];
      // Indices count from the part's own first vertex, so each mesh stands alone and no offset is
      // added between parts.
      triangles[i] = {{t[0], t[1], t[2]}};
    }
    // Receives the index of the new material within the group. Each part adds its own material
    // under its own name, even when two parts share a paint. The casts to BYTE keep the low eight
    // bits: 0xFF8000 is stored as 255, 128, 0.
    DWORD colour = 0;
    if (!Ok(NMR::lib3mf_basematerial_addmaterialutf8(
                materials.get(), part.name.c_str(), BYTE(part.colour >> 16), BYTE(part.colour >> 8),
                BYTE(part.colour), &colour),
            "add a colour", error) ||
        !Ok(NMR::lib3mf_model_addmeshobject(model.get(), &raw), "add an object", error))
      return {};
    Owned object = Own(raw);
    if (!Ok(NMR::lib3mf_object_setnameutf8(object.get(), part.name.c_str()), "name an object",
            error) ||
        !Ok(NMR::lib3mf_meshobject_setgeometry(object.get(), vertices.data(),
                                               DWORD(vertices.size()), triangles.data(),
                                               DWORD(triangles.size())),
            "store a mesh", error) ||
        !Ok(NMR::lib3mf_object_createdefaultpropertyhandler(object.get(), &raw), "colour an object",
            error))
      return {};
    const Owned property = Own(raw);
    // The colour is set as the object's default, so no triangle needs a property of its own.
    if (!Ok(NMR::lib3mf_defaultpropertyhandler_setbasematerial(property.get(), materialGroup,
                                                               colour),
            "colour an object", error))
      return {};
    objects.push_back(std::move(object));
  }
  // The parts as one object of many parts (one build item), so that a slicer places the plane
  // as a whole and nothing floats above its bed.
  if (!Ok(NMR::lib3mf_model_addcomponentsobject(model.get(), &raw), "group the parts", error))
    return {};
  const Owned plane = Own(raw);
  if (!Ok(NMR::lib3mf_object_setnameutf8(plane.get(), name.c_str()), "name the plane", error))
    return {};
  for (const Owned& object : objects) {
    // The null transform places the part unmoved, which is right because its position is already
    // baked into its vertices.
    if (!Ok(NMR::lib3mf_componentsobject_addcomponent(plane.get(), object.get(), nullptr, &raw),
            "group the parts", error))
      return {};
    // The handle to the new component is not needed again, so the temporary releases it at once;
    // the component stays in the model.
    Own(raw);
  }
  if (!Ok(NMR::lib3mf_model_addbuilditem(model.get(), plane.get(), nullptr, &raw),
          "place the plane", error))
    return {};
  Own(raw);

  if (!Ok(NMR::lib3mf_model_querywriter(model.get(), "3mf", &raw), "make a writer", error))
    return {};
  const Owned writer = Own(raw);
  ULONG64 size = 0;
  // The size has to be asked for first: it sets the length of the buffer that the next call fills.
  if (!Ok(NMR::lib3mf_writer_getstreamsize(writer.get(), &size), "size the package", error))
    return {};
  std::vector<uint8_t> bytes(size);
  if (!Ok(NMR::lib3mf_writer_writetobuffer(writer.get(), bytes.data(), size), "write the package",
          error))
    return {};
  return bytes;
}

// Loads the package into a fresh model and lists that model's mesh objects; the object that groups
// them is not a mesh and does not appear. `objects` is untouched if the package cannot be read,
// but a failure during the listing leaves the entries gathered so far.
bool Read3mf(const std::string& path, std::vector<ThreeMfObject>* objects, std::string* error) {
  Handle raw = nullptr;
  if (!Ok(NMR::lib3mf_createmodel(&raw), "make a model", error)) return false;
  const Owned model = Own(raw);
  if (!Ok(NMR::lib3mf_model_queryreader(model.get(), "3mf", &raw), "make a reader", error))
    return false;
  const Owned reader = Own(raw);
  if (!Ok(NMR::lib3mf_reader_readfromfileutf8(reader.get(), path.c_str()), "read the package",
          error) ||
      !Ok(NMR::lib3mf_model_getmeshobjects(model.get(), &raw), "list the objects", error))
    return false;
  const Owned items = Own(raw);
  objects->clear();
  for (;;) {
    BOOL more = false;
    // The iterator starts before the first item, so it has to move before each read, the first
    // included.
    if (!Ok(NMR::lib3mf_resourceiterator_movenext(items.get(), &more), "list the objects", error))
      return false;
    if (!more) return true;
    if (!Ok(NMR::lib3mf_resourceiterator_getcurrent(items.get(), &raw), "list the objects", error))
      return false;
    const Owned object = Own(raw);
    ThreeMfObject o;
    char name[256] = {};
    ULONG needed = 0;
    if (!Ok(NMR::lib3mf_object_getnameutf8(object.get(), name, sizeof name, &needed), "read a name",
            error) ||
        !Ok(NMR::lib3mf_meshobject_getvertexcount(object.get(), &o.vertices), "count vertices",
            error) ||
        !Ok(NMR::lib3mf_meshobject_gettrianglecount(object.get(), &o.triangles), "count triangles",
            error))
      return false;
    o.name = name;
    objects->push_back(o);
  }
}

}  // namespace exporter

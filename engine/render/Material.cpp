/*
 * Holds the materials in one pool: shared ones found by name, and copies made for single
 * renderers, which are found by address. The pool owns both kinds and callers get plain pointers,
 * which stay valid as the pool grows because each material has its own allocation. Float
 * properties are stored under small integer ids from a program-wide name table, so drawing code
 * can resolve a name once and then compare integers. Blend mode and wireframe are derived from the
 * shader's name whenever it is set.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The two halves mirror each other: ids[name] is the index of that name in names. Entries are
// never removed, so an id stays valid until exit.
struct PropertyNames {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};

PropertyNames& Properties() {
    static PropertyNames p;
    return p;
}

struct Pool {
    std::map<std::string, std::unique_ptr<Material>, std::less<>> shared;
    std::vector<std::unique_ptr<Material>> instances;
};

// Built on first use, inside main, so it is torn down before the object table it uses.
Pool& MaterialPool() {
    static Pool pool;
    return pool;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Looks before registering, since Register would reset a material that content has already set up
// under this name.
Material* DefaultNamed(const char* name, const char* shader) {
    if (Material* m = Materials::Find(name)) return m;
    return Materials::Register(name, shader);
}

}  // namespace

Material::Material(std::string name, std::string shader) : name_(std::move(name)) { SetShader(std::move(shader)); }

Material::Material(const Material& source, std::string name)
    : name_(std::move(name)),
      shader_(source.shader_),
      color_(source.color_),
      blend_(source.blend_),
      wireframe_(source.wireframe_) {
    // A copy is made to be written to (a hit flash sets three values): room for a few more.
    floats_.reserve(source.floats_.size() + 4);
    // Assigned after the reserve so that the extra room is kept: a source with 2 values leaves
    // space for 4 more before SetFloat has to reallocate.
    floats_ = source.floats_;
}

// Overrides the earlier blend and wireframe but keeps colour and floats. The blend word must end
// the name, while "Wireframe" may stand anywhere in it; both are case-sensitive.
void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    blend_ = EndsWith(shader_, "Additive")   ? BlendMode::Additive
             : EndsWith(shader_, "Multiply") ? BlendMode::Multiply
                                             : BlendMode::Alpha;
    wireframe_ = shader_.find("Wireframe") != std::string::npos;
}

// An unknown name gets the next free id, even when the caller only wants to read. Ids therefore
// depend on the order of first use and mean nothing in another run.
int Material::PropertyToID(std::string_view name) {
    auto& p = Properties();
    auto it = p.ids.find(name);
    if (it != p.ids.end()) return it->second;
    int id = static_cast<int>(p.names.size());
    p.names.emplace_back(name);
    p.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    static const std::string none;
    auto& p = Properties();
    return id >= 0 && id < static_cast<int>(p.names.size()) ? p.names[static_cast<std::size_t>(id)] : none;
}

// Each id appears at most once in floats_, which lets the readers stop at the first match. The
// list is searched in order, which suits a handful of values.
void Material::SetFloat(int id, float value) {
    for (auto& [k, v] : floats_) {
        if (k == id) {
            v = value;
            return;
        }
    }
    floats_.emplace_back(id, value);
}

float Material::GetFloat(int id) const { return FloatOr(id, 0.0f); }

// A property set to 0 still counts as present, unlike what GetFloat alone can tell.
bool Material::HasProperty(int id) const {
    return std::any_of(floats_.begin(), floats_.end(), [id](const auto& p) { return p.first == id; });
}

float Material::FloatOr(int id, float fallback) const {
    for (const auto& [k, v] : floats_) {
        if (k == id) return v;
    }
    return fallback;
}

Material* Material::Instantiate(const Material& source) {
    std::string base = source.name_;
    // A copy of a copy keeps a single suffix, so names don't grow; several copies may share one
    // name.
    if (!EndsWith(base, " (Instance)")) base += " (Instance)";
    auto& pool = MaterialPool();
    pool.instances.push_back(std::make_unique<Material>(source, std::move(base)));
    return pool.instances.back().get();
}

// Searches from the newest copy back. Null is ignored. A pointer that matches no copy is read for
// its name, so it must still point to a live material.
void Material::Destroy(Material* material) {
    if (!material) return;
    auto& pool = MaterialPool();
    auto it = std::find_if(pool.instances.rbegin(), pool.instances.rend(),
                           [material](const auto& p) { return p.get() == material; });
    if (it != pool.instances.rend()) {
        // A reverse iterator's base() is one place past its element, so it is advanced first: for
        // the last of 3 copies, it.base() is index 3 and next(it).base() is index 2.
        pool.instances.erase(std::next(it).base());
        return;
    }
    if (Materials::IsShared(material)) {
        Log::Error("Destroying the shared material '{0}' is not allowed; destroy a copy instead", material->name());
    } else {
        Log::Error("Material '{0}' was not made by Material::Instantiate and cannot be destroyed", material->name());
    }
}

Material* Materials::Register(const std::string& name, const std::string& shader) {
    auto& shared = MaterialPool().shared;
    auto it = shared.find(name);
    if (it != shared.end()) {
        // Keep the object (and every ref to it); start it over from the new definition.
        Material& m = *it->second;
        m.SetShader(shader);
        m.SetColor(Color::White());
        m.ClearFloats();
        return &m;
    }
    auto [pos, ok] = shared.emplace(name, std::make_unique<Material>(name, shader));
    return pos->second.get();
}

Material* Materials::Find(std::string_view name) {
    auto& shared = MaterialPool().shared;
    auto it = shared.find(name);
    return it == shared.end() ? nullptr : it->second.get();
}

Material* Materials::Get(std::string_view name) {
    Material* m = Find(name);
    if (!m) Log::Error("There is no material named '{0}'", name);
    return m;
}

bool Materials::Has(std::string_view name) { return Find(name) != nullptr; }

// Finds the entry by the material's current name, then compares addresses, so a copy that took a
// shared name is not mistaken for the shared one.
bool Materials::IsShared(const Material* material) {
    if (!material) return false;
    auto& shared = MaterialPool().shared;
    auto it = shared.find(material->name());
    return it != shared.end() && it->second.get() == material;
}

std::size_t Materials::InstanceCount() { return MaterialPool().instances.size(); }

// Shared materials are never freed (registering again keeps the object), so these keep.
Material* Materials::DefaultSprite() {
    static Material* m = DefaultNamed("Sprites-Default", "Sprites/Default");
    return m;
}
Material* Materials::DefaultMesh() {
    static Material* m = DefaultNamed("Mesh-Default", "Unlit/VertexColor");
    return m;
}
Material* Materials::DefaultLine() {
    static Material* m = DefaultNamed("Line-Default", "Sprites/Default");
    return m;
}

const MaterialProps& MaterialProps::Get() {
    // Filled by position, so this order must match the order of the members in MaterialProps.
    static const MaterialProps ids{
        Material::PropertyToID("_HitEffectBlend"), Material::PropertyToID("_ShakeUvX"),
        Material::PropertyToID("_ShakeUvY"),       Material::PropertyToID("_PixelateSize"),
        Material::PropertyToID("_Glow"),           Material::PropertyToID("_FlickerPercent"),
        Material::PropertyToID("_FlickerFreq"),    Material::PropertyToID("_ShineLocation"),
        Material::PropertyToID("_WireThickness"),  Material::PropertyToID("_FillAlpha"),
    };
    return ids;
}

}  // namespace engine

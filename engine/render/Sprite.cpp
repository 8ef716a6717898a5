/*
 * Keeps the program's table of named sprites and fills it from drawn definitions or from parts of
 * existing textures. Both Register overloads write into the entry that Slot finds or creates, and
 * the handles they return point straight into that entry. Find is the lookup behind Get and Has.
 * No lock guards the table or the start-up counter.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <map>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

namespace {

struct Entry {
    Sprite sprite;
    // Decides whether registering the name again may redraw or release the texture.
    bool ownsTexture = false;  // drawn from a definition, so the registry made the texture
};

// The transparent std::less<> lets Find search by string_view without building a string.
std::map<std::string, std::unique_ptr<Entry>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Entry>, std::less<>> m;
    return m;
}

// Counts fresh start-ups (SpriteGroup::ForgetAll), so forgetting needs no list of groups.
std::uint32_t g_startUp = 1;

Entry& Slot(const std::string& name) {
    auto& reg = Registry();
    auto it = reg.find(name);
    if (it == reg.end()) it = reg.emplace(name, std::make_unique<Entry>()).first;
    return *it->second;
}

}  // namespace

const Sprite& SpriteRef::Checked() const {
    if (!sprite_) detail::ThrowMissing("sprite", typeid(Sprite));
    return *sprite_;
}

SpriteRef Sprites::Register(const std::string& name, const SpriteDef& def) {
    const int w = std::max(1, def.width), h = std::max(1, def.height);
    // Drawn when first needed (or by TextureStore::Prepare): a headless run draws few of them.
    TextureStore::Maker raster = [def] { return RasterizeSprite(def); };
    Entry& e = Slot(name);
    int oldW = 0, oldH = 0;
    // A 64x64 sprite registered again at 64x64 keeps its texture id; at 64x32 the old texture is
    // released and another made.
    const bool reuse = e.ownsTexture && TextureStore::SizeOf(e.sprite.texture, oldW, oldH) && oldW == w && oldH == h;
    if (reuse) {
        TextureStore::UpdateLazy(e.sprite.texture, w, h, std::move(raster));
    } else {
        if (e.ownsTexture) TextureStore::Release(e.sprite.texture);
        e.sprite.texture = TextureStore::CreateLazy(w, h, std::move(raster));
    }
    e.ownsTexture = true;
    e.sprite.name = name;
    e.sprite.x = 0;
    e.sprite.y = 0;
    e.sprite.width = w;
    e.sprite.height = h;
    // Sprite::worldSize divides by this, so zero or less becomes 100.
    e.sprite.pixelsPerUnit = def.pixelsPerUnit > 0 ? def.pixelsPerUnit : 100.0f;
    e.sprite.pivot = def.pivot;
    e.sprite.border = def.border;
    return SpriteRef(&e.sprite);
}

SpriteRef Sprites::Register(const std::string& name, TextureId texture, int x, int y, int width, int height,
                            float pixelsPerUnit, Vector2 pivot) {
    Entry& e = Slot(name);
    // When the same texture is passed back it must survive, since the sprite goes on using it.
    if (e.ownsTexture && e.sprite.texture != texture) TextureStore::Release(e.sprite.texture);
    e.ownsTexture = false;
    // Replaces the whole sprite, so a border from an earlier definition is reset to zero.
    e.sprite =
        Sprite{name, texture, x, y, std::max(0, width), std::max(0, height), pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f,
               pivot};
    return SpriteRef(&e.sprite);
}

SpriteRef Sprites::Find(std::string_view name) {
    auto& reg = Registry();
    auto it = reg.find(name);
    return it == reg.end() ? SpriteRef() : SpriteRef(&it->second->sprite);
}

SpriteRef Sprites::Get(std::string_view name) {
    SpriteRef s = Find(name);
    if (!s) Log::Error("There is no sprite named '{0}'", name);
    return s;
}

void SpriteGroup::Register() {
    if (registeredIn_ == g_startUp) return;
    registeredIn_ = g_startUp;  // first, so a group that asks for itself does not loop
    registerAll_();
}

// A group stamped 1 no longer matches a counter of 2, so its next Register runs again; entries and
// handles stay.
void SpriteGroup::ForgetAll() { ++g_startUp; }

bool Sprites::Has(std::string_view name) { return static_cast<bool>(Find(name)); }

// Names come out sorted, the map's key order.
std::vector<std::string> Sprites::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Registry()) out.push_back(k);
    return out;
}

}  // namespace engine

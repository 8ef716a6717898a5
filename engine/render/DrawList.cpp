#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace detail {
void ForgetDrawSource(DrawSource* source);  // the renderers' side, in Renderer.cpp
}  // namespace detail

DrawSource::~DrawSource() { detail::ForgetDrawSource(this); }

// The sequence is unique per item, so an unstable sort gives the stable order without the
// temporary buffer std::stable_sort allocates.
void DrawList::Sort() { std::sort(items.begin(), items.end(), DrawsBefore); }

namespace {
std::vector<TextureStore::Texture>& Store() {
    static std::vector<TextureStore::Texture> store(1);  // id 0 is "no texture"
    return store;
}
}  // namespace

namespace {
bool SizeMatches(int width, int height, std::size_t pixels, const char* what) {
    if (width > 0 && height > 0 && pixels == static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return true;
    }
    Log::Error("{0}: {1} pixels for a size of {2} x {3}; the texture is refused", what, static_cast<long long>(pixels), width,
               height);
    return false;
}
}  // namespace

TextureId TextureStore::Create(int width, int height, std::vector<std::uint32_t> pixels) {
    if (!SizeMatches(width, height, pixels.size(), "TextureStore::Create")) return 0;
    auto& s = Store();
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (!s[i].alive) {
            s[i] = Texture{width, height, std::move(pixels), s[i].revision + 1, true};
            return static_cast<TextureId>(i);
        }
    }
    s.push_back(Texture{width, height, std::move(pixels), 1, true});
    return static_cast<TextureId>(s.size() - 1);
}

void TextureStore::Update(TextureId id, int width, int height, std::vector<std::uint32_t> pixels) {
    auto& s = Store();
    if (id == 0 || id >= s.size() || !s[id].alive) return;
    if (!SizeMatches(width, height, pixels.size(), "TextureStore::Update")) return;
    s[id].width = width;
    s[id].height = height;
    s[id].pixels = std::move(pixels);
    ++s[id].revision;
}

void TextureStore::Release(TextureId id) {
    auto& s = Store();
    if (id == 0 || id >= s.size()) return;
    s[id].alive = false;
    s[id].pixels.clear();
    s[id].pixels.shrink_to_fit();
    ++s[id].revision;
}

void TextureStore::SetFilter(TextureId id, TextureFilter filter) {
    auto& s = Store();
    if (id == 0 || id >= s.size() || !s[id].alive || s[id].filter == filter) return;
    s[id].filter = filter;
    ++s[id].revision;
}

const TextureStore::Texture* TextureStore::Get(TextureId id) {
    auto& s = Store();
    if (id == 0 || id >= s.size() || !s[id].alive) return nullptr;
    return &s[id];
}

std::size_t TextureStore::Count() {
    std::size_t n = 0;
    for (auto& t : Store()) n += t.alive ? 1 : 0;
    return n;
}

}  // namespace engine

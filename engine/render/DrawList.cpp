#include "engine/render/DrawList.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

#include "engine/core/Cores.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

DrawSource::~DrawSource() {
    const std::vector<DrawSourceHost*> hosts = std::move(hosts_);
    for (DrawSourceHost* host : hosts) host->RemoveSource(this);
}

DrawSourceHost* DrawSourceHost::Newest(const Runtime& runtime) { return runtime.FindNewestSubsystem<DrawSourceHost>(); }

namespace {

// The corners' texture coordinates as one axis-aligned rectangle over the whole texture, with
// one colour and a parallelogram on the screen: the case an outline can stand in for.
bool ShowsWholeTexture(const DrawVertex (&c)[4]) {
    constexpr float kUv = 1e-5f, kPixels = 0.05f;
    auto near = [](float a, float b, float eps) { return std::fabs(a - b) <= eps; };
    const bool uvs = near(c[0].u, c[3].u, kUv) && near(c[1].u, c[2].u, kUv) && near(c[0].v, c[1].v, kUv) &&
                     near(c[2].v, c[3].v, kUv) && near(std::fabs(c[1].u - c[0].u), 1.0f, kUv) &&
                     near(std::fabs(c[3].v - c[0].v), 1.0f, kUv);
    const bool colour = c[0].rgba == c[1].rgba && c[0].rgba == c[2].rgba && c[0].rgba == c[3].rgba;
    const bool flat =
        near(c[2].x, c[1].x + c[3].x - c[0].x, kPixels) && near(c[2].y, c[1].y + c[3].y - c[0].y, kPixels);
    return uvs && colour && flat;
}

bool SamePoint(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f; }

}  // namespace

int CutToOutline(const TextureStore::Texture& texture, const DrawVertex (&quad)[4], DrawVertex (&out)[8]) {
    if (texture.outlineCorners < 3 || !ShowsWholeTexture(quad)) return 0;
    // Texture point (u, v) -> the screen, along the quad's edges from its first corner.
    const DrawVertex& o = quad[0];
    const float du = quad[1].u - o.u, dv = quad[3].v - o.v;
    const int n = texture.outlineCorners;
    for (int i = 0; i < n; ++i) {
        const Vector2 uv = texture.outline[i];
        const float a = (uv.x - o.u) / du, b = (uv.y - o.v) / dv;
        out[i] = {o.x + a * (quad[1].x - o.x) + b * (quad[3].x - o.x),
                  o.y + a * (quad[1].y - o.y) + b * (quad[3].y - o.y), uv.x, uv.y, o.rgba};
    }
    return n;
}

void TextureStore::FindOutline(Texture& t) {
    t.outlineCorners = 0;
    const int w = t.width, h = t.height;
    if (w <= 0 || h <= 0 || t.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
    // The extremes of the pixels that show, along the axes and the diagonals (x + y, x - y).
    int x0 = w, x1 = -1, y0 = h, y1 = -1, s0 = w + h, s1 = -1, d0 = w, d1 = -h;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = &t.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        for (int x = 0; x < w; ++x) {
            if ((row[x] & 0xffu) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            s0 = std::min(s0, x + y), s1 = std::max(s1, x + y), d0 = std::min(d0, x - y), d1 = std::max(d1, x - y);
        }
    }
    if (x1 < 0) return;  // nothing shows: drawn as it is, a rare case
    // Lines around the pixels' squares, a texel out on every side (two along the diagonals,
    // which are a texel apart across) and inside the texture.
    constexpr float kMargin = 1.0f;
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float left = std::max(0.0f, x0 - kMargin), right = std::min(fw, x1 + 1 + kMargin);
    const float top = std::max(0.0f, y0 - kMargin), bottom = std::min(fh, y1 + 1 + kMargin);
    const float sMin = std::max(left + top, s0 - 2 * kMargin), sMax = std::min(right + bottom, s1 + 2 + 2 * kMargin);
    const float dMin = std::max(left - bottom, d0 - 1 - 2 * kMargin);
    const float dMax = std::min(right - top, d1 + 1 + 2 * kMargin);
    const Vector2 corners[8] = {{sMin - top, top},     {dMax + top, top},       {right, right - dMax},
                                {right, sMax - right}, {sMax - bottom, bottom}, {dMin + bottom, bottom},
                                {left, left - dMin},   {left, sMin - left}};
    // Worth it only when it leaves out a good share of the texture.
    constexpr float kMostOfIt = 0.85f;
    float area = 0;
    for (int i = 0; i < 8; ++i) area += corners[i].x * corners[(i + 1) % 8].y - corners[(i + 1) % 8].x * corners[i].y;
    if (std::fabs(area) * 0.5f > kMostOfIt * fw * fh) return;
    for (const Vector2& c : corners) {
        const Vector2 uv(c.x / fw, c.y / fh);
        // Where a diagonal does not cut its corner, two corners meet.
        if (t.outlineCorners > 0 && SamePoint(uv, t.outline[t.outlineCorners - 1])) continue;
        t.outline[t.outlineCorners++] = uv;
    }
    if (t.outlineCorners > 1 && SamePoint(t.outline[0], t.outline[t.outlineCorners - 1])) --t.outlineCorners;
}

// The sequence is unique per item, so an unstable sort gives the stable order without the
// temporary buffer std::stable_sort allocates.
void DrawList::Sort() { std::sort(items.begin(), items.end(), DrawsBefore); }

namespace {
std::vector<TextureStore::Texture>& Store() {
    static std::vector<TextureStore::Texture> store(1);  // id 0 is "no texture"
    return store;
}
}  // namespace

// One texture's pixels made away from the store: whoever claims it first runs the maker.
struct TextureStore::PendingPixels {
    enum : int { Waiting, Making, Made };
    explicit PendingPixels(Maker m) : maker(std::move(m)) {}
    bool Claim() {
        int expected = Waiting;
        return state.compare_exchange_strong(expected, Making);
    }
    void Make() {
        try {
            pixels = maker();
        } catch (const std::exception&) {
            pixels.clear();  // installed as a clear texture, with the size error
        }
        state.store(Made);
        state.notify_all();
    }
    void WaitUntilMade() {
        for (int now = state.load(); now != Made; now = state.load()) state.wait(now);
    }
    Maker maker;
    std::vector<std::uint32_t> pixels;
    std::atomic<int> state{Waiting};
};

namespace {
bool SizeMatches(int width, int height, std::size_t pixels, const char* what) {
    if (width > 0 && height > 0 && pixels == static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return true;
    }
    Log::Error("{0}: {1} pixels for a size of {2} x {3}; the texture is refused", what, static_cast<long long>(pixels),
               width, height);
    return false;
}
}  // namespace

TextureId TextureStore::Create(int width, int height, std::vector<std::uint32_t> pixels) {
    if (!SizeMatches(width, height, pixels.size(), "TextureStore::Create")) return 0;
    auto& s = Store();
    std::size_t id = 1;
    while (id < s.size() && s[id].alive) ++id;
    const std::uint32_t revision = id == s.size() ? 1 : s[id].revision + 1;
    if (id == s.size()) s.emplace_back();
    Texture& t = s[id];
    t = Texture{};
    t.width = width;
    t.height = height;
    t.pixels = std::move(pixels);
    t.revision = revision;
    t.alive = true;
    FindOutline(t);
    return static_cast<TextureId>(id);
}

TextureId TextureStore::CreateLazy(int width, int height, Maker maker) {
    if (width <= 0 || height <= 0 || !maker) {
        Log::Error("TextureStore::CreateLazy: a {0} x {1} texture needs a size and a maker; it is refused", width,
                   height);
        return 0;
    }
    const TextureId id = Create(1, 1, {0u});
    Texture& t = Store()[id];
    t.width = width;
    t.height = height;
    t.pixels.clear();
    t.maker = std::move(maker);
    return id;
}

void TextureStore::Update(TextureId id, int width, int height, std::vector<std::uint32_t> pixels) {
    auto& s = Store();
    if (id == 0 || id >= s.size() || !s[id].alive) return;
    if (!SizeMatches(width, height, pixels.size(), "TextureStore::Update")) return;
    s[id].width = width;
    s[id].height = height;
    s[id].pixels = std::move(pixels);
    FindOutline(s[id]);
    s[id].maker = nullptr;
    s[id].pending = nullptr;  // what a worker still makes is dropped
    ++s[id].revision;
}

void TextureStore::UpdateLazy(TextureId id, int width, int height, Maker maker) {
    auto& s = Store();
    if (id == 0 || id >= s.size() || !s[id].alive) return;
    if (width <= 0 || height <= 0 || !maker) {
        Log::Error("TextureStore::UpdateLazy: a {0} x {1} texture needs a size and a maker; it is refused", width,
                   height);
        return;
    }
    s[id].width = width;
    s[id].height = height;
    s[id].pixels.clear();
    s[id].maker = std::move(maker);
    s[id].pending = nullptr;  // what a worker still makes is dropped
    ++s[id].revision;
}

namespace {
// Takes the maker's pixels, or a clear texture when they do not fit its size.
void Install(TextureStore::Texture& t, std::vector<std::uint32_t> pixels) {
    const std::size_t want = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height);
    if (pixels.size() != want) {
        SizeMatches(t.width, t.height, pixels.size(), "A lazy texture's maker");
        pixels.assign(want, 0u);
    }
    t.pixels = std::move(pixels);
    TextureStore::FindOutline(t);
    t.maker = nullptr;
    t.pending = nullptr;
}
}  // namespace

void TextureStore::Release(TextureId id) {
    auto& s = Store();
    if (id == 0 || id >= s.size()) return;
    s[id].alive = false;
    s[id].pixels.clear();
    s[id].pixels.shrink_to_fit();
    s[id].maker = nullptr;
    s[id].pending = nullptr;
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
    Texture& t = s[id];
    if (t.pending) {
        if (t.pending->Claim()) t.pending->Make();
        t.pending->WaitUntilMade();
        Install(t, std::move(t.pending->pixels));
    } else if (t.maker) {
        Install(t, t.maker());
    }
    return &t;
}

bool TextureStore::SizeOf(TextureId id, int& width, int& height) {
    auto& s = Store();
    if (id == 0 || id >= s.size() || !s[id].alive) return false;
    width = s[id].width;
    height = s[id].height;
    return true;
}

namespace {

using Pending = std::shared_ptr<TextureStore::PendingPixels>;

// Threads that make waiting textures; joined at exit, where they stop after the one they make.
class Workers {
public:
    ~Workers() {
        stop_ = true;
        Join();
    }
    void Start(std::vector<Pending> jobs, unsigned threads, bool background) {
        auto list = std::make_shared<const std::vector<Pending>>(std::move(jobs));
        auto next = std::make_shared<std::atomic<std::size_t>>(0);
        for (unsigned k = 0; k < threads; ++k) {
            threads_.emplace_back([this, list, next, background] {
                if (background) YieldToMainThread();
                for (std::size_t i = (*next)++; i < list->size() && !stop_; i = (*next)++) {
                    if ((*list)[i]->Claim()) (*list)[i]->Make();
                }
            });
        }
    }
    void Join() {
        for (std::thread& t : threads_) {
            if (t.joinable()) t.join();
        }
        threads_.clear();
    }

private:
    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
};

Workers& Background() {
    static Workers w;
    return w;
}

// Hands every lazy texture not yet handed out to a pending job and returns the new jobs.
std::vector<Pending> HandOut() {
    std::vector<Pending> jobs;
    auto& s = Store();
    for (std::size_t i = 1; i < s.size(); ++i) {
        TextureStore::Texture& t = s[i];
        if (!t.alive || !t.maker || t.pending) continue;
        t.pending = std::make_shared<TextureStore::PendingPixels>(t.maker);
        jobs.push_back(t.pending);
    }
    return jobs;
}

}  // namespace

void TextureStore::Prepare(unsigned threads) {
    std::vector<Pending> jobs = HandOut();
    if (threads == 0) threads = UsableCores();
    threads = std::min<unsigned>(std::max(1u, threads), static_cast<unsigned>(std::max<std::size_t>(1, jobs.size())));
    Workers helpers;
    helpers.Start(jobs, threads - 1, false);
    for (const Pending& job : jobs) {
        if (job->Claim()) job->Make();
    }
    helpers.Join();
    auto& s = Store();
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i].pending) Get(static_cast<TextureId>(i));
    }
}

void TextureStore::PrepareInBackground(unsigned threads) {
    std::vector<Pending> jobs = HandOut();
    if (jobs.empty()) return;
    if (threads == 0) threads = std::max(1u, UsableCores() - 1);
    threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
    Background().Start(std::move(jobs), threads, true);
}

std::size_t TextureStore::WaitingCount() {
    std::size_t n = 0;
    for (auto& t : Store()) n += t.alive && t.maker ? 1 : 0;
    return n;
}

std::size_t TextureStore::Count() {
    std::size_t n = 0;
    for (auto& t : Store()) n += t.alive ? 1 : 0;
    return n;
}

}  // namespace engine

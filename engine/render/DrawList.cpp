#include "engine/render/DrawList.h"

#include <algorithm>
#include <atomic>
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
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (!s[i].alive) {
            s[i] = Texture{width,   height, std::move(pixels), s[i].revision + 1, true, TextureFilter::Linear,
                           nullptr, nullptr};
            return static_cast<TextureId>(i);
        }
    }
    s.push_back(Texture{width, height, std::move(pixels), 1, true, TextureFilter::Linear, nullptr, nullptr});
    return static_cast<TextureId>(s.size() - 1);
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

/*
 * Keeps the logical screen's size and dpi in one ScreenState per runtime. Reads fall back to the
 * defaults when there is no runtime or it has no state yet, while writes go through Kept to the
 * runtime's own state. Sizes and dpi are made positive on the way in, so readers can divide by
 * them.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <memory>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

// One runtime's screen; a single with no frame phase of its own.
struct ScreenState final : Subsystem {
    void Run(FramePhase, float) override {}
    const char* subsystemName() const override { return "Screen"; }
    int width = 540;
    int height = 960;
    float dpi = 96.0f;
};

const ScreenState kNoRuntime;

const ScreenState& Read(const Runtime* rt) {
    const ScreenState* s = rt ? rt->Single<ScreenState>() : nullptr;
    return s ? *s : kNoRuntime;
}

ScreenState& Kept(Runtime& rt) { return rt.KeptSingle<ScreenState>(); }

}  // namespace

int Screen::width() { return Read(Runtime::CurrentOrNull()).width; }
int Screen::height() { return Read(Runtime::CurrentOrNull()).height; }
float Screen::dpi() { return Read(Runtime::CurrentOrNull()).dpi; }
int Screen::width(const Runtime& runtime) { return Read(&runtime).width; }
int Screen::height(const Runtime& runtime) { return Read(&runtime).height; }

void Screen::SetSize(int width, int height) { SetSize(Runtime::Current(), width, height); }
void Screen::SetDpi(float dpi) { SetDpi(Runtime::Current(), dpi); }

void Screen::SetSize(Runtime& runtime, int width, int height) {
    ScreenState& s = Kept(runtime);
    s.width = std::max(1, width);
    // A 0 x 0 size is stored as 1 x 1.
    s.height = std::max(1, height);
}

// NaN fails the comparison too, so it also becomes 96.
void Screen::SetDpi(Runtime& runtime, float dpi) { Kept(runtime).dpi = dpi > 0.0f ? dpi : 96.0f; }

void Screen::PutBack(Runtime& runtime, int width, int height) {
    // Asks with Single first, because SetSize would go through KeptSingle.
    if (runtime.Single<ScreenState>()) SetSize(runtime, width, height);
}

}  // namespace engine

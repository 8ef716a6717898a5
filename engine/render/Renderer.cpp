/*
 * Builds a sorted draw list once a frame from the enabled renderer components and the registered
 * draw sources, then draws it to a window or an off-screen image. With no output mode the list is
 * built only on request. Two flags hold this together: one says the list exists, the other that
 * the off-screen image matches it, so screenshots and pixel reads redraw only when needed. A
 * failing item is caught and logged without stopping the rest of the frame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialEffects.h"
#include "engine/render/Palette.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlBackend.h"

namespace engine {

// The screen size is remembered before UpdateScreen changes it, so the destructor can restore it.
// Joining the runtime comes last, once the target and the screen size are ready.
Renderer::Renderer(Runtime& runtime, RendererOptions options)
    : runtime_(runtime),
      options_(std::move(options)),
      mode_(options_.mode),
      clear_(Palette::Void),
      screenBefore_{Screen::width(runtime), Screen::height(runtime)} {
    if (mode_ == RenderMode::Window) {
        window_ = std::make_unique<WindowTarget>(options_.title, options_.width, options_.height, options_.vsync);
        if (window_->ok()) {
            // A window draws most sprites soon: draw them on the other cores while the first
            // scene loads, so neither the start nor a sprite's first showing waits for them.
            TextureStore::PrepareInBackground();
            backendName_ = window_->rendererName();
            Log::Info("Window {0} x {1} drawn by SDL's '{2}' renderer", options_.width, options_.height, backendName_);
            if (!window_->setAsideGlDriver().empty())
                Log::Info("GL would draw on the CPU (driver: {0}); SDL's software renderer does it for less",
                          window_->setAsideGlDriver());
        } else {
            Log::Error("Could not open a window ({0}); drawing off screen instead", window_->error());
            // The error text is read before the window is released. Other methods test window_ to
            // choose their path, so it must be null after a failure.
            window_.reset();
            mode_ = RenderMode::Headless;
        }
    }
    // A separate test rather than an else, so a window that failed to open also gets its
    // off-screen target here.
    if (mode_ == RenderMode::Headless) {
        offscreen_ = std::make_unique<SoftwareTarget>(options_.width, options_.height);
        backendName_ = "headless";
    } else if (mode_ == RenderMode::None) {
        backendName_ = "none";
    }
    UpdateScreen();
    runtime_.AddSubsystem(this, {FramePhase::Render});
}

Renderer::~Renderer() {
    // Leaving the runtime first means the search below cannot find this renderer, so the old
    // screen size returns only when no other renderer remains.
    runtime_.RemoveSubsystem(this);
    while (!sources_.empty()) RemoveSource(sources_.back());
    if (!runtime_.FindSubsystem<Renderer>()) Screen::PutBack(runtime_, screenBefore_[0], screenBefore_[1]);
}

Renderer* Renderer::Current() {
    const Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->FindNewestSubsystem<Renderer>() : nullptr;
}

void Renderer::UpdateScreen() {
    if (window_) {
        // The layout has to be refreshed before its size and dpi are read.
        window_->UpdateLayout();
        Screen::SetSize(runtime_, window_->screenWidth(), window_->screenHeight());
        Screen::SetDpi(runtime_, window_->dpi());
    } else {
        Screen::SetSize(runtime_, options_.width, options_.height);
        Screen::SetDpi(runtime_, 96.0f);
    }
}

void Renderer::AddSource(DrawSource* source) {
    // Null and repeated sources are ignored, so a source is collected once per frame however often
    // it is added.
    if (!source || std::find(sources_.begin(), sources_.end(), source) != sources_.end()) return;
    sources_.push_back(source);
    LinkTo(*source);
}

void Renderer::RemoveSource(DrawSource* source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it == sources_.end()) return;
    // Taken off the list before the link is cut. An unknown source has already returned, so
    // removing twice is harmless.
    sources_.erase(it);
    UnlinkFrom(*source);
}

void Renderer::Run(FramePhase phase, float) {
    if (phase != FramePhase::Render) return;
    UpdateScreen();
    if (mode_ == RenderMode::None && !buildNext_) {
        // Nothing is shown: building the list would be most of a headless frame's work.
        built_ = false;
        // The image no longer matches the current frame, so the next Offscreen() call builds and
        // draws afresh.
        offscreenCurrent_ = false;
    } else {
        // The request holds for a single frame and must be made again for another.
        buildNext_ = false;
        BuildFrame();
        DrawFrame();
    }
    MaterialEffects::EndFrame();
}

// Builds on demand, which serves the mode where frames normally skip the list. The reference is to
// the renderer's own list, refilled by the next build.
const DrawList& Renderer::drawList() {
    if (!built_) BuildFrame();
    return list_;
}

void Renderer::BuildFrame() {
    list_.Clear();
    // Starts from defaults so that nothing from the previous camera survives in a frame without
    // one.
    context_ = RenderContext{};
    context_.width = Screen::width(runtime_);
    context_.height = Screen::height(runtime_);
    context_.time = runtime_.frameTime();
    context_.unscaledTime = runtime_.unscaledTime();
    clear_ = Palette::Void;

    // One failure to draw is logged once per thing, not every frame.
    auto collect = [this](const void* what, std::string_view name, auto&& fn) {
        CatchErrors(fn, [&](const std::exception& e, bool) {
            // Failures are remembered by the object's address, so a second error from the same
            // object stays silent even if its message differs.
            if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
            reported_.push_back(what);
            Log::Error(GuardWording::kNamed.failed, e.what(), "Drawing", name);
        });
    };

    Camera* camera = Camera::main();
    // A main camera that belongs to another runtime is ignored. The components are then skipped,
    // but the draw sources below still run on the default background.
    if (camera && &camera->gameObject().runtime() == &runtime_) {
        camera->FillContext(context_, context_.width, context_.height);
        clear_ = camera->backgroundColor;
        const std::uint32_t mask = camera->cullingMask;
        // By index: a list that grows while drawing must not pull the floor away.
        const auto& all = RendererComponent::All();
        for (std::size_t i = 0; i < all.size(); ++i) {
            RendererComponent* r = all[i];
            if (!r || !r->isActiveAndEnabled()) continue;
            const GameObject& g = r->gameObject();
            // The layer range is checked before the shift, since shifting a 32-bit value by 32 or
            // more is undefined. Layer 3 tests bit value 8 of the mask.
            if (&g.runtime() != &runtime_ || g.layer() < 0 || g.layer() > 31 || !(mask & (1u << g.layer()))) continue;
            collect(r, g.name(), [&] { r->Collect(list_, context_); });
        }
    }
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        DrawSource* source = sources_[i];
        collect(source, "a draw source", [&] { source->Collect(list_, context_); });
    }
    // Sorting waits until components and sources are both in, so they can interleave by their
    // keys.
    list_.Sort();
    built_ = true;
    offscreenCurrent_ = false;
}

// Without any output mode this does nothing, though the list stays available to callers.
void Renderer::DrawFrame() {
    if (window_) {
        window_->Draw(list_, clear_);
    } else if (mode_ == RenderMode::Headless && offscreen_) {
        offscreen_->Draw(list_, clear_);
        offscreenCurrent_ = true;
    }
}

// Works in every mode: with a window, an extra software target is created on the first call.
// Returns null when the target could not be set up.
SoftwareTarget* Renderer::Offscreen() {
    if (!built_) BuildFrame();
    const int w = context_.width, h = context_.height;  // the size the list was made for
    // A new target is blank, so its image must be marked as out of date along with the size
    // change.
    if (!offscreen_ || offscreen_->width() != w || offscreen_->height() != h) {
        offscreen_ = std::make_unique<SoftwareTarget>(w, h);
        offscreenCurrent_ = false;
    }
    if (!offscreen_->ok()) return nullptr;
    if (!offscreenCurrent_) {
        offscreen_->Draw(list_, clear_);
        offscreenCurrent_ = true;
    }
    return offscreen_.get();
}

bool Renderer::SavePng(const std::string& path) {
    SoftwareTarget* target = Offscreen();
    return target && target->SavePng(path);
}

// On failure width and height are left untouched, so callers must check the result before using
// them.
bool Renderer::ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) {
    SoftwareTarget* target = Offscreen();
    if (!target || !target->ReadPixels(pixels)) return false;
    width = target->width();
    height = target->height();
    return true;
}

void Renderer::PumpEvents(const std::function<void(const SDL_Event&)>& handler) {
    // Without a window, the id passed is 0.
    PollSdlEvents(
        window_ ? window_->windowId() : 0, closeRequested_, [this] { UpdateScreen(); }, handler);
}

Vector2 Renderer::WindowToScreenPoint(float x, float y) const {
    if (window_) return window_->WindowToScreen(x, y);
    // Window y runs downwards and screen y upwards: at height 600, y 100 becomes 500.
    return {x, static_cast<float>(Screen::height(runtime_)) - y};
}

Vector2 Renderer::NormalizedToScreenPoint(float x, float y) const {
    if (window_) return window_->NormalizedToScreen(x, y);
    // Scales fractions to pixels and flips y: (0.25, 0.25) on 800 x 600 gives (200, 450).
    return {x * static_cast<float>(Screen::width(runtime_)), (1.0f - y) * static_cast<float>(Screen::height(runtime_))};
}

}  // namespace engine

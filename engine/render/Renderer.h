#pragma once
// The rendering subsystem. Each frame (FramePhase::Render) it collects a draw list from every
// active world renderer the main camera sees and from every registered DrawSource, sorts it
// and hands it to a back end: a window, or SDL's software renderer off screen (headless).
// Rendering only reads the scene; the list of the last frame stays available until the next.
//
//   Renderer renderer(runtime, {RenderMode::Headless});
//   runtime.Frame(1.0 / 60);
//   renderer.SavePng("shot.png");
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"

union SDL_Event;

namespace engine {

class SoftwareTarget;
class WindowTarget;

enum class RenderMode {
    Window,    // a window on the screen (falls back to Headless when none can open)
    Headless,  // the software renderer on a surface, no window, no video driver
    None,      // draws nothing; builds the draw list only when asked (screenshots still work)
};

struct RendererOptions {
    RenderMode mode = RenderMode::Headless;
    int width = 540;  // the window's size in points, or the headless target's in pixels
    int height = 960;
    std::string title{};  // the window's title: the program names itself
    bool vsync = true;
};

class Renderer final : public Subsystem, public DrawSourceHost {
public:
    explicit Renderer(Runtime& runtime, RendererOptions options = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The newest renderer of the current runtime that still exists, or null. The runtime's
    // subsystems are the list of its renderers: nothing outside a runtime keeps one.
    static Renderer* Current();

    void Run(FramePhase phase, float dt) override;
    const char* subsystemName() const override { return "Rendering"; }
    void OnSceneUnloaded() override { reported_.clear(); }

    // Sources are asked for their triangles each frame, in the order they were added.
    void AddSource(DrawSource* source) override;
    void RemoveSource(DrawSource* source) override;

    // Collects and sorts this frame's list without drawing it (Run does this, then draws).
    void BuildFrame();
    // Draws the current list with the back end.
    void DrawFrame();
    // RenderMode::None: the next Render phase builds its list, so a screenshot taken after
    // that frame shows it exactly (before the frame's destroys and scene load).
    void BuildNextFrame() { buildNext_ = true; }
    // The current frame's list; with RenderMode::None built now when the frame built none.
    const DrawList& drawList();
    const RenderContext& context() const { return context_; }
    Color clearColor() const { return clear_; }

    // The current frame as a PNG, drawn by the software renderer at the logical screen size.
    bool SavePng(const std::string& path);
    // The current frame's pixels (0xRRGGBBAA, top row first), from the software renderer.
    bool ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height);

    // Polls SDL's events once; each goes to `handler` (input shares this). A request to close
    // the window is remembered: the app then runs OnApplicationQuit and Runtime::Quit.
    void PumpEvents(const std::function<void(const SDL_Event&)>& handler);
    bool WindowCloseRequested() const { return closeRequested_; }
    // A window position in points (as SDL's mouse events give it) -> screen pixels from the
    // bottom-left of the game's area; headless, only the y axis flips.
    Vector2 WindowToScreenPoint(float x, float y) const;
    // A touch position as SDL gives it (0..1 across the window) -> screen pixels.
    Vector2 NormalizedToScreenPoint(float x, float y) const;

    RenderMode mode() const { return mode_; }
    // "software", "opengl", ... for a window; "headless" or "none" otherwise.
    const std::string& backendName() const { return backendName_; }

private:
    void UpdateScreen();
    SoftwareTarget* Offscreen();

    Runtime& runtime_;
    RendererOptions options_;
    RenderMode mode_;
    std::string backendName_;
    std::unique_ptr<WindowTarget> window_;
    std::unique_ptr<SoftwareTarget> offscreen_;  // headless target, or made for screenshots
    bool offscreenCurrent_ = false;              // it shows the current list
    std::vector<DrawSource*> sources_;
    std::vector<const void*> reported_;  // things whose failure to draw was logged once
    DrawList list_;
    RenderContext context_;
    Color clear_;
    bool built_ = false;      // list_ shows the current frame
    bool buildNext_ = false;  // see BuildNextFrame
    bool closeRequested_ = false;
    int screenBefore_[2];  // the screen size to put back when the runtime's last renderer goes
};

}  // namespace engine

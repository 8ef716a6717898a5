#pragma once
// The SDL back ends. Both draw a sorted DrawList with SDL_RenderGeometry: the window one
// with the fastest SDL_Renderer the system offers, the off-screen one with SDL's software
// renderer on a surface, which needs no window and no video driver. SDL's events are taken
// here too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <semaphore>
#include <atomic>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// Draws lists with one SDL_Renderer, keeping that renderer's copies of the textures.
class SdlDrawer {
public:
    // `cutClearBorders`: quads of sprites with clear borders are drawn as their outlines
    // (CutToOutline), which a window's GL driver fills faster; SDL's software renderer rounds
    // the texels of a cut differently at the edges, so screenshots keep whole quads.
    explicit SdlDrawer(SDL_Renderer* renderer, bool cutClearBorders = false)
        : renderer_(renderer), cutClearBorders_(cutClearBorders) {}
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // Draws into the renderer's current viewport, which is `width` x `height` pixels.
    void Draw(const DrawList& list, int width, int height);
    // The same over `background`, covering the whole viewport (`viewport` in the current
    // target; `wholeTarget` when it is all of it). The leading layers that did not change
    // for a few frames (the backdrop: starfield and skyline; while paused, the whole battle
    // under a popup) are kept in a texture and copied in one pass instead of being blended
    // again each frame: a software GL driver spends most of a frame filling pixels. The
    // picture is the same (a GL driver may round a sub-pixel edge drawn into the texture a
    // level or two differently; SDL's software renderer gives the very same pixels).
    void DrawOverBackground(const DrawList& list, int width, int height, const Color& background,
                            const SDL_Rect& viewport, bool wholeTarget);
    // How many layers the last DrawOverBackground took from the kept texture (0: none).
    int backdropLayers() const { return backdropUsed_; }

private:
    SDL_Texture* TextureFor(TextureId id);
    void ConvertVertices(const DrawList& list, int width, int height);
    void DrawItems(const DrawList& list, std::size_t begin, std::size_t end);
    void ForgetGoneTextures();
    std::size_t StableLayers(const DrawList& list);
    std::size_t ChooseBackdrop(const DrawList& list, const Color& background, const SDL_Rect& viewport);
    bool Bake(const DrawList& list, std::size_t layers, std::uint32_t background, const SDL_Rect& viewport);
    void AddTriangles(const DrawList& list, const DrawItem& item);
    void AddClipped(const std::uint32_t* tri);
    bool AddCut(const DrawList& list, const DrawItem& item);
    void Submit(SDL_Texture* texture, BlendMode blend, const DrawItem& clip);
    float width_ = 0, height_ = 0;

    struct Backdrop {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::vector<std::uint64_t> layers;  // the keys of the layers it holds
        std::uint32_t background = 0;
        bool failed = false;  // render targets do not work here
    };
    Backdrop backdrop_;
    std::vector<std::uint64_t> lastKeys_;  // the leading layers of the last frame
    std::vector<std::uint64_t> keys_;
    std::size_t lastStable_ = 0;  // how many of them stood still
    int settled_ = 0;             // frames that number has held
    int backdropUsed_ = 0;

    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint32_t revision = 0;
        int width = 0, height = 0;
        bool failed = false;  // this revision could not be uploaded; reported once
    };
    SDL_Renderer* renderer_;
    bool cutClearBorders_;
    std::vector<Cached> textures_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<std::uint8_t> codes_;  // per vertex: which sides of the screen it is beyond
    std::vector<int> batch_;
};

// A software renderer on a surface of a fixed size (headless runs, screenshots).
class SoftwareTarget {
public:
    SoftwareTarget(int width, int height);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    void Draw(const DrawList& list, const Color& background);
    // The surface as 0xRRGGBBAA pixels, top row first.
    bool ReadPixels(std::vector<std::uint32_t>& out) const;
    bool SavePng(const std::string& path) const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
};

// A resizable, high-DPI aware window; the game's 9:16 area is letterboxed into it.
// Whether a GL_RENDERER string names a driver that rasterises on the CPU. A window then
// draws with SDL's software renderer instead: the picture a screenshot shows, for about the
// same CPU and a fraction of the memory (no compiler for shaders). Paced to the display by
// the window itself, since that renderer presents at once.
bool GlDrawsOnTheCpu(const std::string& glRenderer);

class WindowTarget {
public:
    WindowTarget(const std::string& title, int width, int height, bool vsync);
    ~WindowTarget();
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& rendererName() const { return rendererName_; }
    // The GL driver that was set aside for SDL's software renderer because it draws on the
    // CPU too, only slower and with far more memory; empty otherwise.
    const std::string& setAsideGlDriver() const { return glDriver_; }
    // Works out the letterbox from the window's current drawable size.
    void UpdateLayout();
    int screenWidth() const { return boxW_; }
    int screenHeight() const { return boxH_; }
    float dpi() const { return dpi_; }
    void Draw(const DrawList& list, const Color& background);
    // A window position (points, top-left origin) -> logical screen pixels from the bottom-left.
    Vector2 WindowToScreen(float x, float y) const;
    // The same for a position as a fraction of the window's current size (touch events).
    Vector2 NormalizedToScreen(float x, float y) const;
    std::uint32_t windowId() const;

private:
    void UseSoftwareWhereGlDrawsOnTheCpu(bool vsync);
    void WaitForNextSlot();
    bool DrawInBands(const DrawList& list, const Color& background);
    void MakeBands();

    // With SDL's software renderer the window is drawn in two bands at once, one on the main
    // thread and one on a helper, each by its own renderer into its rows of the window's
    // surface: the frame takes about half the time on two cores.
    struct Band {
        SDL_Surface* rows = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<SdlDrawer> drawer;
        int top = 0;  // its first row in the window
    };
    Band bands_[2];
    void* bandPixels_ = nullptr;  // the window surface the bands were made on
    int bandW_ = 0, bandH_ = 0;
    std::thread helper_;
    std::binary_semaphore startBand_{0}, bandDone_{0};
    std::atomic<bool> stopHelper_{false};
    const DrawList* bandList_ = nullptr;
    Color bandBackground_;
    void DrawBand(Band& band);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
    std::string error_;
    std::string rendererName_;
    std::string glDriver_;  // the GL driver a window passed over, for the log
    // Frames are paced here when presenting does not wait for the display.
    bool paced_ = false;
    double slotSeconds_ = 1.0 / 60.0;
    std::uint64_t nextSlot_ = 0;  // in SDL's performance counter
    bool videoStarted_ = false;
    int outW_ = 0, outH_ = 0, winW_ = 1, winH_ = 1;
    int boxX_ = 0, boxY_ = 0, boxW_ = 540, boxH_ = 960;
    float dpi_ = 96.0f;
};

// Takes every event SDL has waiting. A quit, a press of Escape, or a close of the window
// `windowId` (0: none), sets `closeRequested`; a resize of it calls `resized` at once, so the events after it map
// through the new layout. Then each event goes to `handler` (may be empty).
void PollSdlEvents(std::uint32_t windowId, bool& closeRequested, const std::function<void()>& resized,
                   const std::function<void(const SDL_Event&)>& handler);

}  // namespace engine

#pragma once
// Touches and the mouse, as the frame sees them. Positions are logical screen pixels from the
// bottom-left corner. The InputSystem turns queued platform (or injected) events into this
// state once per frame, in the Input phase, so every reader in a frame sees the same touches.
// The platform's events come in through its back end (SdlInput.h).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // logical pixels from the bottom-left
    Vector2 deltaPosition{0, 0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    Vector2 rawPosition{0, 0};  // where it began
    float deltaTime = 0;        // since its previous change, unscaled
    int tapCount = 1;
};

enum class MouseAction : std::uint8_t { Move, Down, Up };

class InputSystem;

// Something that adds events at the start of each Input phase (the platform's event pump, a
// replayed script). Feeds run in the order they were added, before the queue is applied.
class InputFeed {
public:
    virtual ~InputFeed() = default;
    // `frame` is the frame being started (Time::frameCount).
    virtual void Feed(InputSystem& input, std::uint64_t frame) = 0;
};

class InputSystem : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The newest input system attached to the current runtime (what Input reads), or null.
    static InputSystem* Current();

    // Registers for the Input phase of `rt`.
    void Attach(Runtime& rt);
    void Run(FramePhase phase, float dt) override;
    const char* subsystemName() const override { return "Input"; }

    // Window pixels -> logical pixels: logical = (window - offset) / scale, y flipped. Until
    // this is called the renderer's mapping is used (when there is a renderer).
    void SetViewport(float offsetX, float offsetY, float scale, int logicalW, int logicalH);
    // Touch events carry window-normalised positions; this is the window size they scale to.
    void SetWindowSize(int width, int height);
    Vector2 WindowToScreen(float windowX, float windowY) const;
    int logicalWidth() const { return logicalW_; }
    int logicalHeight() const { return logicalH_; }

    // A platform finger (any id the platform gives) at a position as a fraction of the window
    // (0..1, top-left origin); queued for the next Input phase. Began gives it one of our ids,
    // Ended or Canceled frees that id; a finger the system never saw begin is ignored.
    void PlatformFinger(std::int64_t platformId, TouchPhase phase, float normalizedX, float normalizedY);
    // The window lost focus: every touch is canceled and every held button released.
    void FocusLost();

    // Injection for tests and scripted runs, in logical pixels from the bottom-left; applied at
    // the next Input phase. Began on a finger that is down, or Moved/Ended on one that is not,
    // are ignored with a warning.
    void InjectTouch(int fingerId, TouchPhase phase, Vector2 screenPos);
    // The left button (0) also acts as touch 0 while no real touch is down.
    void InjectMouse(MouseAction action, Vector2 screenPos, int button = 0);

    void AddFeed(InputFeed* feed);
    void RemoveFeed(InputFeed* feed);

    // The frame's state.
    const std::vector<Touch>& touches() const { return touches_; }
    Vector2 mousePosition() const { return mouse_; }
    bool mouseButton(int b) const { return b >= 0 && b < 3 && held_[b]; }
    bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && down_[b]; }
    bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && up_[b]; }
    // Forgets every touch and button (focus lost).
    void Reset();

private:
    struct Pending {
        enum class Kind : std::uint8_t { Touch, Mouse } kind;
        int id;  // finger id or mouse button
        TouchPhase phase;
        MouseAction action;
        Vector2 pos;
        bool fromMouse;  // a touch made by the left button
    };
    void Apply();
    bool ApplyTouch(const Pending& e, std::vector<int>& changed);
    bool ApplyMouse(const Pending& e, bool (&changed)[3]);
    int MapFinger(std::int64_t platformFinger, bool create);

    std::vector<Pending> queue_;
    std::vector<Pending> carry_;  // deferred to the next frame (one edge per touch per frame)
    std::vector<Touch> touches_;
    std::vector<InputFeed*> feeds_;
    std::vector<std::pair<std::int64_t, int>> fingers_;  // platform finger id -> our id
    std::vector<int> changedScratch_;
    Vector2 mouse_{0, 0};
    bool held_[3] = {false, false, false};
    bool down_[3] = {false, false, false};
    bool up_[3] = {false, false, false};
    bool mouseIsTouch_ = false;  // touch 0 is being made by the left button
    bool mouseLeftQueued_ = false;
    bool viewportSet_ = false;
    float offsetX_ = 0, offsetY_ = 0, scale_ = 1;
    int logicalW_ = 540, logicalH_ = 960;
    int windowW_ = 540, windowH_ = 960;
    double lastTime_ = 0;
    Runtime* runtime_ = nullptr;
};

// The frame's input, read from the current InputSystem (nothing when there is none).
class Input {
public:
    static int touchCount();
    // A copy of touch `index` (0 .. touchCount-1); an index out of range logs an error and
    // returns an ended touch.
    static Touch GetTouch(int index);
    static Vector3 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static bool touchSupported() { return true; }
};

}  // namespace engine

#pragma once
// The game's logical screen: the 9:16 area the game is drawn into, in pixels. In a window it
// is the letterboxed area in drawable pixels; headless it is the target's size (540 x 960
// unless configured). Cameras, input and the interface all measure in these pixels. Each
// runtime has its own (kept as its single); with no runtime it reads as 540 x 960 at 96 dpi.
namespace engine {

class Runtime;

class Screen {
public:
    // The current runtime's.
    static int width();
    static int height();
    // Dots per inch of the display (96 when unknown, as headless).
    static float dpi();
    // Set by the renderer when the window or the headless target changes size; the forms
    // without a runtime set the current one's (none: MissingReferenceError).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSize(Runtime& runtime, int width, int height);
    static void SetDpi(Runtime& runtime, float dpi);
    static int width(const Runtime& runtime);
    static int height(const Runtime& runtime);
    // Puts a size back where `runtime` keeps one (a renderer leaving a runtime that lives on);
    // a runtime that never had one, or is being torn down, is left alone.
    static void PutBack(Runtime& runtime, int width, int height);
};

}  // namespace engine

#pragma once
// The game's logical screen: the 9:16 area the game is drawn into, in pixels. In a window it
// is the letterboxed area in drawable pixels; headless it is the target's size (540 x 960
// unless configured). Cameras, input and the interface all measure in these pixels.
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Set by the renderer when the window or the headless target changes size.
    static void SetSize(int width, int height);
    // Dots per inch of the display (96 when unknown, as headless).
    static float dpi();
    static void SetDpi(float dpi);
};

}  // namespace engine

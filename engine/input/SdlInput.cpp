/*
 * Turns one SDL event at a time into calls on an InputSystem. Finger events are passed on with a
 * touch phase, while mouse positions are first converted from window to screen coordinates. A lost
 * window focus is reported as well. The helpers translate SDL's codes, and nothing is remembered
 * between events.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine {

namespace {

// Whatever is neither down nor motion becomes Ended, so callers have to pass finger events only.
TouchPhase FingerPhase(std::uint32_t type) {
    return type == SDL_FINGERDOWN     ? TouchPhase::Began
           : type == SDL_FINGERMOTION ? TouchPhase::Moved
                                      : TouchPhase::Ended;
}

int MouseButton(std::uint8_t sdlButton) {
    return sdlButton == SDL_BUTTON_LEFT     ? 0
           : sdlButton == SDL_BUTTON_RIGHT  ? 1
           : sdlButton == SDL_BUTTON_MIDDLE ? 2
                                            : -1;
}

}  // namespace

void FeedSdlEvent(InputSystem& input, const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // SDL reports finger positions as fractions of the window, not pixels, so they bypass
            // the WindowToScreen step used for the mouse.
            input.PlatformFinger(e.tfinger.fingerId, FingerPhase(e.type), e.tfinger.x, e.tfinger.y);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input.InjectMouse(MouseAction::Move,
                              input.WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = MouseButton(e.button.button);
            // Extra buttons such as SDL_BUTTON_X1 map to -1 and are dropped, on press and release
            // alike.
            if (b < 0) return;
            input.InjectMouse(e.type == SDL_MOUSEBUTTONDOWN ? MouseAction::Down : MouseAction::Up,
                              input.WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), b);
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.FocusLost();
            return;
        default: return;
    }
}

}  // namespace engine

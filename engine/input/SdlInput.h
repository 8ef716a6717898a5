#pragma once
// SDL's events as touches and mouse presses for an InputSystem; the one input file that knows
// SDL (a new platform brings its own such file).
union SDL_Event;

namespace engine {

class InputSystem;

// Queues what `event` means for touches and the mouse; other events are ignored. Mouse events
// SDL makes up from touches, and touches it makes up from the mouse, are dropped, so one press
// counts once.
void FeedSdlEvent(InputSystem& input, const SDL_Event& event);

}  // namespace engine

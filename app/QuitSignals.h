#pragma once
// Ctrl-C and a plain kill (SIGINT, SIGTERM) end the run through the game, the way closing the
// window does: the handler only notes the signal, and the frame loop stops at its next turn.
// A second signal ends the program at once, for a quit that hangs.
namespace kd {

void CatchQuitSignals();
bool QuitSignalled();

}  // namespace kd

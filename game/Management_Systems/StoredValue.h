#pragma once
// A stored number read into the range the game can use. A value outside it (a hand-edited
// store, one written by another build) reads as the nearest end of the range, named in one warning
// per run however many screens read it; the store itself is left as it is. Each value that several screens show has one
// reader built on this, so no two screens can show it differently.
#include <string>

namespace Management_Systems {

// The int under `key` (`fallback` when absent), held inside [lo, hi]; `what` names it in the warning.
int ReadStoredInt(const char* key, int fallback, int lo, int hi, const std::string& what);
// The same for a value already read from `key`.
int HoldStoredInt(int stored, const char* key, int lo, int hi, const std::string& what);

}  // namespace Management_Systems

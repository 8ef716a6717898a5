#include "game/Management_Systems/StoredValue.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace Management_Systems {

int ReadStoredInt(const char* key, int fallback, int lo, int hi, const std::string& what) {
    return HoldStoredInt(engine::Prefs::GetInt(key, fallback), key, lo, hi, what);
}

int HoldStoredInt(int stored, const char* key, int lo, int hi, const std::string& what) {
    if (stored >= lo && stored <= hi) return stored;
    const int read = std::clamp(stored, lo, hi);
    engine::Log::Warning("The stored {0} \"{1}\" is {2}, outside {3} to {4}; it reads as {5}", what, key, stored, lo,
                         hi, read);
    return read;
}

}  // namespace Management_Systems

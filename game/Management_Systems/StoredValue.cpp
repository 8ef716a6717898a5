#include "game/Management_Systems/StoredValue.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"

namespace Management_Systems {

namespace {

// The stored values already named in this run: several screens read the same key, and a
// maintainer needs to hear of a bad value once, not once per reader.
class WarnedStoredValues : public engine::Subsystem {
public:
    void Run(engine::FramePhase, float) override {}
    const char* subsystemName() const override { return "Stored value warnings"; }
    // True the first time this key holds this value in the run.
    bool First(const char* key, int stored) { return seen_.emplace(key, stored).second; }

private:
    std::set<std::pair<std::string, int>> seen_;
};

bool FirstWarning(const char* key, int stored) {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime) return true;
    return runtime->KeptSingle<WarnedStoredValues>().First(key, stored);
}

}  // namespace

int ReadStoredInt(const char* key, int fallback, int lo, int hi, const std::string& what) {
    return HoldStoredInt(engine::Prefs::GetInt(key, fallback), key, lo, hi, what);
}

int HoldStoredInt(int stored, const char* key, int lo, int hi, const std::string& what) {
    if (stored >= lo && stored <= hi) return stored;
    const int read = std::clamp(stored, lo, hi);
    if (FirstWarning(key, stored)) {
        engine::Log::Warning("The stored {0} \"{1}\" is {2}, outside {3} to {4}; it reads as {5}", what, key, stored,
                             lo, hi, read);
    }
    return read;
}

}  // namespace Management_Systems

// The store as the game opens it at start-up: prefs.json is the input, the backup a sound
// store, then every value read back under each type.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "fuzz/FuzzSupport.h"

namespace {
const std::string& Dir() {
    static const std::string dir = fuzz::ScratchDir("prefs");
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::ClearSinks();
    // A sound backup, so the path that falls back on it runs too.
    engine::Prefs::UseFileStore(Dir());
    engine::Prefs::SetInt("coins", 120);
    engine::Prefs::SetString("name", "pilot");
    engine::Prefs::Save();
    engine::Prefs::Save();
    engine::Prefs::Shutdown();
    std::filesystem::rename(Dir() + "/prefs.json", Dir() + "/backup.json");
    engine::Prefs::UseMemoryStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Dir()))
        if (e.path().filename() != "backup.json") fs::remove_all(e.path(), ec);
    fs::copy_file(Dir() + "/backup.json", Dir() + "/prefs.json.bak", ec);
    fuzz::WriteFile(Dir() + "/prefs.json", data, size);
    engine::Prefs::UseFileStore(Dir());
    for (const char* key : {"coins", "name", "level", ""}) {
        (void)engine::Prefs::GetInt(key, 1);
        (void)engine::Prefs::GetFloat(key, 1.0f);
        (void)engine::Prefs::GetString(key, "x");
    }
    engine::Prefs::UseMemoryStore();
    return 0;
}

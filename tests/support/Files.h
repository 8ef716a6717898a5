#pragma once
// Small file helpers for tests: whole-file reads and writes, and a store laid down as an
// earlier run of the game would have left it.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <filesystem>

#include "engine/core/Prefs.h"

namespace kdtest {

// The whole file, or "" when it cannot be read.
inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Writes the keys `write` sets into the file store in `dir`, then goes back to the in-memory store.
inline void SeedStore(const std::filesystem::path& dir, const std::function<void()>& write) {
    engine::Prefs::UseFileStore(dir.string());
    write();
    engine::Prefs::Save();
    engine::Prefs::Shutdown();
    engine::Prefs::UseMemoryStore();
}

// Every ship upgrade at `level`, as a player who reached a later day has bought them.
inline void SetAllUpgrades(int level) {
    for (const char* upgrade : {"AimSpeed", "PdcCount", "DamageRate", "FireRate", "CriticalChance", "HealFactor"}) {
        engine::Prefs::SetInt(std::string("ShipUpgrade_") + upgrade, level);
    }
}

}  // namespace kdtest

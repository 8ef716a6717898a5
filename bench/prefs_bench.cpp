#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// 200 keys of the three kinds, named like the game's.
std::vector<std::string> FillStore() {
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) {
        keys.push_back("upgrade_level_" + std::to_string(i));
        switch (i % 3) {
            case 0: Prefs::SetInt(keys.back(), i); break;
            case 1: Prefs::SetFloat(keys.back(), static_cast<float>(i) * 0.5f); break;
            default: Prefs::SetString(keys.back(), "city-" + std::to_string(i)); break;
        }
    }
    return keys;
}

// What the calling thread pays per Save; the writer thread does the disk work meanwhile.
void BM_PrefsSave200Keys(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("kd-prefs-bench-" + std::to_string(::getpid()));
    Prefs::UseFileStore(dir.string());
    auto keys = FillStore();
    int n = 0;
    for (auto _ : state) {
        Prefs::SetInt(keys[0], ++n);
        Prefs::Save();
    }
    Prefs::UseMemoryStore();  // flushes and stops the writer (after the timed loop)
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSave200Keys);

void BM_PrefsGetInt(benchmark::State& state) {
    Prefs::UseMemoryStore();
    auto keys = FillStore();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prefs::GetInt(keys[i], -1));
        i = (i + 3) % 198;
    }
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetString(benchmark::State& state) {
    Prefs::UseMemoryStore();
    auto keys = FillStore();
    std::size_t i = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prefs::GetString(keys[i]));
        i = (i + 3) % 198;
    }
}
BENCHMARK(BM_PrefsGetString);

}  // namespace

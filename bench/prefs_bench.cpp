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

// What the calling thread pays for a frame that saves (a save that may not wait, every frame:
// the worst case); the writer thread does the disk work meanwhile.
void BM_PrefsSave200Keys(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("kd-prefs-bench-" + std::to_string(::getpid()));
    Prefs::UseFileStore(dir.string());
    auto keys = FillStore();
    int n = 0;
    double now = 0;
    for (auto _ : state) {
        Prefs::SetInt(keys[0], ++n);
        Prefs::Save();
        Prefs::EndFrame(now += 1.0 / 60.0);
    }
    Prefs::UseMemoryStore();  // flushes and stops the writer (after the timed loop)
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSave200Keys);

// A frame's save in a store of `range(0)` keys (50,000 is about 3.5 MB on disk, near the limit):
// the frame hands over only what changed, so the cost does not grow with the store.
void BM_PrefsSaveInAStoreOfKeys(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("kd-prefs-bench-large-" + std::to_string(::getpid()));
    Prefs::UseFileStore(dir.string());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        Prefs::SetString("MG_LEVEL_PLAYED_" + std::to_string(i) + "_WON", "city-name-" + std::to_string(i));
    Prefs::Save();
    Prefs::Flush();  // the writer starts from the whole store once
    int n = 0;
    double now = 0;
    for (auto _ : state) {
        Prefs::SetInt("Key-Coins-02-KESTREL DRIFT", ++n);
        Prefs::SetInt("Shield_Health_C0", n % 100);
        Prefs::Save();
        Prefs::EndFrame(now += 1.0 / 60.0);
    }
    Prefs::UseMemoryStore();
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSaveInAStoreOfKeys)->Arg(200)->Arg(50000);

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

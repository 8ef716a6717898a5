// The sound table: parsed, then the first few sounds synthesised as the game does at start-up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/data/DataLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::ClearSinks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto defs =
            engine::ClipSynth::Parse("sounds.json", std::string_view(reinterpret_cast<const char*>(data), size));
        for (std::size_t i = 0; i < std::min<std::size_t>(defs.size(), 4); ++i) (void)engine::ClipSynth::Build(defs[i]);
    } catch (const engine::DataError&) {}
    return 0;
}

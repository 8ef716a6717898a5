// A sprite definition file: parsed and every sprite drawn, as registering it would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/DataLoader.h"
#include "engine/render/Sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Keeps bad inputs from writing log messages on each run.
    engine::Log::ClearSinks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The try spans the whole loop, so the first DataError also ends the sprites after it. Any
    // other exception escapes and fails the run.
    try {
        engine::DataFile file =
            engine::DataFile::FromString("sprites.json", std::string_view(reinterpret_cast<const char*>(data), size));
        engine::DataNode sprites = file.Root()["sprites"];
        for (const std::string& name : sprites.Keys())
            (void)engine::RasterizeSprite(engine::Sprites::ParseDef(sprites[name]));
    } catch (const engine::DataError&) {}
    return 0;
}

// One data table as the game reads it at start-up: the input replaces the built-in file of
// that name, the other tables stay as shipped. A bad table must end in DataError, nothing else.
#include <cstddef>
#include <cstdint>

#include "content/Content.h"
#include "content/defense/Defense.h"
#include "content/tables/Tables.h"
#include "engine/core/Log.h"
#include "engine/data/DataLoader.h"
#include "fuzz/FuzzSupport.h"

namespace {
const std::string& Dir() {
    static const std::string dir = fuzz::ScratchDir("table");
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::ClearSinks();
    content::Register("");  // templates, sprites and the shipped tables
    engine::DataFile::SetSearchPath({Dir(), content::BuiltInDataDir()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = KD_FUZZ_TABLE;
    fuzz::WriteFile(Dir() + "/" + name, data, size);
    try {
        if (name == "upgrades.json") {
            (void)content::ReadUpgradeTable(engine::DataFile::Find(name).Root());
        } else {
            content::LoadTables();
        }
    } catch (const engine::DataError&) {}
    return 0;
}

// The boosters' stored record ("BOOSTER_PROGRESS") as the battle reads it. A text that reads
// must save and read back to the same records; anything else is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/Player_Booster_Systems/Booster_Managers/BoosterProgress.h"

using Player_Booster_Systems::Booster_Managers::BoosterProgressData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const std::optional<BoosterProgressData> read =
        BoosterProgressData::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), why);
    if (!read) {
        if (why.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const std::optional<BoosterProgressData> again = BoosterProgressData::FromJson(read->ToJson(), why);
    if (!again || again->progressList.size() != read->progressList.size()) __builtin_trap();
    for (std::size_t i = 0; i < read->progressList.size(); ++i) {
        const auto& a = read->progressList[i];
        const auto& b = again->progressList[i];
        if (a.type != b.type || a.level != b.level || a.stars != b.stars) __builtin_trap();
    }
    return 0;
}

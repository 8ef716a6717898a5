#pragma once
#include <cstdint>
#include <string>

namespace Audio_Systems {

enum class TrackType : std::int32_t {
    UI = 0,
    Battle = 1,
};

// "UI", "Battle", or the number for a value outside the enum.
inline std::string TrackTypeName(TrackType type) {
    switch (type) {
        case TrackType::UI: return "UI";
        case TrackType::Battle: return "Battle";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace Audio_Systems

#pragma once
// A booster's level and stars, and the stored form of all five under "BOOSTER_PROGRESS":
// compact JSON, {"progressList":[{"type":0,"level":0,"stars":0},...]}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Player_Booster_Systems/Booster_Managers/BoosterType.h"

namespace Player_Booster_Systems::Booster_Managers {

class BoosterProgress {
public:
    static constexpr int MaxStars = 5;
    static constexpr int MaxLevelForOffer = 5;

    explicit BoosterProgress(BoosterType type) : Type(type) {}

    BoosterType Type;
    int Level = 0;
    int Stars = 0;

    bool IsMaxLevel() const { return Level >= MaxLevelForOffer && Stars >= MaxStars; }
    // One more star; a sixth becomes the next level with one star.
    void AddStar();
};

class BoosterProgressData {
public:
    struct SerializableBoosterProgress {
        BoosterType type;
        int level = 0;
        int stars = 0;
        SerializableBoosterProgress(BoosterType t, int l, int s) : type(t), level(l), stars(s) {}
    };

    std::vector<SerializableBoosterProgress> progressList;

    std::string ToJson() const;
    // The records of a stored text, or nothing when the text is not of the stored form (not
    // JSON, a member of the wrong type, a level or star count out of range); `why` then says
    // what is wrong. Elements of an unknown type (any whole number but 0 to 4) are skipped, other
    // members are ignored whatever they hold, and a missing member reads as 0.
    static std::optional<BoosterProgressData> FromJson(std::string_view text, std::string& why);
};

}  // namespace Player_Booster_Systems::Booster_Managers

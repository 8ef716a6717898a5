#include "game/Player_Booster_Systems/Booster_Managers/BoosterProgress.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Player_Booster_Systems::Booster_Managers {

void BoosterProgress::AddStar() {
    ++Stars;
    if (Stars > MaxStars) {
        // A level at the top of the int range stays there rather than wrapping.
        if (Level < std::numeric_limits<int>::max()) ++Level;
        Stars = 1;
    }
}

std::string BoosterProgressData::ToJson() const {
    // ordered_json: the members' order is part of the stored form.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SerializableBoosterProgress& p : progressList) {
        nlohmann::ordered_json e;
        e["type"] = static_cast<int>(p.type);
        e["level"] = p.level;
        e["stars"] = p.stars;
        list.push_back(std::move(e));
    }
    nlohmann::ordered_json root;
    root["progressList"] = std::move(list);
    return root.dump();
}

namespace {

// A whole-number member, held inside the long long range; absent or null reads as 0.
bool ReadWhole(const nlohmann::json& element, const char* key, long long& out, std::string& why) {
    out = 0;
    auto it = element.find(key);
    if (it == element.end() || it->is_null()) return true;
    if (!it->is_number_integer()) {
        why = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    out = it->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                         it->get<unsigned long long>(), std::numeric_limits<long long>::max()))
                                   : it->get<long long>();
    return true;
}

// A member as an int in [lo, hi].
bool ReadInt(const nlohmann::json& element, const char* key, long long lo, long long hi, int& out, std::string& why) {
    long long v = 0;
    out = 0;
    if (!ReadWhole(element, key, v, why)) return false;
    if (v < lo || v > hi) {
        why = std::string("\"") + key + "\" is " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
              std::to_string(hi);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<BoosterProgressData> BoosterProgressData::FromJson(std::string_view text, std::string& why) {
    // Members other than the three may hold anything, so only the engine's own depth bound applies.
    nlohmann::json root;
    engine::JsonError error;
    if (!engine::ParseJsonText(text, root, error)) {
        why = "not JSON (" + error.Text() + ")";
        return std::nullopt;
    }
    if (!root.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    BoosterProgressData data;
    auto list = root.find("progressList");
    if (list == root.end() || list->is_null()) return data;
    if (!list->is_array()) {
        why = "\"progressList\" is not a list";
        return std::nullopt;
    }
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    for (const nlohmann::json& element : *list) {
        if (!element.is_object()) {
            why = "an entry of \"progressList\" is not an object";
            return std::nullopt;
        }
        // An element of an unknown type is skipped whole, whatever its number and other members.
        long long type = 0;
        if (!ReadWhole(element, "type", type, why)) return std::nullopt;
        if (type < 0 || type >= BoosterTypeCount) continue;
        int level = 0, stars = 0;
        if (!ReadInt(element, "level", 0, kIntMax, level, why)) return std::nullopt;
        if (!ReadInt(element, "stars", 0, BoosterProgress::MaxStars, stars, why)) return std::nullopt;
        data.progressList.emplace_back(static_cast<BoosterType>(type), level, stars);
    }
    return data;
}

}  // namespace Player_Booster_Systems::Booster_Managers

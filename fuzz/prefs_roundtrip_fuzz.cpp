// The store's save and reload: the input is a list of steps (set, delete, clear, a frame that
// saves or saves paced, a reload); after each reload the store must hold what it held before,
// and a set it refuses (text that is not UTF-8) must leave the old value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "fuzz/FuzzSupport.h"

namespace {

using engine::Prefs;
using Value = std::variant<int, float, std::string>;
using Model = std::map<std::string, Value>;

const std::string& Dir() {
    static const std::string dir = fuzz::ScratchDir("prefs-roundtrip");
    return dir;
}

const char* const kKeys[] = {"coins", "gems", "", "Key-Level-01-KESTREL DRIFT", "\xc3\xa9t\xc3\xa9", "a\"b\\c"};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Reads the input a byte at a time; past its end every read is 0.
struct Input {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    bool more() const { return at < size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::uint32_t Word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w = w << 8 | Byte();
        return w;
    }
    std::string Text() {
        std::string s(Byte() % 12, '\0');
        for (char& c : s) c = static_cast<char>(Byte());
        return s;
    }
    std::string Key() {
        const std::uint8_t pick = Byte();
        return pick < 200 ? kKeys[pick % kKeyCount] : Text();
    }
};

bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return std::memcmp(f, &g, sizeof g) == 0 || (std::isnan(*f) && std::isnan(g));
    }
    return a == b;
}

// What the store holds under `key` now, as its own type.
Value Held(const std::string& key, const Value& like) {
    switch (like.index()) {
        case 0: return Prefs::GetInt(key, 0);
        case 1: return Prefs::GetFloat(key, 0.0f);
        default: return Prefs::GetString(key, "");
    }
}

void Check(const Model& model) {
    for (const auto& [key, value] : model)
        if (!Prefs::HasKey(key) || !Same(Held(key, value), value)) std::abort();
    for (const char* key : kKeys)
        if (!model.count(key) && Prefs::HasKey(key)) std::abort();
}

// A set the store may refuse: the model follows only when the store took it.
void Set(Model& model, const std::string& key, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) Prefs::SetInt(key, v);
            else if constexpr (std::is_same_v<T, float>) Prefs::SetFloat(key, v);
            else Prefs::SetString(key, v);
        },
        value);
    if (Prefs::HasKey(key) && Same(Held(key, value), value)) model[key] = value;
    Check(model);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::ClearSinks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::remove_all(Dir());
    Prefs::UseFileStore(Dir());
    Model model;
    Input in{data, size};
    double now = 0;
    for (int steps = 0; in.more() && steps < 400; ++steps) {
        switch (in.Byte() % 8) {
            case 0: Set(model, in.Key(), static_cast<int>(in.Word())); break;
            case 1: {
                const std::uint32_t bits = in.Word();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                Set(model, in.Key(), f);
                break;
            }
            case 2: {
                const std::string key = in.Key();
                Set(model, key, in.Text());
                break;
            }
            case 3: {
                const std::string key = in.Key();
                Prefs::DeleteKey(key);
                model.erase(key);
                break;
            }
            case 4:
                if (in.Byte() == 0) {
                    Prefs::DeleteAll();
                    model.clear();
                }
                break;
            case 5:
                Prefs::Save();
                Prefs::EndFrame(now += 1.0 / 60.0);
                break;
            case 6: {
                Prefs::PacedSaves paced;
                Prefs::Save();
                Prefs::EndFrame(now += in.Byte() / 16.0);
                break;
            }
            default:
                Prefs::Save();
                if (Prefs::UseFileStore(Dir()) != engine::PrefsLoad::Loaded) std::abort();
                Check(model);
                break;
        }
    }
    Prefs::Save();
    if (Prefs::UseFileStore(Dir()) != engine::PrefsLoad::Loaded) std::abort();
    Check(model);
    Prefs::UseMemoryStore();
    return 0;
}

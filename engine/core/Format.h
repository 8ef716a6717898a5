#pragma once
// Composite formatting with "{0}"-style placeholders, the way the game's texts are written:
// "{0}", "{1:F1}", "{0:N0}", "{0:D2}", "{{" and "}}" for literal braces.
// Display rounding of F and N specifiers is half away from zero (1.25 -> "1.3", 2.5 -> "3").
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class FormatArg {
public:
    FormatArg(bool v) : value_(v) {}
    FormatArg(char v) : value_(std::string(1, v)) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(float v) : value_(static_cast<double>(v)), isFloat_(true) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}

    // Renders the argument with a format specifier ("" for the default form).
    std::string Render(std::string_view spec) const;

private:
    std::variant<bool, std::int64_t, double, std::string> value_;
    bool isFloat_ = false;  // floats print with float precision by default
};

std::string FormatArgs(std::string_view format, const FormatArg* args, std::size_t count);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatArgs(format, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(format, list, sizeof...(A));
    }
}

// Float to int, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float value);
// Float to int, rounding up (heals).
int CeilToInt(float value);
// Float to int, rounding down.
int FloorToInt(float value);

// Fixed-point text with `decimals` places, halves away from zero; `grouping` adds "," thousands separators.
std::string FormatFixed(double value, int decimals, bool grouping);

}  // namespace engine

/*
 * Builds display text from format strings and typed values, and converts floats to ints.
 * FormatArgs scans the string once and passes the specifier of each valid placeholder to that
 * argument's Render, which picks a form by the type it holds. F and N numbers go on through
 * FormatFixed to FixedDigits, which rounds on decimal digits, and then to Group if separators are
 * wanted. The float-to-int functions stand apart and share Saturated. No state is kept between
 * calls.
 */
#include "engine/core/Format.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>

namespace engine {

namespace {
// Casting a float beyond the int range is undefined: saturate instead (NaN gives 0).
int Saturated(double v) {
    // This test must come first: comparisons with NaN are false, so it would slip past both range
    // checks and reach the cast.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

// nearbyint follows the current floating-point rounding mode; halves go to even because that is
// the default mode.
int RoundToInt(float value) { return Saturated(std::nearbyint(static_cast<double>(value))); }
int CeilToInt(float value) { return Saturated(std::ceil(static_cast<double>(value))); }
int FloorToInt(float value) { return Saturated(std::floor(static_cast<double>(value))); }

namespace {

// Round half away from zero at `decimals` places, then print; the decimal expansion of a
// double is exact, so the tie test is done on the printed digits, not on the binary value.
std::string FixedDigits(double value, int decimals) {
    // The digit handling below needs a decimal point in the text, which NaN and the infinities
    // lack. `decimals` must not be negative, since it is used as an index into the fraction.
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Enough digits to see the true decimal expansion past the rounding place.
    std::string raw = fmt::format("{:.{}f}", std::fabs(value), decimals + 20);
    std::size_t dot = raw.find('.');
    std::string intPart = raw.substr(0, dot);
    std::string frac = raw.substr(dot + 1);
    // The kept digits are joined without the point so that a carry can run from the fraction into
    // the integer part. For 1.25 at one place keep is "12" and the next digit 5 rounds it to "13",
    // printed as 1.3. The double nearest 0.15 expands to 0.1499..., so its next digit is 4 and it
    // stays 0.1.
    std::string keep = intPart + frac.substr(0, decimals);
    bool roundUp = frac[decimals] >= '5';
    if (roundUp) {
        int i = static_cast<int>(keep.size()) - 1;
        while (i >= 0) {
            if (keep[i] == '9') {
                keep[i] = '0';
                --i;
            } else {
                ++keep[i];
                break;
            }
        }
        // The carry ran off the front because every kept digit was 9: 9.96 at one place goes from
        // "99" to "00", then "100", printed as 10.0.
        if (i < 0) keep.insert(keep.begin(), '1');
    }
    // Counted from the right, because a carry may have made the integer part one digit longer.
    std::size_t intLen = keep.size() - decimals;
    std::string out = keep.substr(0, intLen);
    if (decimals > 0) out += "." + keep.substr(intLen);
    // A negative value that rounds to zero loses its sign: -0.04 at one place gives "0.0".
    bool allZero = out.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !allZero) out.insert(out.begin(), '-');
    return out;
}

// Puts a comma wherever a multiple of three integer digits is still to come, leaving sign and
// fraction as they are: "-1234567.5" becomes "-1,234,567.5".
std::string Group(const std::string& digits) {
    // digits: optional '-', integer part, optional fraction
    std::size_t start = digits[0] == '-' ? 1 : 0;
    std::size_t dot = digits.find('.');
    std::size_t end = dot == std::string::npos ? digits.size() : dot;
    std::string intPart = digits.substr(start, end - start);
    std::string grouped;
    int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        grouped += intPart[i];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) grouped += ',';
    }
    return digits.substr(0, start) + grouped + digits.substr(end);
}

// Reads the number after the specifier's letter: "F1" gives 1, while a bare "F" or a malformed
// "F1x" gives the fallback.
int SpecDigits(std::string_view spec, int fallback) {
    if (spec.size() <= 1) return fallback;
    int n = 0;
    for (char c : spec.substr(1)) {
        if (c < '0' || c > '9') return fallback;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string ShortestFloat(double v, bool isFloat) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // A float is held widened to double; narrowing it back first makes 0.1f print as "0.1" and not
    // with the extra digits of its double value.
    std::string s = isFloat ? fmt::format("{}", static_cast<float>(v)) : fmt::format("{}", v);
    // fmt prints 5.0 as "5"; keep that. Exponents stay as fmt writes them.
    return s;
}

}  // namespace

std::string FormatFixed(double value, int decimals, bool grouping) {
    std::string s = FixedDigits(value, decimals);
    return grouping ? Group(s) : s;
}

std::string FormatArg::Render(std::string_view spec) const {
    // Clearing bit 0x20 turns an ASCII lower-case letter into its capital, so "f1" and "F1" mean
    // the same. Bools and strings ignore the specifier.
    char kind = spec.empty() ? '\0' : static_cast<char>(spec[0] & ~0x20);  // upper case
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? "True" : "False";
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value_)) {
        switch (kind) {
            case 'F': return FormatFixed(static_cast<double>(*i), SpecDigits(spec, 2), false);
            case 'N': return FormatFixed(static_cast<double>(*i), SpecDigits(spec, 2), true);
            case 'D': {
                std::string digits = std::to_string(*i < 0 ? -*i : *i);
                // The width counts digits and not the sign, which is put on after the padding: -5
                // with D2 gives "-05".
                int width = SpecDigits(spec, 0);
                while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
                return (*i < 0 ? "-" : "") + digits;
            }
            default: return std::to_string(*i);
        }
    }
    double d = std::get<double>(value_);
    switch (kind) {
        case 'F': return FormatFixed(d, SpecDigits(spec, 2), false);
        case 'N': return FormatFixed(d, SpecDigits(spec, 2), true);
        // D has no case here, so a floating-point value with it prints in the default form.
        default: return ShortestFloat(d, isFloat_);
    }
}

std::string FormatArgs(std::string_view format, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            // Rendered arguments go straight to the output and are not scanned again, so braces
            // inside an argument's text stay literal.
            std::size_t close = format.find('}', i);
            if (close == std::string_view::npos) {
                // Without a closing brace the rest of the text is copied as it stands.
                out.append(format.substr(i));
                break;
            }
            // For "{1:F1}" the body splits into index "1" and specifier "F1"; an empty index, as
            // in "{}", is not accepted.
            std::string_view body = format.substr(i + 1, close - i - 1);
            std::string_view spec;
            std::size_t colon = body.find(':');
            if (colon != std::string_view::npos) {
                spec = body.substr(colon + 1);
                body = body.substr(0, colon);
            }
            std::size_t index = 0;
            bool ok = !body.empty();
            for (char d : body) {
                if (d < '0' || d > '9') {
                    ok = false;
                    break;
                }
                index = index * 10 + static_cast<std::size_t>(d - '0');
            }
            if (ok && index < count) {
                out += args[index].Render(spec);
            } else {
                // An unknown placeholder stays visible rather than vanishing.
                out.append(format.substr(i, close - i + 1));
            }
            // The loop's own increment then steps past the closing brace.
            i = close;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine

/*
 * Builds the intermediate text of a typing tween. Each text is split into tokens, either a whole
 * colour tag or one UTF-8 character, and progress then decides how many characters come from the
 * new text and how many remain of the old. Tags are emitted but never counted.
 */
#include "engine/tween/TextTween.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

struct Token {
    // A view into the caller's text, which must outlive the token.
    std::string_view text;
    bool tag;
};

bool IsColourTag(std::string_view body) {
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    auto starts = [&](std::string_view word) {
        if (body.size() < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (lower(body[i]) != word[i]) return false;
        }
        return true;
    };
    // An opening tag needs something after the equals sign, and the closing tag must match in
    // full; "color=" and "/colors" are plain text.
    return (starts("color=") && body.size() > 6) || (starts("/color") && body.size() == 6);
}

std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte counts as one character of its own
}

std::vector<Token> Tokenise(std::string_view s, bool rich) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            std::size_t close = s.find('>', i + 1);
            // Any other tag, or a '<' that is never closed, falls through and is typed character
            // by character: "<b>" counts as three.
            if (close != std::string_view::npos && IsColourTag(s.substr(i + 1, close - i - 1))) {
                out.push_back({s.substr(i, close - i + 1), true});
                i = close + 1;
                continue;
            }
        }
        // A sequence cut short by the end of the text becomes a shorter last token.
        std::size_t n = std::min(CodePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back({s.substr(i, n), false});
        i += n;
    }
    return out;
}

int CountChars(const std::vector<Token>& tokens) {
    return static_cast<int>(std::count_if(tokens.begin(), tokens.end(), [](const Token& t) { return !t.tag; }));
}

// Every tag, and the characters whose index lies in [first, last).
void Emit(const std::vector<Token>& tokens, int first, int last, std::string& out) {
    int index = 0;
    for (const Token& t : tokens) {
        if (t.tag) {
            out += t.text;
            continue;
        }
        if (index >= first && index < last) out += t.text;
        ++index;
    }
}

}  // namespace

int VisibleCharacterCount(std::string_view text, bool richText) { return CountChars(Tokenise(text, richText)); }

std::string TypedText(std::string_view from, std::string_view to, float progress, bool richText) {
    const std::vector<Token> a = Tokenise(from, richText);
    const std::vector<Token> b = Tokenise(to, richText);
    const int n = std::max(CountChars(a), CountChars(b));
    // clamp would let NaN through, and converting that to int below is undefined.
    const float p = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    // Returns the target untouched, without the old text's tags that Emit would still add.
    if (p >= 1.0f) return std::string(to);
    // "abcd" to "XY" at 0.75: n = 4, k = 3, so both new characters and then "d" show as "XYd".
    const int k = std::min(n, static_cast<int>(std::floor(p * static_cast<float>(n))));
    std::string out;
    Emit(b, 0, k, out);
    Emit(a, k, n, out);
    return out;
}

}  // namespace engine

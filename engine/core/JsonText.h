#pragma once
// The one way the engine reads JSON text from a file or a flag. The JSON library's own
// exceptions (a syntax error, a number too large for a double, bad UTF-8) never escape, and
// nesting deeper than `maxDepth` objects and arrays is refused while parsing, so nothing
// later recurses into a hostile tree. A failure comes back as one sentence such as
//   "line 3, column 12: number overflow parsing '1e400'"
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kJsonMaxDepth = 64;

struct JsonError {
    std::string where;   // "line 3, column 12", or "" when no place applies
    std::string reason;  // "number overflow parsing '1e400'"
    std::string Text() const { return where.empty() ? reason : where + ": " + reason; }
};

// On failure returns false, leaves `out` null and fills `error`.
bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonError& error, int maxDepth = kJsonMaxDepth);
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, JsonError& error, int maxDepth = kJsonMaxDepth);

}  // namespace engine

/*
 * Parses JSON text into a tree of either library type and turns a failure into a place and a
 * reason. Both public overloads run the same template, which hands a builder to the library's SAX
 * parser. The builder forwards each event to the library's own tree builder and returns false to
 * stop the parse, either on a syntax error or when a container would open too deep. The parse
 * function then clears the half-built tree and copies out the error that the builder kept.
 */
#include "engine/core/JsonText.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {

// "line 3, column 12" of a byte offset.
std::string Position(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> "syntax error ..."
std::string Reason(const std::string& what) {
    std::string reason = what;
    if (std::size_t cut = reason.find("] "); cut != std::string::npos) reason = reason.substr(cut + 2);
    // Only a message that starts with "parse error" loses its text up to the first ": "; in other
    // messages a colon may belong to the reason itself.
    if (reason.rfind("parse error", 0) == 0) {
        if (std::size_t colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    }
    return reason;
}

// Builds the tree through the library's own builder, counting the depth on the way.
template <class J>
class DepthLimitedBuilder {
public:
    DepthLimitedBuilder(J& out, int maxDepth, std::string_view text)
        : dom_(out, false), maxDepth_(maxDepth), text_(text) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(typename J::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(typename J::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(typename J::number_float_t v, const typename J::string_t& s) { return dom_.number_float(v, s); }
    bool string(typename J::string_t& v) { return dom_.string(v); }
    bool binary(typename J::binary_t& v) { return dom_.binary(v); }
    bool key(typename J::string_t& v) { return dom_.key(v); }
    // The depth check comes first, so a refused container never reaches the tree builder.
    bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
    bool end_object() {
        // Closing gives the level back, so siblings don't add up: "[[],[]]" reaches depth 2, not
        // 3.
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // Syntax errors carry their own place; others (a number overflowing) only a byte count.
        const std::string what = e.what();
        const std::size_t at = what.find(" at line ");
        const std::size_t colon = at == std::string::npos ? at : what.find(": ", at);
        // `position` is just past the token: point at its first byte.
        error.where = colon != std::string::npos ? what.substr(at + 4, colon - at - 4)
                                                 : Position(text_, position - std::min(position, token.size()));
        error.reason = Reason(what);
        return false;
    }

    // Filled by the depth check or by parse_error; `where` stays empty when the depth limit stops
    // the parse.
    JsonError error;

private:
    bool Deeper() {
        // With maxDepth_ 2, the third "[" of "[[[" makes depth_ 3 and ends the parse.
        if (++depth_ <= maxDepth_) return true;
        error.reason = "nested deeper than " + std::to_string(maxDepth_) + " levels of objects and arrays";
        return false;
    }

    // Writes into the caller's `out` as events arrive, so a failed parse leaves a partial tree
    // there until Parse resets it.
    nlohmann::detail::json_sax_dom_parser<J> dom_;
    int depth_ = 0;
    const int maxDepth_;
    std::string_view text_;
};

template <class J>
bool Parse(std::string_view text, J& out, JsonError& error, int maxDepth) {
    out = J();
    DepthLimitedBuilder<J> builder(out, maxDepth, text);
    bool ok = false;
    try {
        ok = J::sax_parse(text, &builder);
    } catch (const std::exception& e) {
        builder.error = {"", Reason(e.what())};
    }
    if (ok) return true;
    // Drops whatever was built before the failure, so the caller gets null rather than half a
    // document.
    out = J();
    error = builder.error;
    if (error.reason.empty()) error.reason = "not valid JSON";
    return false;
}

}  // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonError& error, int maxDepth) {
    return Parse(text, out, error, maxDepth);
}

// Same rules as above, but this tree keeps object keys in the order of the text.
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, JsonError& error, int maxDepth) {
    return Parse(text, out, error, maxDepth);
}

}  // namespace engine

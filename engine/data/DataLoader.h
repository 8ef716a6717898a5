#pragma once
// The one checked reader for the JSON data tables. Every read names what it expects; any
// mismatch throws DataError with the file, the JSON path and what was expected, e.g.
//   waves.json: /waves/3/duration: expected a number > 0, got -2
// The app catches DataError at start-up, prints it and exits with code 2.
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The range a number must lie in.
struct Limits {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    bool maxExclusive = false;

    static constexpr Limits Any() { return {}; }
    static constexpr Limits AtLeast(double v) { return {v, Limits{}.max, false, false}; }
    static constexpr Limits Above(double v) { return {v, Limits{}.max, true, false}; }
    static constexpr Limits AtMost(double v) { return {Limits{}.min, v, false, false}; }
    static constexpr Limits Below(double v) { return {Limits{}.min, v, false, true}; }
    static constexpr Limits Between(double lo, double hi) { return {lo, hi, false, false}; }
    static constexpr Limits NonNegative() { return AtLeast(0); }
    static constexpr Limits Positive() { return Above(0); }

    bool Allows(double v) const;
    // "an integer >= 0", "a number from 0 to 1", ...
    std::string Describe(bool integer) const;
};

struct DataDocument;

// A cursor into a loaded file that remembers its JSON path. Cheap to copy; keeps the file alive.
class DataNode {
public:
    // A required member; missing, or this not an object, is an error.
    DataNode operator[](std::string_view field) const;
    // An array element; out of range, or this not an array, is an error.
    DataNode At(std::size_t index) const;
    // Number of elements of an array.
    std::size_t Size() const;
    std::vector<DataNode> Elements() const;
    // Member names of an object, in file order.
    std::vector<std::string> Keys() const;
    bool Has(std::string_view field) const;

    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // This node's own value.
    int AsInt(const Limits& limits = {}) const;
    float AsFloat(const Limits& limits = {}) const;
    std::string AsString() const;
    bool AsBool() const;
    // The index in `names` of this string.
    std::size_t AsChoice(std::initializer_list<std::string_view> names) const;

    // A required member's value.
    int GetInt(std::string_view field, const Limits& limits = {}) const;
    float GetFloat(std::string_view field, const Limits& limits = {}) const;
    std::string GetString(std::string_view field) const;
    bool GetBool(std::string_view field) const;
    std::size_t GetChoice(std::string_view field, std::initializer_list<std::string_view> names) const;

    // An optional member's value: `fallback` when absent, checked like the above when present.
    int GetIntOr(std::string_view field, int fallback, const Limits& limits = {}) const;
    float GetFloatOr(std::string_view field, float fallback, const Limits& limits = {}) const;
    std::string GetStringOr(std::string_view field, std::string_view fallback) const;
    bool GetBoolOr(std::string_view field, bool fallback) const;

    // Rejects members not named in `known`, so a misspelt optional field is not silently skipped.
    void CheckFields(std::initializer_list<std::string_view> known) const;

    const std::string& File() const;
    // The JSON pointer of this node ("" for the root).
    const std::string& Path() const { return path_; }
    // "waves.json: /waves/3"
    std::string Where() const;
    // Throws DataError "<file>: <path>: expected <expected>"; for checks the caller makes,
    // such as a template name that is not registered.
    [[noreturn]] void Fail(std::string_view expected) const;

private:
    friend class DataFile;
    DataNode(std::shared_ptr<const DataDocument> doc, const void* value, std::string path);
    DataNode Member(std::string_view field, std::string_view expected) const;
    [[noreturn]] void FailGot(std::string_view expected) const;

    std::shared_ptr<const DataDocument> doc_;
    const void* value_;  // the JSON value inside doc_, opaque so json.hpp stays out of this header
    std::string path_;
};

class DataFile {
public:
    // Reads a file; its path is the name shown in errors.
    static DataFile Open(const std::string& path);
    // Reads `name` from the first folder that has it (an override folder first, then the
    // built-in one).
    static DataFile Open(std::string_view name, const std::vector<std::string>& folders);
    // The same with the folders set by SetSearchPath (set once at start-up).
    static DataFile Find(std::string_view name);
    static void SetSearchPath(std::vector<std::string> folders);
    static const std::vector<std::string>& SearchPath();
    // Parses text as if it were a file called `name`.
    static DataFile FromString(std::string name, std::string_view text);

    DataNode Root() const;
    const std::string& Name() const;

private:
    explicit DataFile(std::shared_ptr<const DataDocument> doc) : doc_(std::move(doc)) {}
    std::shared_ptr<const DataDocument> doc_;
};

}  // namespace engine

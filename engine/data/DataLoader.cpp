/*
 * Parses JSON text into one shared document and hands out nodes that point into it, checking
 * presence, type and range as values are read. Opening a file ends in FromString, which parses;
 * Root gives the first node, and Member and At build child nodes that share the document and
 * extend the path. A mismatch ends in Fail, which throws DataError with the file name and that
 * path. Find reads a process-wide folder list that starts empty, so SetSearchPath has to run
 * first.
 */
#include "engine/data/DataLoader.h"

#include <fmt/format.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"

namespace engine {

// Member order is part of some tables (a list of cities by key), so the file order is kept.
struct DataDocument {
    std::string name;
    // Nodes hold raw pointers into this tree, so it must not change once nodes exist.
    nlohmann::ordered_json root;
};

namespace {

using Json = nlohmann::ordered_json;

// `value` must not be null. Nodes made for a missing or unknown field hold null and may only call
// Fail, which reads the name and path but not the value.
const Json& J(const void* value) { return *static_cast<const Json*>(value); }

std::string Number(double v) { return fmt::format("{}", v); }

// A short picture of a value for "got ..." in messages.
std::string Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: {
            // The replace handler swaps invalid UTF-8 for a substitute character; the default one
            // would throw a JSON exception in place of the DataError being built.
            std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
            // 44 bytes plus the four of `..."` keep a shortened string at 48, the longest that is
            // shown whole.
            return text.size() > 48 ? text.substr(0, 44) + "...\"" : text;
        }
        default: return v.dump();
    }
}

// JSON pointer escaping: "~" -> "~0", "/" -> "~1".
std::string PathStep(std::string_view key) {
    // Escaping in one pass keeps the "~" of a new "~1" from being escaped again: "a/b~c" becomes
    // "/a~1b~0c".
    std::string step = "/";
    for (char c : key) {
        if (c == '~') step += "~0";
        else if (c == '/') step += "~1";
        else step += c;
    }
    return step;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string NameList(std::initializer_list<std::string_view> names, bool quoted) {
    std::string list;
    for (std::string_view n : names) {
        if (!list.empty()) list += ", ";
        list += quoted ? Quoted(n) : std::string(n);
    }
    return list;
}

std::vector<std::string>& SearchFolders() {
    static std::vector<std::string> folders;
    return folders;
}

}  // namespace

bool Limits::Allows(double v) const {
    // NaN fails both comparisons, so it is refused even by the default infinite limits.
    bool aboveMin = minExclusive ? v > min : v >= min;
    bool belowMax = maxExclusive ? v < max : v <= max;
    return aboveMin && belowMax;
}

std::string Limits::Describe(bool integer) const {
    std::string text = integer ? "an integer" : "a number";
    bool hasMin = std::isfinite(min), hasMax = std::isfinite(max);
    // The "from ... to" wording implies both ends are allowed, so a range with an exclusive end is
    // spelt out below: above 0 and up to 1 gives "a number > 0 and <= 1".
    if (hasMin && hasMax && !minExclusive && !maxExclusive) return text + " from " + Number(min) + " to " + Number(max);
    if (hasMin) text += (minExclusive ? " > " : " >= ") + Number(min);
    if (hasMin && hasMax) text += " and";
    if (hasMax) text += (maxExclusive ? " < " : " <= ") + Number(max);
    return text;
}

// ---- DataNode

DataNode::DataNode(std::shared_ptr<const DataDocument> doc, const void* value, std::string path)
    : doc_(std::move(doc)), value_(value), path_(std::move(path)) {}

const std::string& DataNode::File() const { return doc_->name; }
std::string DataNode::Where() const { return doc_->name + ": " + (path_.empty() ? "/" : path_); }
void DataNode::Fail(std::string_view expected) const {
    throw DataError(Where() + ": expected " + std::string(expected));
}
void DataNode::FailGot(std::string_view expected) const {
    Fail(std::string(expected) + ", got " + Describe(J(value_)));
}

DataNode DataNode::Member(std::string_view field, std::string_view expected) const {
    const Json& v = J(value_);
    if (!v.is_object()) FailGot("an object");
    auto it = v.find(field);
    // The child is built before the missing check so that the error path names the absent field,
    // not its parent.
    DataNode child(doc_, it == v.end() ? nullptr : &*it, path_ + PathStep(field));
    if (it == v.end()) child.Fail(std::string(expected) + ", but the field is missing");
    return child;
}

DataNode DataNode::operator[](std::string_view field) const { return Member(field, "a value"); }

DataNode DataNode::At(std::size_t index) const {
    const Json& v = J(value_);
    if (!v.is_array()) FailGot("an array");
    // Reported on the array's own path, since no element exists to point at.
    if (index >= v.size()) Fail(fmt::format("an element at index {}, but the array has {} elements", index, v.size()));
    return DataNode(doc_, &v[index], path_ + "/" + std::to_string(index));
}

std::size_t DataNode::Size() const {
    if (!IsArray()) FailGot("an array");
    return J(value_).size();
}

std::vector<DataNode> DataNode::Elements() const {
    std::vector<DataNode> elements;
    std::size_t n = Size();
    elements.reserve(n);
    for (std::size_t i = 0; i < n; ++i) elements.push_back(At(i));
    return elements;
}

std::vector<std::string> DataNode::Keys() const {
    if (!IsObject()) FailGot("an object");
    std::vector<std::string> keys;
    for (const auto& item : J(value_).items()) keys.push_back(item.key());
    return keys;
}

bool DataNode::Has(std::string_view field) const {
    if (!IsObject()) FailGot("an object");
    return J(value_).contains(field);
}

bool DataNode::IsNull() const { return J(value_).is_null(); }
bool DataNode::IsBool() const { return J(value_).is_boolean(); }
bool DataNode::IsNumber() const { return J(value_).is_number(); }
bool DataNode::IsString() const { return J(value_).is_string(); }
bool DataNode::IsArray() const { return J(value_).is_array(); }
bool DataNode::IsObject() const { return J(value_).is_object(); }

int DataNode::AsInt(const Limits& limits) const {
    const Json& v = J(value_);
    std::string expected = limits.Describe(true);
    // A number stored as floating point is refused even when whole, so 3.0 is not accepted as 3.
    if (!v.is_number_integer()) FailGot(expected);
    // Unsigned values are compared as unsigned. Read as signed, 18446744073709551615 would turn
    // into -1 and pass the check.
    bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                       : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
    // This has to come before get<int>(), which narrows without any error.
    if (!fits) FailGot(expected + " (32-bit)");
    int result = v.get<int>();
    if (!limits.Allows(result)) FailGot(expected);
    return result;
}

float DataNode::AsFloat(const Limits& limits) const {
    const Json& v = J(value_);
    std::string expected = limits.Describe(false);
    if (!v.is_number()) FailGot(expected);
    double d = v.get<double>();
    // Written as a negated <= so that NaN fails too. It must precede the cast, because converting
    // a double beyond float range, such as 1e39, is undefined behaviour.
    if (!(std::fabs(d) <= FLT_MAX)) FailGot(expected + " within float range");
    // The game computes in float, so the limits apply to what it will see.
    float f = static_cast<float>(d);
    // A tiny positive value such as 1e-50 has become 0 by now, so it fails a limit of > 0.
    if (!limits.Allows(f)) FailGot(expected);
    return f;
}

std::string DataNode::AsString() const {
    if (!IsString()) FailGot("a string");
    return J(value_).get<std::string>();
}

bool DataNode::AsBool() const {
    if (!IsBool()) FailGot("true or false");
    return J(value_).get<bool>();
}

// The result follows the order of `names`, so a caller that maps it to an enum must keep both in
// the same order. Matching is exact, including case.
std::size_t DataNode::AsChoice(std::initializer_list<std::string_view> names) const {
    std::string expected = "one of " + NameList(names, true);
    if (!IsString()) FailGot(expected);
    const std::string& s = J(value_).get_ref<const std::string&>();
    std::size_t i = 0;
    for (std::string_view n : names) {
        if (s == n) return i;
        ++i;
    }
    FailGot(expected);
}

int DataNode::GetInt(std::string_view field, const Limits& limits) const {
    // The limits are described here as well so that a missing field's message states the same
    // range as a bad value's.
    return Member(field, limits.Describe(true)).AsInt(limits);
}
float DataNode::GetFloat(std::string_view field, const Limits& limits) const {
    return Member(field, limits.Describe(false)).AsFloat(limits);
}
std::string DataNode::GetString(std::string_view field) const { return Member(field, "a string").AsString(); }
bool DataNode::GetBool(std::string_view field) const { return Member(field, "true or false").AsBool(); }
std::size_t DataNode::GetChoice(std::string_view field, std::initializer_list<std::string_view> names) const {
    return Member(field, "one of " + NameList(names, true)).AsChoice(names);
}

int DataNode::GetIntOr(std::string_view field, int fallback, const Limits& limits) const {
    // Has is true for a member that is present but null, so an explicit null throws instead of
    // giving the fallback. The other Or readers behave the same way.
    return Has(field) ? GetInt(field, limits) : fallback;
}
float DataNode::GetFloatOr(std::string_view field, float fallback, const Limits& limits) const {
    return Has(field) ? GetFloat(field, limits) : fallback;
}
std::string DataNode::GetStringOr(std::string_view field, std::string_view fallback) const {
    return Has(field) ? GetString(field) : std::string(fallback);
}
bool DataNode::GetBoolOr(std::string_view field, bool fallback) const { return Has(field) ? GetBool(field) : fallback; }

void DataNode::CheckFields(std::initializer_list<std::string_view> known) const {
    // Keys throws if this is not an object. The first unknown key in file order ends the check, so
    // later ones go unreported.
    for (const std::string& key : Keys()) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || key == k;
        if (!ok)
            DataNode(doc_, nullptr, path_ + PathStep(key))
                .Fail("one of the fields " + NameList(known, false) + ", not an unknown field");
    }
}

// ---- DataFile

DataFile DataFile::FromString(std::string name, std::string_view text) {
    auto doc = std::make_shared<DataDocument>();
    doc->name = std::move(name);
    JsonError error;
    if (!ParseJsonText(text, doc->root, error)) {
        throw DataError(doc->name + ": " + (error.where.empty() ? "" : error.where + ": ") + "expected valid JSON (" +
                        error.reason + ")");
    }
    return DataFile(std::move(doc));
}

DataFile DataFile::Open(const std::string& path) {
    // With an error_code the filesystem queries return false on failure instead of throwing
    // filesystem_error, so callers still see a DataError.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw DataError(path + ": expected a data file, found none");
    if (std::filesystem::is_directory(path, ec)) throw DataError(path + ": expected a file, found a folder");
    // A pipe or a device would block or never end.
    if (!std::filesystem::is_regular_file(path, ec)) throw DataError(path + ": expected a file, found a special file");
    // Binary mode passes the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": expected a readable file (" + std::strerror(errno) + ")");
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, so it goes on to the parser as empty
    // text.
    text << in.rdbuf();
    if (in.bad()) throw DataError(path + ": expected a readable file (read failed)");
    return FromString(path, text.str());
}

DataFile DataFile::Open(std::string_view name, const std::vector<std::string>& folders) {
    std::string tried;
    for (const std::string& folder : folders) {
        std::string path = (std::filesystem::path(folder) / name).string();
        std::error_code ec;
        // The first folder holding the name decides. If that file cannot be read or parsed, the
        // error is thrown and later folders are not tried.
        if (std::filesystem::exists(path, ec)) return Open(path);
        tried += (tried.empty() ? "" : ", ") + folder;
    }
    throw DataError(std::string(name) + ": expected a data file in " + (tried.empty() ? "(no folders)" : tried) +
                    ", found none");
}

DataFile DataFile::Find(std::string_view name) { return Open(name, SearchFolders()); }
void DataFile::SetSearchPath(std::vector<std::string> folders) { SearchFolders() = std::move(folders); }
// Refers to the live list, so a later SetSearchPath changes what the caller sees.
const std::vector<std::string>& DataFile::SearchPath() { return SearchFolders(); }

// The node shares ownership of the document, so it stays usable after this DataFile is gone.
DataNode DataFile::Root() const { return DataNode(doc_, &doc_->root, ""); }
const std::string& DataFile::Name() const { return doc_->name; }

}  // namespace engine

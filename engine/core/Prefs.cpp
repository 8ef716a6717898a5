#include "engine/core/Prefs.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using Value = std::variant<int, float, std::string>;
struct Entry {
    std::string key;
    Value value;
    std::int32_t dirtyAt = -1;  // its place in the list of changes since the last Save, or -1
    bool typeWarned = false;    // a read as another type has been reported
};
using Snapshot = std::vector<Entry>;
// The writer's copy, sorted as the file is.
using Mirror = std::map<std::string, Value, std::less<>>;

// What changed, in order. The strings keep their buffers from one Save to the next.
struct Change {
    enum class Kind : std::uint8_t { Set, Delete, Clear } kind = Kind::Set;
    std::string key;
    Value value;
};
struct ChangeList {
    std::vector<Change> items;
    std::size_t used = 0;
    Change& Add(Change::Kind kind) {
        if (used == items.size()) items.emplace_back();
        Change& c = items[used++];
        c.kind = kind;
        return c;
    }
};

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

constexpr const char* kFileName = "prefs.json";
// A store is one object holding "values", an object of one-entry objects: nothing deeper.
constexpr int kStoreDepth = 3;

// ---- file format: {"checksum": "<FNV-1a 64 of the compact values>", "values": {"key": {"int": 3}, ...}}

std::string Checksum(const json& values) {
    std::string text = values.dump(-1, ' ', false, json::error_handler_t::replace);
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    static const char digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) hex[static_cast<std::size_t>(i)] = digits[h & 15];
    return hex;
}

json FloatJson(float f) {
    // JSON has no NaN or infinity; they are kept as words.
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return f;
}

std::string Serialise(const Mirror& mirror) {
    json values = json::object();
    for (const auto& [key, value] : mirror) {
        json& slot = values[key];
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) slot["int"] = v;
                else if constexpr (std::is_same_v<T, float>) slot["float"] = FloatJson(v);
                else slot["string"] = v;
            },
            value);
    }
    json doc = json::object();
    doc["checksum"] = Checksum(values);
    doc["values"] = std::move(values);
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<Value> ReadValue(const json& tagged) {
    if (!tagged.is_object() || tagged.size() != 1) return std::nullopt;
    const std::string& tag = tagged.begin().key();
    const json& v = tagged.begin().value();
    if (tag == "int" && v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) return Value(static_cast<int>(u));
    } else if (tag == "int" && v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return Value(static_cast<int>(i));
    } else if (tag == "float" && v.is_number()) {
        auto d = v.get<double>();
        if (std::fabs(d) <= FLT_MAX) return Value(static_cast<float>(d));
    } else if (tag == "float" && v.is_string()) {
        const auto& word = v.get_ref<const std::string&>();
        if (word == "nan") return Value(NAN);
        if (word == "inf") return Value(INFINITY);
        if (word == "-inf") return Value(-INFINITY);
    } else if (tag == "string" && v.is_string()) {
        return Value(v.get<std::string>());
    }
    return std::nullopt;
}

// ---- text that is not UTF-8

// The length of the well-formed UTF-8 sequence at `at`, or 0 (overlong forms, surrogates and
// code points past U+10FFFF are not well-formed).
std::size_t Utf8Length(std::string_view s, std::size_t at) {
    const auto b = [&](std::size_t i) { return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0u; };
    const unsigned c = b(0);
    const auto tail = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) { return b(i) >= lo && b(i) <= hi; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const bool second = c == 0xE0 ? tail(1, 0xA0) : c == 0xED ? tail(1, 0x80, 0x9F) : tail(1);
        return second && tail(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const bool second = c == 0xF0 ? tail(1, 0x90) : c == 0xF4 ? tail(1, 0x80, 0x8F) : tail(1);
        return second && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0, n; i < s.size(); i += n)
        if ((n = Utf8Length(s, i)) == 0) return false;
    return true;
}

// The text for a log line: bytes that are not UTF-8 as \xNN.
std::string Shown(std::string_view s) {
    std::string out;
    for (std::size_t i = 0, n; i < s.size(); i += n) {
        n = Utf8Length(s, i);
        if (n == 0) {
            static const char digits[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(s[i]);
            out += {'\\', 'x', digits[byte >> 4], digits[byte & 15]};
            n = 1;
        } else {
            out.append(s, i, n);
        }
    }
    return out;
}

void AppendUtf8(std::string& out, unsigned cp) {
    // Half a surrogate pair comes out as the three bytes it would take: not UTF-8, on purpose.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The bytes a JSON string token stands for (quotes included in `token`); false when an escape
// is malformed, which the parser reports later.
bool DecodeToken(std::string_view token, std::string& out) {
    out.clear();
    const auto hex4 = [&](std::size_t at, unsigned& v) {
        if (at + 4 > token.size() - 1) return false;
        v = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            const char c = token[i];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        return true;
    };
    for (std::size_t i = 1; i + 1 < token.size(); ++i) {
        if (token[i] != '\\') {
            out += token[i];
            continue;
        }
        const char e = token[++i];
        static const std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
        if (std::size_t k = from.find(e); k != std::string_view::npos) {
            out += to[k];
            continue;
        }
        unsigned cp = 0, low = 0;
        if (e != 'u' || !hex4(i + 1, cp)) return false;
        i += 4;
        if (cp >= 0xD800 && cp <= 0xDBFF && token.substr(i + 1, 2) == "\\u" && hex4(i + 3, low) && low >= 0xDC00 &&
            low <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
        }
        AppendUtf8(out, cp);
    }
    return true;
}

// A store's text with every string inside "values" that is not UTF-8 (its bytes, or a \u
// escape of half a surrogate pair) rewritten as the writer's checksum sees it, each bad
// sequence as U+FFFD; `damaged` gets the keys of the entries that held one, to drop them
// alone. A bad string outside the entries is left for the parser to refuse.
std::string MendStrings(const std::string& text, std::vector<std::string>& damaged) {
    std::string out;
    out.reserve(text.size());
    int depth = 0;
    std::string entryKey, bytes, mended;  // entryKey: the entry's key as its (mended) token
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        if (c != '"') {
            out += c;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        if (end >= text.size()) {
            out.append(text, i, std::string::npos);
            break;
        }
        const std::string_view token(text.data() + i, end - i + 1);
        std::size_t next = end + 1;
        while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
        const bool isEntryKey = depth == 2 && next < text.size() && text[next] == ':';
        const bool ascii = std::none_of(token.begin(), token.end(), [](char b) { return b & 0x80; }) &&
                           token.find("\\u") == std::string_view::npos;
        const bool sound = ascii || !DecodeToken(token, bytes) || IsUtf8(bytes);
        if (!sound) mended = json(bytes).dump(-1, ' ', false, json::error_handler_t::replace);
        if (isEntryKey) entryKey.assign(sound ? token : std::string_view(mended));
        if (!sound && depth >= 2) {
            const json key = json::parse(entryKey, nullptr, false);
            if (key.is_string()) damaged.push_back(key.get<std::string>());
            out += mended;
        } else {
            out += token;
        }
        i = end;
    }
    return out;
}

// ---- reading a store

// Fills `out` and returns "" when the text is a sound store; else says what is wrong. An entry
// that is not a tagged int, float or string is left out and named in `dropped`.
std::string ParseStore(const std::string& original, Snapshot& out, std::vector<std::string>& dropped) {
    if (original.empty()) return "the file is empty";
    std::vector<std::string> damaged;
    const std::string text = MendStrings(original, damaged);
    json doc;
    JsonError error;
    if (!ParseJsonText(text, doc, error, kStoreDepth)) return "not a store: " + error.Text();
    if (!doc.is_object()) return "not a JSON object";
    for (const auto& item : doc.items()) {
        if (item.key() != "checksum" && item.key() != "values") return "an unknown field \"" + item.key() + "\"";
    }
    auto checksum = doc.find("checksum");
    auto values = doc.find("values");
    if (checksum == doc.end() || !checksum->is_string()) return "no checksum";
    if (values == doc.end() || !values->is_object()) return "no \"values\" object";
    std::string actual = Checksum(*values);
    if (checksum->get_ref<const std::string&>() != actual)
        return "checksum mismatch: the file says " + checksum->get<std::string>() + ", its values give " + actual;
    out.clear();
    dropped.clear();
    for (const auto& [key, tagged] : values->items()) {
        auto value = ReadValue(tagged);
        if (std::find(damaged.begin(), damaged.end(), key) != damaged.end()) {
            dropped.push_back("\"" + Shown(key) + "\" holds text that is not UTF-8");
        } else if (!value) {
            std::string shown = tagged.dump(-1, ' ', false, json::error_handler_t::replace);
            if (shown.size() > 60) shown = shown.substr(0, 60) + "...";
            dropped.push_back("\"" + key + "\" is not a tagged int, float or string: " + shown);
        } else {
            out.push_back({key, std::move(*value)});
        }
    }
    return "";
}

// ---- disk (the system's calls are in the platform's back end, engine/core/Files.h)

// The temporary files' names start so; a fresh name each time, so no link planted under a
// known name is ever written through.
constexpr const char* kTempPrefix = "prefs.json.tmp-";

// Temporary file, fsync, previous file kept as .bak, rename into place, fsync the folder:
// at every instant prefs.json or prefs.json.bak is a complete file. A failure says which step.
files::Outcome WriteDurably(const std::string& dir, const std::string& text) {
    const std::string target = dir + "/" + kFileName;
    const std::string backup = target + ".bak";

    // Named by its pattern, so the same failure reads the same and is reported once.
    const std::string shown = dir + "/" + kTempPrefix + "XXXXXX";
    std::string temp;
    bool created = false;
    if (files::Outcome r = files::WriteNewFile(dir, kTempPrefix, text, temp, created); !r.ok())
        return files::Outcome::Failed((created ? "cannot write " : "cannot create ") + shown + ": " + *r.error);
    auto failed = [&](std::string why) {
        // The step that failed is the news; a temporary left behind goes at the next start.
        (void)files::RemoveFile(temp);
        return files::Outcome::Failed(std::move(why));
    };

    if (files::Exists(target)) {
        if (files::Outcome r = files::RemoveFile(backup); !r.ok())
            return failed("cannot replace " + backup + ": " + *r.error);
        // A hard link keeps prefs.json in place; without links, the move leaves the backup alone sound.
        if (files::Outcome r = files::LinkOrMove(target, backup); !r.ok())
            return failed("cannot keep " + target + " as " + backup + ": " + *r.error);
    }
    if (files::Outcome r = files::Rename(temp, target); !r.ok())
        return failed("cannot rename " + shown + ": " + *r.error);

    bool opened = false;
    if (files::Outcome r = files::SyncFolder(dir, opened); !r.ok())
        return files::Outcome::Failed((opened ? "cannot sync " : "cannot open ") + dir + ": " + *r.error);
    return files::Outcome::Done();
}

enum class FileState { Missing, Sound, Bad, Unreadable };

// Bad: the file is not a store (moved aside). Unreadable: it may be one, but cannot be read
// or is too large (left alone).
FileState ReadStoreFile(const std::string& path, Snapshot& out, std::string& problem) {
    using Kind = files::ReadResult::Kind;
    std::string text;
    const files::ReadResult read = files::ReadSmallFile(path, kPrefsMaxBytes, text);
    switch (read.kind) {
        case Kind::Missing: return FileState::Missing;
        case Kind::Failed: problem = "cannot be read: " + read.error; return FileState::Unreadable;
        case Kind::TooLarge:
            problem = "is " + std::to_string(read.size) + " bytes, more than the " + std::to_string(kPrefsMaxBytes) +
                      " a store may hold";
            return FileState::Unreadable;
        case Kind::Grew:
            problem = "is more than the " + std::to_string(kPrefsMaxBytes) + " bytes a store may hold";
            return FileState::Unreadable;
        case Kind::Read: break;
    }
    std::vector<std::string> dropped;
    problem = ParseStore(text, out, dropped);
    if (!problem.empty()) return FileState::Bad;
    for (const std::string& why : dropped)
        Log::Warning("Prefs: {0} in {1}; that value is dropped and the others are kept", why, path);
    return FileState::Sound;
}

// Keeps the newest kPrefsCorruptKept files moved aside from `path` and removes the others.
void PruneMovedAside(const std::string& path) {
    const fs::path p(path);
    const std::string prefix = p.filename().string() + ".corrupt-";
    // "<stamp>" or "<stamp>-<n>": ordered by stamp, then n.
    std::vector<std::pair<std::pair<std::string, long>, fs::path>> found;
    for (const std::string& name : files::FolderNames(p.parent_path().string())) {
        if (name.rfind(prefix, 0) != 0) continue;
        std::string rest = name.substr(prefix.size());
        std::size_t dash = rest.find('-');
        long n = 1;
        if (dash != std::string::npos) n = std::strtol(rest.c_str() + dash + 1, nullptr, 10);
        found.push_back({{rest.substr(0, dash), n}, p.parent_path() / name});
    }
    if (found.size() <= static_cast<std::size_t>(kPrefsCorruptKept)) return;
    std::sort(found.begin(), found.end());
    const std::size_t extra = found.size() - static_cast<std::size_t>(kPrefsCorruptKept);
    int removed = 0;
    for (std::size_t i = 0; i < extra; ++i) removed += files::RemoveEntry(found[i].second.string()) ? 1 : 0;
    if (removed > 0)
        Log::Warning("Prefs: removed {0} older files moved aside from {1}; the newest {2} are kept", removed, path,
                     kPrefsCorruptKept);
}

// Temporary files a run that was stopped mid-write left behind.
void RemoveLeftTemporaries(const std::string& dir) {
    for (const std::string& name : files::FolderNames(dir))
        if (name.rfind(kTempPrefix, 0) == 0) (void)files::RemoveFile(dir + "/" + name);  // else: the next start
}

// Renames a bad file out of the way (never deletes it) and says so once.
void MoveAside(const std::string& path, const std::string& problem) {
    // "2026-12-26T09:40:47..." -> "20261226T094047"
    std::string stamp;
    for (char c : Clock::ToRoundTrip(Clock::Now()).substr(0, 19))
        if (c != '-' && c != ':') stamp += c;
    std::string aside = path + ".corrupt-" + stamp;
    for (int n = 2; files::Exists(aside); ++n) aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (files::Outcome r = files::Rename(path, aside); !r.ok()) {
        Log::Error("Prefs: {0} is unusable ({1}) and could not be moved aside: {2}", path, problem, *r.error);
        return;
    }
    Log::Error("Prefs: {0} is unusable ({1}); moved it to {2}", path, problem, aside);
    PruneMovedAside(path);
}

// ---- background writer

// Keeps its own copy of the store, brought up to date by the groups of changes handed over,
// and writes it after each group; groups that arrive while it writes go into one file.
class Writer {
public:
    Writer(std::string dir, const Snapshot& start) : dir_(std::move(dir)) {
        for (const Entry& e : start) mirror_.insert_or_assign(e.key, e.value);
        thread_ = std::thread([this] { Run(); });
    }
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();  // Run drains the last changes first
    }

    // `fill(list)` appends the changes under the lock; returns a failure not yet reported, or "".
    template <class Fill>
    std::string Submit(Fill&& fill) {
        std::string error;
        {
            std::lock_guard lock(mutex_);
            fill(pending_);
            hasPending_ = true;
            ++requested_;
            error.swap(unreported_);
        }
        wake_.notify_one();
        return error;
    }

    std::string Flush() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return written_ >= requested_; });
        return std::exchange(unreported_, {});
    }

private:
    void Apply(const ChangeList& list) {
        for (std::size_t i = 0; i < list.used; ++i) {
            const Change& c = list.items[i];
            switch (c.kind) {
                case Change::Kind::Clear: mirror_.clear(); break;
                case Change::Kind::Delete: {
                    auto it = mirror_.find(c.key);
                    if (it != mirror_.end()) mirror_.erase(it);
                    break;
                }
                case Change::Kind::Set: {
                    auto it = mirror_.find(c.key);
                    if (it != mirror_.end()) it->second = c.value;
                    else mirror_.emplace(c.key, c.value);
                    break;
                }
            }
        }
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return hasPending_ || stop_; });
            if (!hasPending_) return;
            std::swap(pending_, working_);
            pending_.used = 0;
            hasPending_ = false;
            const std::uint64_t upTo = requested_;
            lock.unlock();
            std::string error;
            try {
                Apply(working_);
                std::string text = Serialise(mirror_);
                if (text.size() > kPrefsMaxBytes) {
                    error = "the store would be " + std::to_string(text.size()) + " bytes, more than the " +
                            std::to_string(kPrefsMaxBytes) + " a store may hold; the file on disk is kept";
                } else {
                    if (files::Outcome written = WriteDurably(dir_, text); !written.ok()) error = *written.error;
                }
            } catch (const std::exception& e) {
                error = std::string("cannot save: ") + e.what();
            }
            lock.lock();
            written_ = upTo;
            ++filesWritten_;
            // The same failure again is not news; a success resets, so the next failure is.
            if (!error.empty() && error != lastError_) unreported_ = error;
            lastError_ = std::move(error);
            done_.notify_all();
        }
    }

public:
    static std::uint64_t FilesWritten() { return filesWritten_.load(); }

private:
    const std::string dir_;
    Mirror mirror_;  // the writer thread's own
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    ChangeList pending_, working_;
    bool hasPending_ = false, stop_ = false;
    std::uint64_t requested_ = 0, written_ = 0;
    std::string lastError_, unreported_;
    static inline std::atomic<std::uint64_t> filesWritten_{0};
    std::thread thread_;
};

// ---- the store

struct PrefsState {
    Snapshot entries;
    std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> index;
    std::string dir;      // "" for the in-memory store
    bool saving = false;  // a file store whose file may be written
    std::unique_ptr<Writer> writer;
    // Changes since the last Save; only kept while a writer exists to take them.
    std::vector<std::uint32_t> dirty;
    ChangeList removed;  // deletes and clears, in order, before the sets in `dirty`
    // What the frame asked for: a file (saveAsked), and whether it may wait for the pace.
    bool saveAsked = false, atOnceAsked = false;
    int pacedScopes = 0;
    double lastFileAt = -kPrefsPacedSeconds;  // on the frame clock

    const Value* Find(std::string_view key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].value;
    }
    Entry* FindEntry(std::string_view key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second];
    }
    void MarkDirty(std::uint32_t slot) {
        if (!writer || entries[slot].dirtyAt >= 0) return;
        entries[slot].dirtyAt = static_cast<std::int32_t>(dirty.size());
        dirty.push_back(slot);
    }
    Value& Slot(std::string_view key) {
        auto it = index.find(key);
        std::uint32_t slot;
        if (it != index.end()) {
            slot = it->second;
        } else {
            slot = static_cast<std::uint32_t>(entries.size());
            index.emplace(std::string(key), slot);
            entries.push_back({std::string(key), Value{}});
        }
        MarkDirty(slot);
        return entries[slot].value;
    }
    void Erase(std::uint32_t slot) {
        if (writer) {
            if (std::int32_t at = entries[slot].dirtyAt; at >= 0) {
                // Drop it from the changes: swap the last change into its place.
                const std::uint32_t last = dirty.back();
                dirty[static_cast<std::size_t>(at)] = last;
                entries[last].dirtyAt = at;
                dirty.pop_back();
                entries[slot].dirtyAt = -1;
            }
            removed.Add(Change::Kind::Delete).key.assign(entries[slot].key);
        }
        const std::uint32_t back = static_cast<std::uint32_t>(entries.size() - 1);
        if (slot != back) {
            entries[slot] = std::move(entries[back]);
            index.find(entries[slot].key)->second = slot;
            if (entries[slot].dirtyAt >= 0) dirty[static_cast<std::size_t>(entries[slot].dirtyAt)] = slot;
        }
        entries.pop_back();
    }
    void Reset(Snapshot loaded) {
        entries = std::move(loaded);
        index.clear();
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            entries[i].dirtyAt = -1;
            index.emplace(entries[i].key, i);
        }
        dirty.clear();
        removed.used = 0;
        if (writer) removed.Add(Change::Kind::Clear);
        for (std::uint32_t i = 0; i < entries.size(); ++i) MarkDirty(i);
    }
    void Ask(bool atOnce) {
        if (!saving) return;
        saveAsked = true;
        atOnceAsked = atOnceAsked || atOnce;
    }
    // Hands the changes since the last file to the writer as one group; the first starts it
    // with the whole store.
    void Submit() {
        saveAsked = atOnceAsked = false;
        if (!writer) {
            writer = std::make_unique<Writer>(dir, entries);
        } else if (dirty.empty() && removed.used == 0) {
            return;
        }
        std::string error = writer->Submit([&](ChangeList& list) {
            for (std::size_t i = 0; i < removed.used; ++i) {
                const Change& r = removed.items[i];
                list.Add(r.kind).key.assign(r.key);
            }
            for (std::uint32_t slot : dirty) {
                Entry& e = entries[slot];
                Change& c = list.Add(Change::Kind::Set);
                c.key.assign(e.key);
                if (auto* s = std::get_if<std::string>(&e.value); s && std::holds_alternative<std::string>(c.value))
                    std::get<std::string>(c.value).assign(*s);  // reuses the buffer
                else c.value = e.value;
                e.dirtyAt = -1;
            }
        });
        dirty.clear();
        removed.used = 0;
        if (!error.empty()) Log::Error("Prefs: could not save {0}: {1}", Prefs::FilePath(), error);
    }
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

void ReportWriteError(const std::string& error) {
    if (!error.empty()) Log::Error("Prefs: could not save {0}: {1}", Prefs::FilePath(), error);
}

template <class T>
constexpr const char* TypeName() {
    if constexpr (std::is_same_v<T, int>) return "an int";
    else if constexpr (std::is_same_v<T, float>) return "a float";
    else return "a string";
}

std::string Describe(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) {
                std::string shown = x.size() > 40 ? x.substr(0, 40) + "..." : x;
                return std::string(TypeName<T>()) + " (\"" + shown + "\")";
            } else {
                return std::string(TypeName<T>()) + " (" + Format("{0}", x) + ")";
            }
        },
        v);
}

template <class T, class D>
void WarnWrongType(Entry& e, const D& defaultValue) {
    if (e.typeWarned) return;
    e.typeWarned = true;
    Log::Warning("Prefs: \"{0}\" holds {1}, not {2}; using the default {3}", e.key, Describe(e.value), TypeName<T>(),
                 defaultValue);
}

template <class T>
T GetTyped(std::string_view key, T defaultValue) {
    Entry* e = State().FindEntry(key);
    if (!e) return defaultValue;
    if (const T* typed = std::get_if<T>(&e->value)) return *typed;
    WarnWrongType<T>(*e, defaultValue);
    return defaultValue;
}

}  // namespace

void Prefs::UseMemoryStore() {
    Shutdown();
    State().Reset({});
    State().dir.clear();
    State().saving = false;
}

PrefsLoad Prefs::UseFileStore(const std::string& dataDir) {
    Shutdown();
    PrefsState& s = State();
    s.Reset({});
    s.dir = dataDir.empty() ? "." : dataDir;
    s.saving = true;
    if (files::Outcome r = files::CreateFolders(s.dir); !r.ok())
        Log::Error("Prefs: cannot create the data folder {0}: {1}", s.dir, *r.error);
    RemoveLeftTemporaries(s.dir);

    const std::string main = FilePath();
    const std::string backup = main + ".bak";
    Snapshot loaded;
    std::string problem;
    FileState mainState = ReadStoreFile(main, loaded, problem);
    if (mainState == FileState::Sound) {
        s.Reset(std::move(loaded));
        return PrefsLoad::Loaded;
    }
    // A store that may be sound but cannot be read now is the player's progress: never write over it.
    auto holdOff = [&](const std::string& path, const std::string& why) {
        s.saving = false;
        Log::Error("Prefs: {0} {1}; it is left as it is and nothing is saved this run", path, why);
    };
    if (mainState == FileState::Unreadable) holdOff(main, problem);
    if (mainState == FileState::Bad) MoveAside(main, problem);

    FileState backupState = ReadStoreFile(backup, loaded, problem);
    if (backupState == FileState::Unreadable) holdOff(backup, problem);
    if (backupState == FileState::Bad) MoveAside(backup, problem);
    if (backupState == FileState::Sound) {
        Log::Warning("Prefs: using the backup {0}", backup);
        s.Reset(std::move(loaded));
    }
    if (!s.saving) return PrefsLoad::Unreadable;
    if (backupState == FileState::Sound) return PrefsLoad::RestoredBackup;
    if (mainState == FileState::Missing && backupState == FileState::Missing) return PrefsLoad::NoFile;
    Log::Warning("Prefs: no sound preferences in {0}; starting with defaults", s.dir);
    return PrefsLoad::Defaults;
}

std::string Prefs::FilePath() {
    const std::string& dir = State().dir;
    return dir.empty() ? std::string() : dir + "/" + kFileName;
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return GetTyped(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return GetTyped(key, defaultValue); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    Entry* e = State().FindEntry(key);
    if (!e) return std::string(defaultValue);
    if (const std::string* typed = std::get_if<std::string>(&e->value)) return *typed;
    WarnWrongType<std::string>(*e, "\"" + std::string(defaultValue) + "\"");
    return std::string(defaultValue);
}

namespace {

// Text that is not UTF-8 would be written as U+FFFD and read back as another key or string
// (two such keys even as one): it is refused where it comes in.
bool Utf8OrRefused(std::string_view key, std::string_view value = {}) {
    if (IsUtf8(key) && IsUtf8(value)) return true;
    if (!IsUtf8(key)) Log::Error("Prefs: the key \"{0}\" is not UTF-8; nothing is stored under it", Shown(key));
    else Log::Error("Prefs: the text for \"{0}\" is not UTF-8; the key keeps its value", key);
    return false;
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    if (Utf8OrRefused(key)) State().Slot(key) = value;
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (Utf8OrRefused(key)) State().Slot(key) = value;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (!Utf8OrRefused(key, value)) return;
    Value& slot = State().Slot(key);
    if (auto* s = std::get_if<std::string>(&slot)) s->assign(value);  // reuses the buffer
    else slot = std::string(value);
}

bool Prefs::HasKey(std::string_view key) { return State().Find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& s = State();
    auto it = s.index.find(key);
    if (it == s.index.end()) return;
    std::uint32_t slot = it->second;
    s.index.erase(it);
    s.Erase(slot);
}

void Prefs::DeleteAll() {
    PrefsState& s = State();
    s.entries.clear();
    s.index.clear();
    s.dirty.clear();
    s.removed.used = 0;
    if (s.writer) s.removed.Add(Change::Kind::Clear);
}

void Prefs::Save() { State().Ask(State().pacedScopes == 0); }

void Prefs::SaveNow() { State().Ask(true); }

Prefs::PacedSaves::PacedSaves() { ++State().pacedScopes; }
Prefs::PacedSaves::~PacedSaves() { --State().pacedScopes; }

void Prefs::EndFrame(double now) {
    PrefsState& s = State();
    if (!s.saveAsked) return;
    // A clock that went back is a new run's: its first paced save is due.
    if (!s.atOnceAsked && now >= s.lastFileAt && now - s.lastFileAt < kPrefsPacedSeconds) return;
    s.lastFileAt = now;
    s.Submit();
}

bool Prefs::SavingEnabled() { return State().saving; }

bool Prefs::SaveWaiting() { return State().saveAsked; }

std::uint64_t Prefs::FilesWritten() { return Writer::FilesWritten(); }

void Prefs::Flush() {
    PrefsState& s = State();
    if (s.saveAsked) s.Submit();
    if (s.writer) ReportWriteError(s.writer->Flush());
}

void Prefs::Shutdown() {
    Flush();
    PrefsState& s = State();
    s.writer.reset();
    s.saveAsked = s.atOnceAsked = false;
    s.lastFileAt = -kPrefsPacedSeconds;
    // Without a writer nothing is tracked; the next one starts from the whole store.
    for (std::uint32_t slot : s.dirty) s.entries[slot].dirtyAt = -1;
    s.dirty.clear();
    s.removed.used = 0;
}

}  // namespace engine

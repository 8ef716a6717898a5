#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using Value = std::variant<int, float, std::string>;
struct Entry {
    std::string key;
    Value value;
};
// A flat vector so a snapshot is one copy-assignment that reuses the previous buffers.
using Snapshot = std::vector<Entry>;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

constexpr const char* kFileName = "prefs.json";

std::string ErrnoText(int error) { return std::error_code(error, std::system_category()).message(); }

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

std::string Serialise(const Snapshot& snapshot) {
    json values = json::object();
    for (const Entry& e : snapshot) {
        json& slot = values[e.key];
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) slot["int"] = v;
                else if constexpr (std::is_same_v<T, float>) slot["float"] = FloatJson(v);
                else slot["string"] = v;
            },
            e.value);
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

// Fills `out` and returns "" when the text is a sound store; else says what is wrong.
std::string ParseStore(const std::string& text, Snapshot& out) {
    if (text.empty()) return "the file is empty";
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, ..." -> "parse error at line 3, ..."
        std::string what = e.what();
        std::size_t cut = what.find("] ");
        return "not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2));
    }
    if (!doc.is_object()) return "not a JSON object";
    auto checksum = doc.find("checksum");
    auto values = doc.find("values");
    if (checksum == doc.end() || !checksum->is_string()) return "no checksum";
    if (values == doc.end() || !values->is_object()) return "no \"values\" object";
    std::string actual = Checksum(*values);
    if (checksum->get_ref<const std::string&>() != actual)
        return "checksum mismatch: the file says " + checksum->get<std::string>() + ", its values give " + actual;
    out.clear();
    for (const auto& [key, tagged] : values->items()) {
        auto value = ReadValue(tagged);
        if (!value) return "the value of \"" + key + "\" is not a tagged int, float or string";
        out.push_back({key, std::move(*value)});
    }
    return "";
}

// ---- disk

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Temporary file, fsync, previous file kept as .bak, rename into place, fsync the folder:
// at every instant prefs.json or prefs.json.bak is a complete file. Returns "" or the failure.
std::string WriteDurably(const std::string& dir, const std::string& text) {
    const std::string target = dir + "/" + kFileName;
    const std::string temp = target + ".tmp";
    const std::string backup = target + ".bak";

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temp + ": " + ErrnoText(errno);
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) return "cannot write " + temp + ": " + ErrnoText(error);

    if (::access(target.c_str(), F_OK) == 0) {
        if (::unlink(backup.c_str()) != 0 && errno != ENOENT)
            return "cannot replace " + backup + ": " + ErrnoText(errno);
        // A hard link keeps prefs.json in place; without links, the rename leaves the backup alone sound.
        if (::link(target.c_str(), backup.c_str()) != 0 && ::rename(target.c_str(), backup.c_str()) != 0)
            return "cannot keep " + target + " as " + backup + ": " + ErrnoText(errno);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) return "cannot rename " + temp + ": " + ErrnoText(errno);

    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return "cannot open " + dir + ": " + ErrnoText(errno);
    bool synced = ::fsync(dirFd) == 0;
    error = errno;
    ::close(dirFd);
    if (!synced) return "cannot sync " + dir + ": " + ErrnoText(error);
    return "";
}

enum class FileState { Missing, Sound, Bad };

FileState ReadStoreFile(const std::string& path, Snapshot& out, std::string& problem) {
    std::error_code ec;
    if (!fs::exists(path, ec) && !ec) return FileState::Missing;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot be read: " + ErrnoText(errno);
        return FileState::Bad;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = "cannot be read: " + ErrnoText(errno);
            ::close(fd);
            return FileState::Bad;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    problem = ParseStore(text, out);
    return problem.empty() ? FileState::Sound : FileState::Bad;
}

// Renames a bad file out of the way (never deletes it) and says so once.
void MoveAside(const std::string& path, const std::string& problem) {
    // "2026-12-26T09:40:47..." -> "20261226T094047"
    std::string stamp;
    for (char c : Clock::ToRoundTrip(Clock::Now()).substr(0, 19))
        if (c != '-' && c != ':') stamp += c;
    std::string aside = path + ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) == 0)
        Log::Error("Prefs: {0} is unusable ({1}); moved it to {2}", path, problem, aside);
    else
        Log::Error("Prefs: {0} is unusable ({1}) and could not be moved aside: {2}", path, problem, ErrnoText(errno));
}

// ---- background writer

class Writer {
public:
    explicit Writer(std::string dir) : dir_(std::move(dir)), thread_([this] { Run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();  // Run drains the last snapshot first
    }

    // Replaces any snapshot not yet taken; returns a failure not yet reported, or "".
    std::string Submit(const Snapshot& snapshot) {
        std::string error;
        {
            std::lock_guard lock(mutex_);
            pending_ = snapshot;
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
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return hasPending_ || stop_; });
            if (!hasPending_) return;
            std::swap(pending_, working_);
            hasPending_ = false;
            const std::uint64_t upTo = requested_;
            lock.unlock();
            std::string error;
            try {
                error = WriteDurably(dir_, Serialise(working_));
            } catch (const std::exception& e) {
                error = std::string("cannot save: ") + e.what();
            }
            lock.lock();
            written_ = upTo;
            // The same failure again is not news; a success resets, so the next failure is.
            if (!error.empty() && error != lastError_) unreported_ = error;
            lastError_ = std::move(error);
            done_.notify_all();
        }
    }

    const std::string dir_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    Snapshot pending_, working_;
    bool hasPending_ = false, stop_ = false;
    std::uint64_t requested_ = 0, written_ = 0;
    std::string lastError_, unreported_;
    std::thread thread_;  // last, so it starts after everything above exists
};

// ---- the store

struct PrefsState {
    Snapshot entries;
    std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> index;
    std::string dir;  // "" for the in-memory store
    std::unique_ptr<Writer> writer;

    const Value* Find(std::string_view key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].value;
    }
    Value& Slot(std::string_view key) {
        auto it = index.find(key);
        if (it != index.end()) return entries[it->second].value;
        index.emplace(std::string(key), static_cast<std::uint32_t>(entries.size()));
        entries.push_back({std::string(key), Value{}});
        return entries.back().value;
    }
    void Reset(Snapshot loaded) {
        entries = std::move(loaded);
        index.clear();
        for (std::uint32_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].key, i);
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
T GetTyped(std::string_view key, T defaultValue) {
    const Value* v = State().Find(key);
    const T* typed = v ? std::get_if<T>(v) : nullptr;
    return typed ? *typed : defaultValue;
}

}  // namespace

void Prefs::UseMemoryStore() {
    Shutdown();
    State().Reset({});
    State().dir.clear();
}

PrefsLoad Prefs::UseFileStore(const std::string& dataDir) {
    Shutdown();
    PrefsState& s = State();
    s.Reset({});
    s.dir = dataDir.empty() ? "." : dataDir;
    std::error_code ec;
    fs::create_directories(s.dir, ec);
    if (ec) Log::Error("Prefs: cannot create the data folder {0}: {1}", s.dir, ec.message());

    const std::string main = FilePath();
    const std::string backup = main + ".bak";
    Snapshot loaded;
    std::string problem;
    FileState mainState = ReadStoreFile(main, loaded, problem);
    if (mainState == FileState::Sound) {
        s.Reset(std::move(loaded));
        return PrefsLoad::Loaded;
    }
    if (mainState == FileState::Bad) MoveAside(main, problem);

    FileState backupState = ReadStoreFile(backup, loaded, problem);
    if (backupState == FileState::Sound) {
        Log::Warning("Prefs: using the backup {0}", backup);
        s.Reset(std::move(loaded));
        return PrefsLoad::RestoredBackup;
    }
    if (backupState == FileState::Bad) MoveAside(backup, problem);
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
    const Value* v = State().Find(key);
    const std::string* typed = v ? std::get_if<std::string>(v) : nullptr;
    return typed ? *typed : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { State().Slot(key) = value; }
void Prefs::SetFloat(std::string_view key, float value) { State().Slot(key) = value; }

void Prefs::SetString(std::string_view key, std::string_view value) {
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
    if (slot + 1 != s.entries.size()) {
        s.entries[slot] = std::move(s.entries.back());
        s.index.find(s.entries[slot].key)->second = slot;
    }
    s.entries.pop_back();
}

void Prefs::DeleteAll() { State().Reset({}); }

void Prefs::Save() {
    PrefsState& s = State();
    if (s.dir.empty()) return;
    if (!s.writer) s.writer = std::make_unique<Writer>(s.dir);
    ReportWriteError(s.writer->Submit(s.entries));
}

void Prefs::Flush() {
    if (State().writer) ReportWriteError(State().writer->Flush());
}

void Prefs::Shutdown() {
    Flush();
    State().writer.reset();
}

}  // namespace engine

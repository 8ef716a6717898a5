#pragma once
// The file store in a fresh folder of its own for one test, and what its file on disk holds.
// A check steps one more frame first (saves made in a frame may be written at its end) and
// then waits for the writer, so it reads what a crash right after the change would leave.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/Harness.h"

namespace kdtest {

class FileStore {
public:
    // Switches the store to a file in a new temporary folder named after the running test.
    FileStore();
    // Back to the in-memory store; the folder is removed.
    ~FileStore();
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path file() const { return dir_ / "prefs.json"; }

    // The one-entry value object stored under `key` in the file ({"int": 3}, {"string": "x"},
    // {"float": 0.5}), after one more frame of `h` and a flush; nullopt when the file lacks it.
    std::optional<nlohmann::json> OnDisk(Harness& h, const std::string& key) const;
    // The int or string under `key` on disk, or `fallback` when absent or of another type.
    int IntOnDisk(Harness& h, const std::string& key, int fallback = -1000) const;
    std::string StringOnDisk(Harness& h, const std::string& key, const std::string& fallback = "<absent>") const;

private:
    std::filesystem::path dir_;
};

}  // namespace kdtest

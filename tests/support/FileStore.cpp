/*
 * Points the preferences at a real file while one object lives, and reads that file back as JSON.
 * The constructor switches the store to a folder of its own and the destructor switches back and
 * deletes it. Both typed readers go through OnDisk, which brings pending saves to the file before
 * parsing it.
 */
#include "support/FileStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Prefs.h"
#include "support/Files.h"

namespace kdtest {

namespace fs = std::filesystem;

FileStore::FileStore() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    // Names of parameterised tests contain slashes, which would otherwise become nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    dir_ = fs::temp_directory_path() / ("kd-store-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    engine::Prefs::UseFileStore(dir_.string());
}

FileStore::~FileStore() {
    // The file store is closed before its folder is removed.
    engine::Prefs::Shutdown();
    engine::Prefs::UseMemoryStore();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

std::optional<nlohmann::json> FileStore::OnDisk(Harness& h, const std::string& key) const {
    h.Frames(1);
    engine::Prefs::Flush();
    // Parsing without exceptions turns an empty or broken file into a discarded value, reported
    // like a missing key.
    const auto doc = nlohmann::json::parse(ReadText(file()), nullptr, false);
    if (doc.is_discarded() || !doc.contains("values") || !doc["values"].contains(key)) return std::nullopt;
    return doc["values"][key];
}

int FileStore::IntOnDisk(Harness& h, const std::string& key, int fallback) const {
    const auto v = OnDisk(h, key);
    return v && v->contains("int") ? (*v)["int"].get<int>() : fallback;
}

std::string FileStore::StringOnDisk(Harness& h, const std::string& key, const std::string& fallback) const {
    const auto v = OnDisk(h, key);
    return v && v->contains("string") ? (*v)["string"].get<std::string>() : fallback;
}

}  // namespace kdtest

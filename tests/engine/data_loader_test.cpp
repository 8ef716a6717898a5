/*
 * Checks that JSON data files are read with strict types and limits, and that a bad value gives an
 * error a person can act on. Most tests parse text held in memory, walk down to a node and read
 * from it. Failures are compared by their message, which names the file, the path inside it, what
 * was expected and usually what was found. The last tests work with real files in a temporary
 * folder, to cover the search order and missing files.
 */
#include "engine/data/DataLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The waves differ on purpose of the reads below: "speed" exists just in the second, and its
// duration is a whole number. The top-level keys are not in alphabetical order, and one holds both
// characters that a path has to escape.
const char* kWaves = R"({
  "waves": [
    {"name": "opening", "duration": 12.5, "count": 8, "boss": false, "kind": "grunt"},
    {"name": "wall", "duration": 30, "count": 3, "boss": true, "kind": "tank", "speed": 0.75}
  ],
  "zeta": 1, "alpha": 2, "a/b~c": {"x": 1}
})";

// The message a read throws, or "" when it does not throw.
std::string ErrorOf(const std::function<void()>& read) {
    // Catches DataError alone, so an exception of another type still escapes and fails the test. A
    // read that wrongly succeeds gives "", which matches no expected message.
    try {
        read();
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

TEST(DataLoaderTest, ReadsCheckedValues) {
    DataNode root = DataFile::FromString("waves.json", kWaves).Root();
    DataNode waves = root["waves"];
    ASSERT_TRUE(waves.IsArray());
    ASSERT_EQ(waves.Size(), 2u);

    DataNode first = waves.At(0);
    EXPECT_EQ(first.GetString("name"), "opening");
    EXPECT_EQ(first.GetFloat("duration", Limits::Positive()), 12.5f);
    EXPECT_EQ(first.GetInt("count", Limits::AtLeast(1)), 8);
    EXPECT_FALSE(first.GetBool("boss"));
    // The result is the position in the list given by the caller, so "grunt" is 0 and "tank" is 1.
    // Reordering such a list changes the meaning of the number.
    EXPECT_EQ(first.GetChoice("kind", {"grunt", "tank"}), 0u);
    // The first wave has no "speed", so the fallback is returned. The second wave has one, and
    // there the same call gives 0.75.
    EXPECT_EQ(first.GetFloatOr("speed", 1.0f), 1.0f);
    EXPECT_EQ(first.GetStringOr("music", "calm"), "calm");
    EXPECT_TRUE(first.GetBoolOr("shuffle", true));
    EXPECT_EQ(first.GetIntOr("bonus", -1), -1);
    // "speed" is allowed here though the wave lacks it: the check refuses unknown fields and does
    // not demand the listed ones.
    EXPECT_NO_THROW(first.CheckFields({"name", "duration", "count", "boss", "kind", "speed"}));

    DataNode second = waves.Elements().at(1);
    EXPECT_EQ(second.GetFloat("duration"), 30.0f);  // an integer is a fine float
    EXPECT_EQ(second.GetFloatOr("speed", 1.0f), 0.75f);
    EXPECT_EQ(second.GetChoice("kind", {"grunt", "tank"}), 1u);
    EXPECT_EQ(second.Path(), "/waves/1");
    EXPECT_EQ(second.Where(), "waves.json: /waves/1");

    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"waves", "zeta", "alpha", "a/b~c"}));  // file order
    EXPECT_TRUE(root.Has("zeta"));
    EXPECT_FALSE(root.Has("omega"));
    // Paths are written as JSON Pointers, where "~" becomes "~0" and "/" becomes "~1", so the key
    // a/b~c cannot be mistaken for two levels.
    EXPECT_EQ(root["a/b~c"].Path(), "/a~1b~0c");
}

TEST(DataLoaderTest, NodesOutliveTheirFile) {
    // The DataFile is a temporary that is gone at the end of this statement, so the node itself
    // has to keep the parsed data alive.
    DataNode wave = DataFile::FromString("waves.json", kWaves).Root()["waves"].At(1);
    EXPECT_EQ(wave.GetString("name"), "wall");
}

TEST(DataLoaderTest, ErrorsNameFilePathAndExpectation) {
    struct Case {
        const char* what;
        const char* json;
        std::function<void(const DataNode&)> read;
        // Compared in full, so rewording an error in the loader means changing the matching row
        // here.
        const char* message;
    };
    // This step can fail by itself: with no "waves" in the document the error names /waves, not a
    // field below it.
    auto wave = [](const DataNode& root) { return root["waves"].At(0); };
    // Limits apply to the value after it becomes a float. For example, 1e-50 is above zero as
    // written but turns into 0 as a float, so "> 0" refuses it, while the message still shows
    // 1e-50. Text quoted in a message is shortened too: of the 52 letters in the last row, 43 are
    // kept, followed by three dots.
    const Case cases[] = {
        {"negative duration", R"({"waves": [{"duration": -2}]})",
         [&](const DataNode& r) { wave(r).GetFloat("duration", Limits::Positive()); },
         "waves.json: /waves/0/duration: expected a number > 0, got -2"},
        {"zero where positive", R"({"waves": [{"count": 0}]})",
         [&](const DataNode& r) { wave(r).GetInt("count", Limits::AtLeast(1)); },
         "waves.json: /waves/0/count: expected an integer >= 1, got 0"},
        {"out of a closed range", R"({"waves": [{"chance": 1.5}]})",
         [&](const DataNode& r) { wave(r).GetFloat("chance", Limits::Between(0, 1)); },
         "waves.json: /waves/0/chance: expected a number from 0 to 1, got 1.5"},
        {"half-open range", R"({"waves": [{"chance": 1}]})",
         [&](const DataNode& r) {
             // The two flags leave out the lower and the upper end, so exactly 1 is refused here,
             // while Limits::Between accepts both of its ends.
             wave(r).GetFloat("chance", {0, 1, true, true});
         },
         "waves.json: /waves/0/chance: expected a number > 0 and < 1, got 1"},
        {"missing field", R"({"waves": [{}]})", [&](const DataNode& r) { wave(r).GetInt("count", Limits::AtLeast(1)); },
         "waves.json: /waves/0/count: expected an integer >= 1, but the field is missing"},
        {"missing object", R"({})", [&](const DataNode& r) { wave(r); },
         "waves.json: /waves: expected a value, but the field is missing"},
        {"string for int", R"({"waves": [{"count": "three"}]})", [&](const DataNode& r) { wave(r).GetInt("count"); },
         "waves.json: /waves/0/count: expected an integer, got \"three\""},
        {"fraction for int", R"({"waves": [{"count": 2.5}]})", [&](const DataNode& r) { wave(r).GetInt("count"); },
         "waves.json: /waves/0/count: expected an integer, got 2.5"},
        {"int too large", R"({"waves": [{"count": 10000000000}]})", [&](const DataNode& r) { wave(r).GetInt("count"); },
         "waves.json: /waves/0/count: expected an integer (32-bit), got 10000000000"},
        {"float too large", R"({"waves": [{"duration": 1e300}]})",
         [&](const DataNode& r) { wave(r).GetFloat("duration"); },
         "waves.json: /waves/0/duration: expected a number within float range, got 1e+300"},
        {"positive underflows to zero", R"({"waves": [{"duration": 1e-50}]})",
         [&](const DataNode& r) { wave(r).GetFloat("duration", Limits::Positive()); },
         "waves.json: /waves/0/duration: expected a number > 0, got 1e-50"},
        {"bool as number", R"({"waves": [{"boss": 1}]})", [&](const DataNode& r) { wave(r).GetBool("boss"); },
         "waves.json: /waves/0/boss: expected true or false, got 1"},
        {"null string", R"({"waves": [{"name": null}]})", [&](const DataNode& r) { wave(r).GetString("name"); },
         "waves.json: /waves/0/name: expected a string, got null"},
        {"present optional still checked", R"({"waves": [{"speed": "fast"}]})",
         [&](const DataNode& r) { wave(r).GetFloatOr("speed", 1.0f, Limits::Positive()); },
         "waves.json: /waves/0/speed: expected a number > 0, got \"fast\""},
        {"unknown name", R"({"waves": [{"kind": "tnak"}]})",
         [&](const DataNode& r) {
             wave(r).GetChoice("kind", {"grunt", "tank"});
         },
         "waves.json: /waves/0/kind: expected one of \"grunt\", \"tank\", got \"tnak\""},
        {"caller's own check", R"({"waves": [{"template": "Ghost"}]})",
         [&](const DataNode& r) {
             DataNode t = wave(r)["template"];
             // Fail throws with the node's file and path in front, so a caller supplies just the
             // words that follow "expected".
             t.Fail("a registered template name, got \"" + t.AsString() + "\"");
         },
         "waves.json: /waves/0/template: expected a registered template name, got \"Ghost\""},
        {"misspelt field", R"({"waves": [{"duration": 1, "durration": 2}]})",
         [&](const DataNode& r) {
             // The error's path points at the unknown field itself, and the allowed names are
             // listed in the order given here.
             wave(r).CheckFields({"duration", "count"});
         },
         "waves.json: /waves/0/durration: expected one of the fields duration, count, not an unknown field"},
        {"index past the end", R"({"waves": [{}, {}]})", [&](const DataNode& r) { r["waves"].At(5); },
         "waves.json: /waves: expected an element at index 5, but the array has 2 elements"},
        {"object for array", R"({"waves": {"a": 1}})", [&](const DataNode& r) { r["waves"].Size(); },
         "waves.json: /waves: expected an array, got an object"},
        {"array for object", R"([1, 2])", [&](const DataNode& r) { r.Has("waves"); },
         "waves.json: /: expected an object, got an array"},
        {"long string cut short", R"({"waves": [{"count": "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"}]})",
         [&](const DataNode& r) { wave(r).GetInt("count"); },
         "waves.json: /waves/0/count: expected an integer, got \"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopq...\""},
    };
    for (const Case& c : cases) {
        // Parsed outside ErrorOf, so a mistake in a row's JSON fails the test as an exception and
        // is not compared with the expected message.
        DataFile file = DataFile::FromString("waves.json", c.json);
        EXPECT_EQ(ErrorOf([&] { c.read(file.Root()); }), c.message) << c.what;
    }
}

TEST(DataLoaderTest, ParseErrorsGiveTheLine) {
    // The stray comma sits on the second line of the text. The comparison stops after "column ",
    // which leaves the exact column open, and rfind with position 0 tests for a prefix.
    std::string message = ErrorOf([] { DataFile::FromString("waves.json", "{\n  \"waves\": [1, 2,,]\n}"); });
    EXPECT_EQ(message.rfind("waves.json: line 2, column ", 0), 0u) << message;
    EXPECT_NE(message.find("expected valid JSON ("), std::string::npos) << message;

    // Empty text is a parse error at the very start, not an empty document.
    message = ErrorOf([] { DataFile::FromString("waves.json", ""); });
    EXPECT_EQ(message.rfind("waves.json: line 1, column 1: expected valid JSON", 0), 0u) << message;

    // DataError is a runtime_error, so a plain catch at start-up prints it too.
    EXPECT_THROW(DataFile::FromString("x.json", "{"), std::runtime_error);
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders.
        root_ = fs::temp_directory_path() / ("kd-data-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "override");
        fs::create_directories(root_ / "builtin");
        // waves.json exists in both folders with different contents, so the value read shows which
        // one was used. cities.json exists just in the second, to test falling through.
        Write("override/waves.json", R"({"from": "override"})");
        Write("builtin/waves.json", R"({"from": "builtin"})");
        Write("builtin/cities.json", R"({"from": "builtin"})");
    }
    void TearDown() override {
        // The search path is static and would otherwise still name these folders after they are
        // removed.
        DataFile::SetSearchPath({});
        fs::remove_all(root_);
    }
    // The stream is a temporary, so the file is written out and closed by the end of the
    // statement. Its folder must already exist, which is why SetUp creates both first.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }
    std::string Folder(const char* name) const { return (root_ / name).string(); }
    fs::path root_;
};

TEST_F(DataFolderTest, OverrideFolderComesFirst) {
    // The order of the list is the order of the search, and the first folder that holds the file
    // wins.
    DataFile::SetSearchPath({Folder("override"), Folder("builtin")});
    DataFile waves = DataFile::Find("waves.json");
    EXPECT_EQ(waves.Root().GetString("from"), "override");
    EXPECT_EQ(waves.Name(), (root_ / "override" / "waves.json").string());
    EXPECT_EQ(DataFile::Find("cities.json").Root().GetString("from"), "builtin");

    // Errors from a file name the file it came from.
    std::string message = ErrorOf([] { DataFile::Find("waves.json").Root().GetInt("from"); });
    EXPECT_EQ(message, (root_ / "override" / "waves.json").string() + ": /from: expected an integer, got \"override\"");
}

TEST_F(DataFolderTest, MissingFilesAreErrors) {
    // With a list of folders, the error names the file as it was asked for and then the places
    // searched, in order.
    std::string message = ErrorOf([&] { DataFile::Open("upgrades.json", {Folder("override"), Folder("builtin")}); });
    EXPECT_EQ(message, "upgrades.json: expected a data file in " + Folder("override") + ", " + Folder("builtin") +
                           ", found none");

    const std::string path = Folder("builtin") + "/nothing.json";
    EXPECT_EQ(ErrorOf([&] { DataFile::Open(path); }), path + ": expected a data file, found none");

    // The path exists but is a folder, which gets a message of its own instead of "found none".
    message = ErrorOf([&] { DataFile::Open(Folder("builtin")); });
    EXPECT_EQ(message, Folder("builtin") + ": expected a file, found a folder");
}

}  // namespace
}  // namespace engine

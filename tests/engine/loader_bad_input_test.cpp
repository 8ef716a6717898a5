// Data tables, sprite files and input scripts against hostile input: each ends in the
// loader's own error naming the file, the place and what was expected, never a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/DataLoader.h"
#include "engine/input/InputScript.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs f and turns the outcome into text that can be compared. Another kind of standard exception
// gets a prefix, so it cannot pass for the loader's own message, and a call that throws nothing
// gives "no error".
template <class F>
std::string DataErrorOf(F&& f) {
    try {
        f();
    } catch (const DataError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("not a DataError: ") + e.what();
    }
    return "no error";
}

TEST(LoaderBadInput, JsonTheLibraryRefusesIsADataErrorWithThePlace) {
    // The brackets balance, so the depth is the only thing wrong with this text. A reader that
    // recursed once per level without a limit could run out of stack here.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Columns count from 1. For a number too large for a double they point at its first character:
    // in the first row the 1 of 1e400 is the 25th. In the last row the column is that of the
    // second byte, which cannot follow the first in UTF-8.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"{\"waves\": [{\"duration\": 1e400}]}",
         "waves.json: line 1, column 25: expected valid JSON (number overflow parsing '1e400')"},
        {"{\n  \"delay\": -1e400\n}",
         "waves.json: line 2, column 12: expected valid JSON (number overflow parsing '-1e400')"},
        {"{\"waves\": " + deep + "}",
         "waves.json: expected valid JSON (nested deeper than 64 levels of objects and arrays)"},
        {"{\"name\": \"\xc3\x28\"}",
         "waves.json: line 1, column 12: expected valid JSON (syntax error while parsing value"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters because one of the texts is over 200000 long.
        SCOPED_TRACE(c.text.substr(0, 60));
        // Only the start is compared, as the last row stops in the middle of the JSON library's
        // own wording.
        EXPECT_EQ(DataErrorOf([&] { DataFile::FromString("waves.json", c.text); }).rfind(c.message, 0), 0u)
            << DataErrorOf([&] { DataFile::FromString("waves.json", c.text); });
    }
    // 64 levels are fine: the limit is not in the way of real tables.
    std::string ok = std::string(63, '[') + "{}" + std::string(63, ']');
    EXPECT_EQ(DataErrorOf([&] { DataFile::FromString("waves.json", ok); }), "no error");
}

TEST(LoaderBadInput, ADataFileMustBeARegularFile) {
    // The process id in the name keeps test runs at the same time apart; what an earlier run left
    // under that name is removed first.
    const fs::path dir = fs::temp_directory_path() / ("kd-loader-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Opening a FIFO to read normally blocks until something opens it to write, and nothing does
    // here. The loader has to look at the file type first, or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "waves.json").c_str(), 0644), 0);
    EXPECT_EQ(DataErrorOf([&] { DataFile::Open((dir / "waves.json").string()); }),
              (dir / "waves.json").string() + ": expected a file, found a special file");
    fs::remove_all(dir);
}

// Wraps one sprite named "a", which is why the paths in the messages start with /sprites/a. Both
// arguments are pasted in as raw JSON.
std::string SpriteFile(const std::string& size, const std::string& shapes) {
    return R"({"sprites": {"a": {"size": )" + size + R"(, "shapes": [)" + shapes + "]}}}";
}

// Joins n copies with commas and puts none before the first, so the result can go straight between
// the brackets of an array. An n of 0 gives an empty string.
std::string Repeat(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + item;
    return out;
}

TEST(LoaderBadInput, SpriteFilesAreHeldToSizesADrawingCanAfford) {
    const std::string circle = R"({"shape": "circle", "radius": 4, "fill": "red"})";
    const std::string square = R"({"shape": "regular", "radius": 4, "sides": 4, "fill": "red"})";
    std::string manyPoints;
    // 1025 points, one more than a polygon may have.
    for (int i = 0; i < 1025; ++i) manyPoints += (i ? ", " : "") + std::string("[1, 2]");
    // Each row breaks one limit and keeps to the others. In the first, both sides are within 4096
    // and only the area is too large. In the last, 2048 x 2048 is just the allowed 4194304 pixels,
    // and eight four-sided shapes at 4 steps a pixel use up the 134217728 steps, so the ninth, at
    // index 8, is refused.
    struct Case {
        const char* what;
        std::string json;
        std::string message;
    } cases[] = {
        {"16 GB of pixels", SpriteFile("[4096, 4096]", circle),
         "sprites.json: /sprites/a/size: expected at most 4194304 pixels, got 16777216"},
        {"a side past the limit", SpriteFile("[8, 100000]", circle),
         "sprites.json: /sprites/a/size/1: expected an integer from 1 to 4096, got 100000"},
        {"two billion sides",
         SpriteFile("[8, 8]", R"({"shape": "regular", "radius": 4, "sides": 2000000000, "fill": "red"})"),
         "sprites.json: /sprites/a/shapes/0/sides: expected an integer from 3 to 256, got 2000000000"},
        {"tips that overflow an int twice over",
         SpriteFile("[8, 8]", R"({"shape": "star", "radius": 4, "innerRadius": 2, "tips": 1500000000, "fill": "red"})"),
         "sprites.json: /sprites/a/shapes/0/tips: expected an integer from 2 to 256, got 1500000000"},
        {"too many points",
         SpriteFile("[8, 8]", R"({"shape": "polygon", "fill": "red", "points": [)" + manyPoints + "]}"),
         "sprites.json: /sprites/a/shapes/0/points: expected an array of at least 3 and at most 1024 [x, y] points"},
        {"a centre past the int range",
         SpriteFile("[8, 8]", R"({"shape": "circle", "center": [3e30, 0], "radius": 4, "fill": "red"})"),
         "sprites.json: /sprites/a/shapes/0/center/0: expected a number from -65536 to 65536, got 3e+30"},
        {"a radius past the int range", SpriteFile("[8, 8]", R"({"shape": "circle", "radius": 1e20, "fill": "red"})"),
         "sprites.json: /sprites/a/shapes/0/radius: expected a number > 0 and <= 65536, got 1e+20"},
        {"a glow past the int range",
         SpriteFile("[8, 8]", R"({"shape": "circle", "radius": 2, "glow": {"color": "red", "radius": 1e9}})"),
         "sprites.json: /sprites/a/shapes/0/glow/radius: expected a number > 0 and <= 65536, got 1000000000"},
        {"too many shapes", SpriteFile("[8, 8]", Repeat(circle, 257)),
         "sprites.json: /sprites/a/shapes: expected an array of at most 256 shapes"},
        {"minutes of drawing", SpriteFile("[2048, 2048]", Repeat(square, 9)),
         "sprites.json: /sprites/a/shapes/8: expected shapes that draw in at most 134217728 pixel steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message = DataErrorOf([&] { Sprites::LoadFromString("sprites.json", c.json); });
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
    // Right at the limits a file loads.
    EXPECT_EQ(DataErrorOf([&] {
                  // The same picture with eight squares instead of nine: 8 x 4 x 4194304 is
                  // exactly 134217728, so the limits themselves are still allowed.
                  DataNode root =
                      DataFile::FromString("sprites.json", SpriteFile("[2048, 2048]", Repeat(square, 8))).Root();
                  Sprites::ParseDef(root["sprites"]["a"]);
              }),
              "no error");
}

TEST(LoaderBadInput, ShapesFarOutsideTheTextureDrawNothingAndDoNotCrash) {
    // Built in code, this definition never meets the limits the loader sets, so the rasterizer has
    // to cope by itself. Converting a float beyond the int range to int is undefined in C++;
    // bounds like 3e30 must be cut to the texture while they are still floats.
    SpriteDef def;
    def.width = def.height = 8;
    const Paint red = Paint::Solid(Color(1, 0, 0, 1));
    def.shapes.push_back(ShapeOp::Circle({3e30f, -3e30f}, 1e30f, red));
    def.shapes.push_back(ShapeOp::Box({-1e38f, 4}, {1e38f, 1e38f}, 0, red));
    def.shapes.push_back(ShapeOp::RegularPolygon({4, 4}, 3, 2000000000, 0, red));  // corners capped, not overflowed
    std::vector<std::uint32_t> pixels = RasterizeSprite(def);
    // Only the size of the result, 8 x 8, is checked, not its colours. The point is that the call
    // returns at all.
    EXPECT_EQ(pixels.size(), 64u);
}

TEST(LoaderBadInput, InputScriptNumbersStayInRange) {
    // In the third row the first time is just under the limit of 1000000000000 and the relative
    // one takes the sum past it, so the check has to come after the addition. "inf" and "0x10f"
    // are numbers to C's strtod but not to a script.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"at 1s down 0 1e30 5", "line 1: a position must lie within 1000000 pixels of the screen"},
        {"at 1s tap 5 -2000000", "line 1: a position must lie within 1000000 pixels of the screen"},
        {"at 999999999999f tap 1 1\nat +999999999999f tap 1 1", "line 2: the time goes past frame 1000000000000"},
        {"at 1s down 0 inf 5", "line 1: \"down\" needs an x position, found \"inf\""},
        {"at 0x10f tap 1 1", "line 1: expected a time like 12f, 1.5s, +3f or +0.5s after \"at\", found \"0x10f\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<InputScriptEvent> events;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, 1.0f / 60.0f, events, error));
        EXPECT_EQ(error, c.message);
        // Holds for the two-line row too, whose first line is good.
        EXPECT_TRUE(events.empty());
    }
}

TEST(LoaderBadInput, AnInputScriptMustBeAReadableFile) {
    const fs::path dir = fs::temp_directory_path() / ("kd-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    // One byte over 16 MiB. As it is all "#", the text would read as a single comment, so the size
    // is the only thing to refuse. The temporary stream closes at the end of the statement, so the
    // file is complete before it is loaded.
    std::ofstream(dir / "big") << std::string((16u << 20) + 1, '#');
    struct Case {
        fs::path path;
        std::string message;
    } cases[] = {
        {dir / "folder",
         "cannot read the input script '" + (dir / "folder").string() + "': it is a folder, not a file"},
        {dir / "pipe",
         "cannot read the input script '" + (dir / "pipe").string() + "': it is a special file, not a file"},
        {dir / "big", "the input script '" + (dir / "big").string() + "' is 16777217 bytes, more than the 16777216"},
    };
    // The folder and the pipe must be refused by their type before any read; reading the pipe
    // would wait for a writer that never comes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.LoadFile(c.path.string(), 1.0f / 60.0f, error));
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine

#pragma once
// The game's one palette: a dark space background and bright vector colours on it. Sprites,
// materials, the interface and effects all pick from here so the whole game reads as one.
#include <string_view>

#include "engine/core/Math.h"

namespace engine::Palette {

// Backgrounds, darkest first.
inline constexpr Color Void = Color::Hex(0x04060F);    // letterbox bars, deepest shadow
inline constexpr Color Space = Color::Hex(0x0A1024);   // the battle's background
inline constexpr Color Nebula = Color::Hex(0x151D3F);  // panels, far scenery
inline constexpr Color Grid = Color::Hex(0x24305E);    // lines on the background, disabled things
inline constexpr Color Slate = Color::Hex(0x5B6894);   // inactive icons, quiet buttons
inline constexpr Color Mist = Color::Hex(0x9AA8D4);    // muted text, readable on every background
inline constexpr Color Teal = Color::Hex(0x0B6E99);    // the chosen tab, dark enough under white text

// The bright vector colours.
inline constexpr Color Cyan = Color::Hex(0x29F0FF);     // the player's ship, shields, friendly fire
inline constexpr Color Magenta = Color::Hex(0xFF3BD4);  // enemies
inline constexpr Color Amber = Color::Hex(0xFFB233);    // coins, warnings, explosions
inline constexpr Color Lime = Color::Hex(0x9CFF3C);     // health, success, upgrades
inline constexpr Color White = Color::Hex(0xF2F6FF);    // text, flashes, sparks
inline constexpr Color Red = Color::Hex(0xFF4A5C);      // damage, the boss, danger
inline constexpr Color Violet = Color::Hex(0x8C5CFF);   // gems, rare things
inline constexpr Color Blue = Color::Hex(0x3D7BFF);     // secondary friendly colour

struct Entry {
    std::string_view name;
    Color color;
};
// Every named colour, for data files that say "cyan" instead of a hex code.
inline constexpr Entry kEntries[] = {
    {"void", Void}, {"space", Space},     {"nebula", Nebula}, {"grid", Grid}, {"slate", Slate},
    {"cyan", Cyan}, {"magenta", Magenta}, {"amber", Amber},   {"lime", Lime}, {"white", White},
    {"red", Red},   {"violet", Violet},   {"blue", Blue},
};

// The colour of that name (lower case), or null.
inline const Color* Find(std::string_view name) {
    for (const Entry& e : kEntries) {
        if (e.name == name) return &e.color;
    }
    return nullptr;
}

}  // namespace engine::Palette

#pragma once
// The developer log overlay: every log message, stamped with the local time and coloured by
// level, in a half-transparent box over the top of the screen. Three fingers touching down
// show or hide it. It keeps the last `kChars` characters.
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Gui.h"

class DebugLogDisplay : public engine::GuiBehaviour {
public:
    static constexpr float TOP_PADDING = 50.0f;
    static constexpr float SIDE_PADDING = 20.0f;

    std::string myLog = "*begin log";
    bool doShow = true;
    int kChars = 700;  // counted in 16-bit text units
    engine::GuiStyle guiStyle;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

    void Log(const std::string& logString, const std::string& stackTrace, engine::LogLevel type);

    // The overlay's box and text area in scaled units, and the scale, for a screen size.
    struct Layout {
        float scale;
        engine::Rect box;
        engine::Rect text;
    };
    static Layout LayoutFor(float screenWidth, float screenHeight);
    // `text` cut to its last `limit` 16-bit units, never inside a character or a colour tag.
    static std::string KeepTail(const std::string& text, int limit);

private:
    int subscription_ = 0;
    int touchesBefore_ = 0;
};

#pragma once
// What the coin and gem bars share: showing a number and flashing on each change.
#include <string>

#include "engine/core/Runtime.h"

namespace Treasury_Systems {

class CounterBar : public engine::Component {
public:
    int currentDisplayedAmount = -1;

    void OnEnable() override { currentDisplayedAmount = -1; }
    void OnDisable() override;
    void SyncVisuals(int amount);

    // The text the number was last written to (for tests and the flash-less fallback).
    const std::string& shownText() const { return shownText_; }

protected:
    virtual void WriteText(const std::string& text) = 0;
    virtual void Flash() {}
    virtual void StopFlash() {}

private:
    std::string shownText_;
};

}  // namespace Treasury_Systems

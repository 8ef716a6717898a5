#pragma once
// A gate on a home button: its action runs only once every `requiredLevelsToUnlock` won waves.
// The level of the last use is stored under "LastUsageLevel_" + the object's name.
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/UiEvent.h"

namespace Ui_Systems {

class ButtonUsageController : public engine::Component {
public:
    static constexpr const char* KeyPrefix = "LastUsageLevel_";

    int requiredLevelsToUnlock = 5;
    engine::Ref<engine::GameObject> availabilityIndicator{"availabilityIndicator"};  // may be empty
    engine::UiEvent<> onButtonClickWhenAvailable;
    std::string lastUsageLevelKey;
    int currentLevel = 0;
    int lastUsageLevel = 0;
    bool canUse = false;

    void Start() override;
    void OnEnable() override;

    void OnButtonClick();
    void OnToolUsed();
    bool CanUse() const;
    int GetLevelsUntilNextUse() const;

private:
    void Refresh();
    void Recompute();

};

}  // namespace Ui_Systems

#pragma once
// An on/off switch bound to the notifications or the vibrations setting. A tap flips it,
// snaps the handle, writes the setting and clicks; a drag moves the handle under the finger,
// recolours the labels as it crosses the middle and writes the setting only at release.
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Text;
}

namespace Ui_Systems {

class SwitchButton : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IDragHandler {
public:
    static constexpr float ReadDelay = 0.05f;  // seconds of game time after each enabling

    bool isNotificationSwitch = false;
    bool isButtonDown = false;
    bool isDragOn = false;
    bool isSwitchOn = false;
    engine::Color onColor = engine::Color::White();
    engine::Color offColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
    engine::Ref<engine::Text> textOn{"textOn"};
    engine::Ref<engine::Text> textOff{"textOff"};
    engine::Ref<engine::GameObject> imageHandle{"imageHandle"};
    engine::Ref<engine::Transform> onPos{"onPos"};  // right of offPos
    engine::Ref<engine::Transform> offPos{"offPos"};

    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

    void SwitchChange();
    void SwitchCheck();
    void UpdateSettings();
    void UpdateVisuals();
    engine::Routine DelayedCall();

private:
    void MoveHandleX(float x);
};

}  // namespace Ui_Systems

#pragma once
// Pause and resume of the battle, and the fire lock the ship reads before firing.
#include "engine/core/Runtime.h"

namespace Management_Systems {

class GameManager : public engine::Component {
public:
    // The scene's interface input dispatcher; may be empty.
    engine::Ref<engine::Component> eventSystem{"eventSystem"};
    bool cannotFire = false;

    void PauseGame(bool stopTouch);
    void ResumeGame();
    void StopTouch(bool stopTouch);
    void GoToHomeScene();
};

}  // namespace Management_Systems

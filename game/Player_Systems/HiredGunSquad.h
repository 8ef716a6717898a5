#pragma once
// The hired-guns booster's object: its guns remove themselves after their lifetime, so each
// switch-on brings back, at its place, every gun that is gone, however long the booster's
// durations get.
#include <vector>

#include "engine/core/Runtime.h"

namespace Player_Systems {

class HiredGunSquad : public engine::Component {
public:
    struct Post {
        engine::Vector3 localPosition{0, 0, 0};
        engine::Ref<engine::GameObject> gun;
    };

    engine::TemplateRef gunPrefab;
    std::vector<Post> posts;

    void OnEnable() override;
    // Guns that are on their post now (for the scene's set-up and tests).
    int liveGuns() const;
};

}  // namespace Player_Systems

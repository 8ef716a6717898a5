#include "game/Player_Systems/HiredGunSquad.h"

namespace Player_Systems {

void HiredGunSquad::OnEnable() {
    for (Post& post : posts) {
        // A gun queued for removal is as good as gone: its countdown ran out.
        if (post.gun && !post.gun->destroyQueued()) continue;
        engine::GameObject* gun = engine::Instantiate(gunPrefab, &transform());
        if (!gun) continue;
        gun->transform().SetLocalPosition(post.localPosition);
        post.gun = gun;
    }
}

int HiredGunSquad::liveGuns() const {
    int n = 0;
    for (const Post& post : posts) n += post.gun && !post.gun->destroyQueued() ? 1 : 0;
    return n;
}

}  // namespace Player_Systems

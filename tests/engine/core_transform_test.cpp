// World placement is cached per transform; every change on the way up must reach it.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <functional>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// The world placement worked out from the local values alone, as the uncached code did.
Quaternion WalkedRotation(const Transform& t) {
    // Normalizes after each parent step and leaves a root's rotation as it is. The results are
    // compared for exact equality, so changing the order or number of operations here can fail the
    // test through rounding alone.
    return t.parent() ? glm::normalize(WalkedRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}
Matrix4 WalkedMatrix(const Transform& t) {
    // Read from right to left: a point is scaled, then turned, then moved.
    Matrix4 local = glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(Matrix4(1.0f), t.localScale());
    // The parent's matrix goes on the left, so a child's local placement is applied first and its
    // ancestors' after it.
    return t.parent() ? WalkedMatrix(*t.parent()) * local : local;
}

// Three transforms form a chain, root over mid over leaf, and a fourth stands apart as another
// parent for mid to move to.
TEST(TransformCache, FollowsEveryChangeUpTheChain) {
    Runtime rt;
    GameObject* root = rt.CreateGameObject("root");
    GameObject* mid = rt.CreateGameObject("mid", &root->transform());
    GameObject* leaf = rt.CreateGameObject("leaf", &mid->transform());
    GameObject* other = rt.CreateGameObject("other");
    Transform& r = root->transform();
    Transform& m = mid->transform();
    Transform& l = leaf->transform();
    Transform& o = other->transform();
    m.SetLocalPosition({1, 2, 0});
    l.SetLocalPosition({0, 1, 0});
    l.SetLocalEulerAngles({0, 0, 15});
    o.SetPosition({-3, 4, 0});
    o.SetEulerAngles({0, 0, -40});

    // The steps build on each other and are not undone, so each one starts from the placement its
    // predecessors left. Reordering them changes what the later ones cover.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Laid out by hand: one line per step.
    // clang-format off
    const Step steps[] = {
        {"root moves", [&] { r.SetPosition({5, -1, 0}); }},
        {"root turns", [&] { r.SetEulerAngles({0, 0, 30}); }},
        {"root scales", [&] { r.SetLocalScale({2, 0.5f, 1}); }},
        {"mid turns in 3D", [&] { m.SetLocalRotation(Euler(20, 35, 10)); }},
        {"mid rotates by a delta", [&] { m.Rotate({0, 0, 45}); }},
        {"leaf is set in world space", [&] { l.SetRotation(Euler(0, 0, 90)); }},
        {"leaf is placed in world space", [&] { l.SetPosition({2, -3, 0}); }},
        {"mid moves to another parent, keeping its place", [&] { m.SetParent(&o, true); }},
        {"other turns", [&] { o.SetEulerAngles({0, 0, 75}); }},
        {"mid moves back, taking local values", [&] { m.SetParent(&r, false); }},
        {"mid goes to the root level", [&] { m.SetParent(nullptr, true); }},
        {"mid rejoins under a deactivated other", [&] {
             // Deactivated before mid joins it, so the reparenting and the turn in the next step
             // both happen under an inactive parent, and cached placements must still follow.
             other->SetActive(false);
             m.SetParent(&o, true);
         }},
        {"other turns while inactive", [&] { o.SetEulerAngles({0, 0, 10}); }},
        {"other comes back", [&] { other->SetActive(true); }},
        {"leaf looks somewhere", [&] { l.LookAt({3, 3, 5}); }},
    };
    // clang-format on
    Transform* all[] = {&r, &m, &l, &o};
    for (const Step& s : steps) {
        // Read first, so a stale cache would be what the next read sees.
        for (Transform* t : all) {
            (void)t->rotation();
            (void)t->localToWorldMatrix();
            (void)t->worldToLocalMatrix();
        }
        // Just one change separates the two rounds of reads, so a mismatch points to the step
        // named in the message.
        s.change();
        for (Transform* t : all) {
            EXPECT_EQ(WalkedRotation(*t), t->rotation()) << s.what << ": " << t->name();
            EXPECT_EQ(WalkedMatrix(*t), t->localToWorldMatrix()) << s.what << ": " << t->name();
            // The matrix is stored by columns, and column 3 holds the translation, which is the
            // world position.
            EXPECT_EQ(Vector3(WalkedMatrix(*t)[3]), t->position()) << s.what << ": " << t->name();
            EXPECT_EQ(glm::inverse(WalkedMatrix(*t)), t->worldToLocalMatrix()) << s.what << ": " << t->name();
        }
    }
}

}  // namespace

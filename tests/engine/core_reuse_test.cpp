// Spawns and kills reuse the memory of what died (engine/core/BlockCache.h). An object made in
// a dead one's blocks must be a fresh object in everything a game or a player can see.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/BlockCache.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Shared by both lives in the test, so it has to be emptied at the right moments: SetUp,
// WearAndDestroy and the test body each clear it, and what is read afterwards belongs to one known
// stretch of frames.
std::vector<std::string> g_trace;

// A small enemy: health set by its template, a routine of its own, trigger callbacks.
class Hull : public Component {
public:
    // The default 1, the template's 3 and the worn-down 0.5 all differ, so a wrong value in the
    // second life also tells where it came from.
    float health = 1;
    // Counters rather than flags, so a second Awake or Start on the same instance shows as well as
    // a missing one.
    int awakes = 0, starts = 0;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void OnTriggerEnter2D(Collider2D& other) override { g_trace.push_back(name() + "+" + other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { g_trace.push_back(name() + "-" + other.name()); }
    Routine Later(float seconds) {
        co_await WaitForSeconds(seconds);
        g_trace.push_back("routine of " + name());
    }
};

class Part : public Component {
public:
    int hits = 0;
};

// True when the block cache keeps nothing. The checks on block counts are then skipped, while
// those on visible state still run.
constexpr bool kSanitized = !engine::detail::kKeepsBlocks;

constexpr const char* kTemplate = "reuse-probe";

void RegisterProbe() {
    Templates::Register(kTemplate, [](Runtime& rt) {
        GameObject* g = rt.CreateGameObject("ship");
        g->AddComponent<SpriteRenderer>()->color = Color(1, 0.5f, 0.25f, 1);
        auto* rb = g->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
        rb->SetGravityScale(0);
        g->AddComponent<CircleCollider2D>(0.5f)->SetIsTrigger(true);
        g->AddComponent<Hull>()->health = 3;
        rt.CreateGameObject("gun", &g->transform())->AddComponent<Part>();
        // Half size at first, so the tween to full size has a distance to cover and the scale
        // depends on how far the tween has run. A tween left over from the first life would give
        // another scale after one frame.
        g->transform().SetLocalScale({0.5f, 0.5f, 1});
        Tweens::Scale(g->transform(), 1.0f, 1.0f);
        return g;
    });
}

// What a game or a player can see of one instance.
struct Seen {
    Vector3 position, scale;
    Vector2 velocity;
    Color color;
    float health;
    int awakes, starts, routines, partHits;
    bool gunActive, tweening;
    std::uint64_t order;  // creation order among the scene's objects
};

// Copies values out of the instance, so the snapshot can still be compared after the object has
// died. It needs what the template builds: the Hull, body and sprite on the object itself, and a
// first child carrying a Part.
Seen Look(GameObject& g) {
    auto* hull = g.GetComponent<Hull>();
    GameObject& gun = g.transform().GetChild(0)->gameObject();
    return {g.transform().position(),
            g.transform().localScale(),
            g.GetComponent<Rigidbody2D>()->velocity(),
            g.GetComponent<SpriteRenderer>()->color,
            hull->health,
            hull->awakes,
            hull->starts,
            hull->routineCount,
            gun.GetComponent<Part>()->hits,
            gun.activeSelf(),
            Tweens::IsTweening(g.transform()),
            g.creationIndex()};
}

struct Reuse : ::testing::Test {
    void SetUp() override {
        g_trace.clear();
        RegisterProbe();
        Runtime::BuildScope build(rt);
        // The zone stays at the origin through both lives. Its 2 by 2 trigger box covers the spawn
        // point, so each ship touches it, and its own Hull records the contact from the other
        // side.
        GameObject* zone = rt.CreateGameObject("zone");
        zone->AddComponent<BoxCollider2D>(Vector2(2, 2))->SetIsTrigger(true);
        zone->AddComponent<Hull>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Frame(rt.fixedDeltaTime());
    }
    Runtime rt;
};

// Leaves out the creation order, which must differ between the two lives and is compared
// separately in the test.
void ExpectSame(const Seen& fresh, const Seen& reused) {
    EXPECT_EQ(reused.position, fresh.position) << "pose";
    EXPECT_EQ(reused.scale, fresh.scale) << "the template's tween starts over";
    EXPECT_EQ(reused.velocity, fresh.velocity) << "body at rest";
    EXPECT_EQ(reused.color.a, fresh.color.a) << "sprite alpha";
    EXPECT_EQ(reused.color.g, fresh.color.g) << "sprite colour";
    EXPECT_EQ(reused.health, fresh.health);
    EXPECT_EQ(reused.awakes, fresh.awakes);
    EXPECT_EQ(reused.starts, fresh.starts);
    EXPECT_EQ(reused.routines, fresh.routines) << "no routine of the old life";
    EXPECT_EQ(reused.partHits, fresh.partHits) << "children are fresh too";
    EXPECT_EQ(reused.gunActive, fresh.gunActive);
    EXPECT_EQ(reused.tweening, fresh.tweening);
}

// Wears an instance down the way a battle does, then destroys it; returns the callbacks its
// end gave.
std::vector<std::string> WearAndDestroy(Reuse& t, GameObject& g) {
    Hull* hull = g.GetComponent<Hull>();
    hull->health = 0.5f;
    // If this wait outlived its owner it would add "routine of ship" to the trace, which the long
    // quiet run at the end of the test would reveal.
    hull->StartCoroutine(hull->Later(0.5f));
    g.GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
    g.GetComponent<SpriteRenderer>()->color.a = 0.2f;
    GameObject& gun = g.transform().GetChild(0)->gameObject();
    gun.GetComponent<Part>()->hits = 7;
    gun.SetActive(false);
    t.Step(3);
    t.rt.Destroy(&g, 2.0f);  // a timed destroy of this life, still waiting when it dies
    t.rt.Destroy(&g);
    // The clear comes after the wearing frames, so the returned list holds just what the frame of
    // the destroy itself produced.
    g_trace.clear();
    t.Step();
    std::vector<std::string> end = g_trace;
    g_trace.clear();
    return end;
}

TEST_F(Reuse, AnObjectMadeInADeadOnesMemoryIsFreshInEverythingSeen) {
    // The first life: seen as made and one frame on.
    GameObject* first = rt.Instantiate(kTemplate, Vector3(0, 0, 0), Identity());
    ASSERT_NE(first, nullptr);
    // Taken before any frame has run, so state left over in the memory cannot be hidden by a first
    // update.
    const Seen made = Look(*first);
    Step();
    const Seen stepped = Look(*first);
    std::vector<std::string> met = g_trace;
    // Sorted because the check is that both sides were told, whichever of them was told first.
    std::sort(met.begin(), met.end());
    EXPECT_EQ(met, (std::vector<std::string>{"ship+zone", "zone+ship"}));
    // Kept past the death and into the second life. It is tested again once the new ship exists,
    // when the memory may hold a live Hull again.
    const Ref<Hull> old = first->GetComponent<Hull>();
    const std::size_t keptBefore = detail::CachedBlocks();
    const std::vector<std::string> firstEnd = WearAndDestroy(*this, *first);
    EXPECT_FALSE(old.IsAlive()) << "a reference to the dead one reads as empty";
    EXPECT_NE(std::find(firstEnd.begin(), firstEnd.end(), "zone-ship"), firstEnd.end()) << "its contact ends";
    const std::size_t keptDead = detail::CachedBlocks();

    // The second life, in the first one's memory.
    GameObject* second = rt.Instantiate(kTemplate, Vector3(0, 0, 0), Identity());
    ASSERT_NE(second, nullptr);
    if (!kSanitized) {  // nothing is kept under the address sanitizer
        EXPECT_GT(keptDead, keptBefore) << "the dead one's blocks are kept";
        EXPECT_LT(detail::CachedBlocks(), keptDead) << "the new one is made in kept blocks";
    }
    EXPECT_FALSE(old.IsAlive()) << "the new one is not the old one to references";
    const Seen madeAgain = Look(*second);
    EXPECT_GT(madeAgain.order, made.order) << "it is the newest object";
    {
        SCOPED_TRACE("as made");
        ExpectSame(made, madeAgain);
    }
    Step();
    {
        SCOPED_TRACE("after a frame");
        ExpectSame(stepped, Look(*second));
    }
    met = g_trace;
    std::sort(met.begin(), met.end());
    EXPECT_EQ(met, (std::vector<std::string>{"ship+zone", "zone+ship"})) << "it meets the zone anew";
    g_trace.clear();
    // Has to outlast both leftovers of the first life, the 0.5 s routine and the 2 s timed
    // destroy. With a fixed step of 1/60 s, for example, 150 frames make 2.5 s.
    Step(150);
    EXPECT_EQ(second, rt.Find("ship")) << "the old life's timed destroy does not reach the new one";
    EXPECT_TRUE(g_trace.empty()) << "nor does its routine";
    // The second ship is worn down by the same steps, and here the whole list of callbacks must
    // match, order included.
    EXPECT_EQ(WearAndDestroy(*this, *second), firstEnd) << "and it ends as the first one did";
}

}  // namespace

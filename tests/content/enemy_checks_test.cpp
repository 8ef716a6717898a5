// The start-up check of the enemy templates: what it rejects, and that its entries say what
// the templates really build.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/enemies/Enemies.h"
#include "content/tables/Tables.h"
#include "game/Enemy_Systems/Asteroid_Systems/Asteroid.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/GridSpaceship.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"
#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/ArcEnemy.h"
#include "game/Enemy_Systems/Enemy_Grid_Wave_Systems/EnemyArcWave.h"
#include "game/Enemy_Systems/Mothership_Systems/Mothership.h"
#include "game/Enemy_Systems/Mothership_Systems/SmallSpaceship.h"
#include "game/Enemy_Systems/Shape_Enemies/ShapeEnemy.h"
#include "game/Enemy_Systems/Snake_Systems/SnakeCubeSystem.h"
#include "support/Harness.h"

namespace {

namespace ES = Enemy_Systems;
using content::EnemyCheck;

// Each entry gives a template, the member it makes or null, the health of what is hit, and the
// time between two spawns. The table pairs one sound entry with rejected ones: health of 0 or
// below, an interval of 0 or below, and a member name that is not registered.
TEST(EnemyChecks, RejectEntriesThatCouldNeverEndOrWouldFloodTheScreen) {
    struct Case {
        EnemyCheck entry;
        bool ok;
        const char* why;
    } cases[] = {
        {{"Snake", "SnakeSegment", 3, EnemyCheck::NoInterval}, true, ""},
        {{"Snake", "SnakeSegment", 0, EnemyCheck::NoInterval},
         false,
         "'Snake' makes 'SnakeSegment', which has no health"},
        {{"Asteroid", nullptr, -1, EnemyCheck::NoInterval}, false, "'Asteroid' has no health"},
        {{"Mothership", "SmallShip", 1, 0}, false, "'Mothership' makes 'SmallShip' with no time between two"},
        {{"ArcWave", "ArcEnemy", 1, -0.5f}, false, "no time between two"},
        {{"Snake", "NoSuchSegment", 3, EnemyCheck::NoInterval},
         false,
         "'NoSuchSegment', which is not a registered template"},
    };
    kdtest::Harness h;  // registers the content
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string why;
        EXPECT_EQ(content::CheckEnemyEntry(c.entry, why), c.ok);
        // An accepted entry has an empty expected text, which is found in every string, so for
        // that row the verdict above is the real check. Rejected rows must also give the right
        // reason, not just fail.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::string why;
    // Runs over the entries the game really uses, unlike the made-up ones above.
    for (const EnemyCheck& e : content::EnemyChecks()) {
        EXPECT_TRUE(content::TemplateMembersDamageable(e.templ, why)) << why;
    }
}

// The health of what bullets hit in `g` (or in what it makes), and the intervals it makes
// things at.
struct Probe {
    // Empty when nothing damageable was recognised; the caller must treat that as a failure and
    // not as agreement.
    std::vector<float> health;
    std::vector<float> intervals;
};

// Tries each known enemy component on the object and notes its figures. A maker of enemies is
// judged by the health of its member, so one instance of the member is built to read it. Call this
// inside a BuildScope, so that neither object runs its start-up steps. A new enemy component needs
// a branch here, or its entry finds no health.
Probe Look(engine::Runtime& rt, engine::GameObject& g, const char* member) {
    Probe p;
    auto memberHealth = [&](auto* component) {
        // An entry without a member describes the object itself, so there is nothing to build.
        if (!member) return;
        engine::GameObject* m = rt.Instantiate(member);
        if (!m) return;
        if (auto* x = m->GetComponent<ES::Enemy_Grid_Formation_Systems::GridSpaceship>()) p.health.push_back(x->health);
        if (auto* x = m->GetComponent<ES::Mothership_Systems::SmallSpaceship>()) p.health.push_back(x->maxHealth);
        if (auto* x = m->GetComponent<ES::Enemy_Grid_Wave_Systems::ArcEnemy>()) p.health.push_back(x->health);
        (void)component;
    };
    if (auto* f = g.GetComponent<ES::Enemy_Grid_Formation_Systems::SpaceshipFormationSystem>()) {
        memberHealth(f);
        p.intervals.push_back(f->spawnInterval);
    }
    // The snake system holds the health itself, so it is read here even when the entry names a
    // segment as member.
    if (auto* s = g.GetComponent<ES::Snake_Systems::SnakeCubeSystem>()) p.health.push_back(s->maxHealth);
    if (auto* m = g.GetComponent<ES::Mothership_Systems::Mothership>()) {
        // A mothership can be described in two ways. With a member it is a maker of ships, and
        // both ends of its random interval are noted; without one, its own health is what counts.
        if (member) {
            memberHealth(m);
            p.intervals = {m->spawnIntervalMin, m->spawnIntervalMax};
        } else {
            p.health.push_back(m->maxHealth);
        }
    }
    if (auto* a = g.GetComponent<ES::Enemy_Grid_Wave_Systems::EnemyArcWave>()) {
        memberHealth(a);
        p.intervals.push_back(a->timeBetweenWaves);
    }
    if (auto* a = g.GetComponent<ES::Asteroid_Systems::Asteroid>()) p.health.push_back(a->maxHealth);
    // A shape enemy can consist of several pieces. Inactive children are included, so a piece that
    // is switched on later is compared as well.
    std::vector<ES::Shape_Enemies::ShapeEnemy*> shapes;
    g.GetComponentsInChildren(shapes, true);
    for (auto* s : shapes) p.health.push_back(s->health);
    return p;
}

TEST(EnemyChecks, EveryTemplateTheWavesNameIsChecked) {
    kdtest::Harness h;
    // An empty reference passes, because a wave may leave a slot such as its boss unset. Other
    // references must match the template name of an entry exactly.
    auto checked = [](const engine::TemplateRef& t) {
        for (const EnemyCheck& e : content::EnemyChecks()) {
            if (t.name() == e.templ) return true;
        }
        return t.empty();
    };
    for (const auto& wave : content::GetTables().waves) {
        for (const auto& t : wave->enemyPrefabs) EXPECT_TRUE(checked(t)) << t.name();
        for (const auto& t : wave->oneAtATimeEnemyPrefabs) EXPECT_TRUE(checked(t)) << t.name();
        EXPECT_TRUE(checked(wave->bossPrefab)) << wave->bossPrefab.name();
    }
}

TEST(EnemyChecks, EveryEntrySaysWhatItsTemplateBuilds) {
    kdtest::Harness h;
    h.Load("Main Gameplay");
    engine::Runtime& rt = h.rt();
    for (const EnemyCheck& e : content::EnemyChecks()) {
        SCOPED_TRACE(std::string(e.templ) + " / " + (e.member ? e.member : "itself"));
        engine::GameObject* g = nullptr;
        Probe p;
        {
            // Built without their start-up steps: only the values they were given are read.
            engine::Runtime::BuildScope build(rt);
            g = rt.Instantiate(e.templ);
            ASSERT_NE(g, nullptr);
            p = Look(rt, *g, e.member);
        }
        // Without this, an empty list would let the loop below pass without having compared
        // anything.
        ASSERT_FALSE(p.health.empty()) << "nothing damageable found";
        // Each health found must equal the entry, so a template whose pieces differ in health
        // cannot be described by a single number.
        for (float health : p.health) EXPECT_EQ(health, e.health);
        // One match is enough. For a mothership with a shortest and a longest interval, an entry
        // naming either of them passes; the loop below then checks that both are above zero.
        if (e.interval != EnemyCheck::NoInterval) {
            EXPECT_NE(std::find(p.intervals.begin(), p.intervals.end(), e.interval), p.intervals.end());
        }
        for (float interval : p.intervals) EXPECT_GT(interval, 0.0f) << "every interval is listed and above 0";
    }
}

}  // namespace

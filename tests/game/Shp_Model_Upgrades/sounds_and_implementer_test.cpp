// The scene's own sounds (random pitch, a source left empty) and the component that shows
// the bought parts from the stored level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradeManagerSounds.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesImplementer.h"
#include "support/Harness.h"

using namespace Shp_Model_Upgrades;
using Sounds = ShipModelUpgradeManagerSounds;

namespace {

// A sound component with all nine sources filled, each on a child object of its own. The harness
// is declared first because the component is created from it while the members are initialised.
struct SoundRig {
    kdtest::Harness h;
    Sounds* sounds = h.rt().CreateGameObject("Sounds")->AddComponent<Sounds>();

    SoundRig() {
        // Pointers to members let one loop fill every field, and the same field then yields the
        // name of its object.
        for (auto field : {&Sounds::changeView, &Sounds::entry, &Sounds::settleAfterEntry, &Sounds::objectActivation,
                           &Sounds::maxReached, &Sounds::upgradeSuccess, &Sounds::upgradeFail,
                           &Sounds::afterObjectActivation, &Sounds::initialObjectMove}) {
            // The object takes the field's label as its name. The recorded plays carry that name,
            // so the tests can compare them with the field names.
            auto* s = h.rt()
                          .CreateGameObject((sounds->*field).label(), &sounds->transform())
                          ->AddComponent<engine::AudioSource>();
            // Only plays that a test asks for may reach the recording.
            s->playOnAwake = false;
            // The clip goes on sounding well past one frame, so a second play laid over the first
            // would show up as a second voice.
            s->clip = engine::AudioClip::Make("clip", std::vector<float>(48000, 0.1f));
            s->pitch = 1.3f;  // outside every range, so a draw shows
            sounds->*field = s;
        }
    }
    // Returns the names in the order they were played and empties the recording, so each call
    // covers only what came since the last.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& r : engine::AudioSystem::Of(h.rt())->recorded()) out.push_back(r.source);
        engine::AudioSystem::Of(h.rt())->ClearRecorded();
        return out;
    }
};

TEST(ShipModelSounds, EachOperationPlaysItsSourcesFromTheStartWithAPitchInItsRange) {
    struct Case {
        const char* what;
        // A pointer to the method under test, so that one loop can drive all eight operations.
        void (Sounds::*play)();
        std::vector<std::string> sources;
        float lo, hi;  // lo == hi: the pitch is left alone
    };
    // The order inside a list of sources counts too: the activation sound starts initialObjectMove
    // first, then objectActivation. The maxReached row expects the rig's own 1.3, which shows that
    // its pitch is not drawn.
    const Case cases[] = {
        {"entry", &Sounds::PlayEntrySound, {"entry"}, 0.8f, 1.1f},
        {"settle", &Sounds::PlaySettleEntrySound, {"settleAfterEntry"}, 0.8f, 1.1f},
        {"view", &Sounds::PlayChangeViewSound, {"changeView"}, 0.8f, 1.1f},
        {"activation", &Sounds::PlayObjectActivationSound, {"initialObjectMove", "objectActivation"}, 0.9f, 1.1f},
        {"after", &Sounds::PlayAfterObjectActivationSound, {"afterObjectActivation"}, 0.9f, 1.1f},
        {"max", &Sounds::PlayMaxReachedSound, {"maxReached"}, 1.3f, 1.3f},
        {"success", &Sounds::PlayUpgradeSuccessSound, {"upgradeSuccess"}, 0.9f, 1.1f},
        {"fail", &Sounds::PlayUpgradeFailSound, {"upgradeFail"}, 0.9f, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so that every pitch starts again at 1.3.
        SoundRig rig;
        // Start values beyond every range, so the first draw replaces both.
        float lowest = 10, highest = 0;
        for (int round = 0; round < 20; ++round) {
            (rig.sounds->*c.play)();
            rig.h.Frames(1);
            EXPECT_EQ(rig.Played(), c.sources);
            for (const std::string& name : c.sources) {
                auto* source = rig.h.rt().Find(name)->GetComponent<engine::AudioSource>();
                EXPECT_GE(source->pitch, c.lo);
                EXPECT_LE(source->pitch, c.hi);
                // The play of the round before is still sounding, so a count of 1 shows that it
                // was restarted.
                EXPECT_EQ(source->voiceCount(), 1) << "played from the start, not over itself";
                lowest = std::min(lowest, source->pitch);
                highest = std::max(highest, source->pitch);
            }
        }
        // Twenty draws reach into both ends of the range.
        const float quarter = (c.hi - c.lo) / 4;
        // For 0.8 to 1.1 a quarter is 0.075, so the lowest draw must be at most 0.875 and the
        // highest at least 1.025. Where lo equals hi the quarter is 0 and the pitch must be
        // exactly that value.
        EXPECT_LE(lowest, c.lo + quarter);
        EXPECT_GE(highest, c.hi - quarter);
    }
}

TEST(ShipModelSounds, AnEmptySourceIsSkippedWithOneWarning) {
    SoundRig rig;
    // Emptied after the rig has filled it, so this source alone is missing.
    rig.sounds->initialObjectMove = nullptr;
    rig.sounds->PlayObjectActivationSound();
    rig.sounds->PlayObjectActivationSound();
    rig.h.Frames(1);
    EXPECT_EQ(rig.Played(), (std::vector<std::string>{"objectActivation", "objectActivation"}))
        << "the other source still plays";
    // Two calls met the empty source, yet it is reported only once.
    EXPECT_EQ(rig.h.log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(rig.h.log().Contains("'initialObjectMove'"));
}

struct ImplementerRig {
    kdtest::Harness h;
    ShipModelUpgradesImplementer* impl =
        h.rt().CreateGameObject("Implementer")->AddComponent<ShipModelUpgradesImplementer>();
    // The same objects that the component's rows hold, without the empty entries, so a test can
    // read their switches.
    std::vector<std::vector<engine::GameObject*>> rows;

    explicit ImplementerRig(int rowCount) {
        // Switched off until Start, so that a test can still store a level and set the test fields
        // before the component reads them.
        impl->gameObject().SetActive(false);
        impl->shipPowerLevelText = h.rt().CreateGameObject("Text")->AddComponent<engine::Text>();
        for (int i = 0; i < rowCount; ++i) {
            UpgradeElements row;
            rows.emplace_back();
            for (int k = 0; k < 2; ++k) {
                engine::GameObject* g = h.rt().CreateGameObject("Element");
                // Every element begins switched off, so one that is on later was switched on by
                // the component or by the test itself.
                g->SetActive(false);
                row.element.emplace_back(g);
                rows.back().push_back(g);
            }
            row.element.emplace_back(nullptr);  // empty entries are skipped
            impl->upgradeElements.push_back(row);
        }
    }
    // Switches the component on, lets its start run in one frame and returns how many rows are
    // lit.
    int Start() {
        impl->gameObject().SetActive(true);
        h.Frames(1);
        int on = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            bool rowOn = rows[i][0]->activeSelf();
            EXPECT_EQ(rows[i][1]->activeSelf(), rowOn);
            if (rowOn) {
                // The variable on counts the lit rows so far and must equal the index of the next
                // lit one. With rows 0, 1 and 3 lit, index 3 would meet a count of 2 and fail.
                EXPECT_EQ(static_cast<int>(i), on) << "rows go on from the first";
            }
            on += rowOn;
        }
        return on;
    }
};

TEST(ShipModelImplementer, ShowsTheStoredLevelAndSwitchesOnItsRows) {
    struct Case {
        const char* what;
        int stored;  // -1: absent
        bool testing;
        int testLevel;
        std::string text;
        int rowsOn;
        const char* warning;  // null: none
    };
    // The last two rows differ on purpose: a stored 12 is cut to 10 and shown as 10, while a test
    // level of 12 is shown as given and only the number of rows limits what is switched on.
    const Case cases[] = {
        {"absent reads as 0, shown as 1", -1, false, 0, "1", 1, nullptr},
        {"stored 0", 0, false, 0, "1", 1, nullptr},
        {"stored 4", 4, false, 0, "4", 4, nullptr},
        {"the test level wins while testing", 4, true, 7, "7", 7, nullptr},
        {"a stored level past the top reads as the top", 12, false, 0, "10", 10, "outside 1 to 10; it reads as 10"},
        {"a test level past the rows", 4, true, 12, "12", 10, "only 10 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImplementerRig rig(10);
        // Stored after the rig is built and before Start, which is when the component reads it.
        // For -1 the key is left absent.
        if (c.stored >= 0) engine::Prefs::SetInt(Management_Systems::GameDataKeys::ShipModelPowerLevelKey, c.stored);
        rig.impl->isTesting = c.testing;
        rig.impl->textPowerLevel = c.testLevel;
        EXPECT_EQ(rig.Start(), c.rowsOn);
        EXPECT_EQ(rig.impl->shipPowerLevelText->text(), c.text);
        // Exactly one warning where one is due, and none in the ordinary cases.
        EXPECT_EQ(rig.h.log().Count(engine::LogLevel::Warning), c.warning ? 1 : 0);
        if (c.warning) EXPECT_TRUE(rig.h.log().Contains(engine::LogLevel::Warning, c.warning));
        EXPECT_EQ(rig.h.log().Count(engine::LogLevel::Error), 0);
    }
}

TEST(ShipModelImplementer, NothingIsSwitchedOff) {
    ImplementerRig rig(3);
    // Row 2 lies above the level: nothing is stored, so the level counts as 1 and only row 0 is
    // due.
    rig.rows[2][1]->SetActive(true);
    // The rig's own Start is not used, because it expects both elements of a row to agree, and in
    // row 2 just one is on.
    rig.impl->gameObject().SetActive(true);
    rig.h.Frames(1);
    EXPECT_TRUE(rig.rows[0][0]->activeSelf());
    EXPECT_FALSE(rig.rows[1][0]->activeSelf());
    EXPECT_TRUE(rig.rows[2][1]->activeSelf()) << "above the level, yet left on";
}

}  // namespace

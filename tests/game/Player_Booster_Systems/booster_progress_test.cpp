// Booster records: reading the stored text, the saved form, the star step, the slots and the
// power value the scheduler reads from them.
#include <gtest/gtest.h>

#include "booster_fixture.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Canvas.h"

namespace {

using namespace boostertest;
using BM::BoosterManager;

// Expected values for one case, indexed by the booster's type value from 0 to 4.
struct Levels {
    int level[5];
    int stars[5];
};

// The cases pin down these reading rules: a missing member counts as 0, the last of two records
// for one type wins, and unknown members and types are passed over without a warning, even if an
// unknown type carries bad values. A bad value in a record of a known type leaves the progress at
// zero and logs a warning.
TEST(BoosterProgress, StoredRecordsReadAsTheirFormSaysAndBadOnesCountAsAbsent) {
    const Levels zero{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
    struct Case {
        const char* name;
        const char* stored;  // null: no key
        Levels expected;
        bool warns;
    } cases[] = {
        {"missing", nullptr, zero, false},
        {"empty", "", zero, false},
        {"not JSON", "{\"progressList\":[{\"type\":1", zero, true},
        {"not an object", "[1,2]", zero, true},
        {"null list", R"({"progressList":null})", zero, false},
        {"list of the wrong type", R"({"progressList":{"type":1}})", zero, true},
        {"level of the wrong type", R"({"progressList":[{"type":1,"level":"3","stars":1}]})", zero, true},
        {"fractional stars", R"({"progressList":[{"type":1,"level":3,"stars":1.5}]})", zero, true},
        {"stars out of range", R"({"progressList":[{"type":1,"level":3,"stars":9}]})", zero, true},
        {"negative level", R"({"progressList":[{"type":1,"level":-1,"stars":2}]})", zero, true},
        {"level past the int range", R"({"progressList":[{"type":1,"level":99999999999,"stars":2}]})", zero, true},
        {"unknown type and a type twice",
         R"({"progressList":[{"type":7,"level":3,"stars":2},{"type":2,"level":1,"stars":1},{"type":2,"level":4,"stars":3}]})",
         {{0, 0, 4, 0, 0}, {0, 0, 3, 0, 0}},
         false},
        {"extra and missing members",
         R"({"progressList":[{"stars":2,"type":1,"extra":"x"},{"type":4,"level":2}]})",
         {{0, 0, 0, 0, 2}, {0, 2, 0, 0, 0}},
         false},
        {"extra members holding objects and lists are ignored",
         R"({"progressList":[{"type":1,"level":2,"stars":3,"extra":{"a":[1,{"b":[]}]}},)"
         R"({"type":3,"more":[[1],[2]],"level":1,"stars":1}],"note":{"by":"hand"}})",
         {{0, 2, 0, 1, 0}, {0, 3, 0, 1, 0}},
         false},
        // 4294967298 and -4294967296 cut to 32 bits would read as types 2 and 0.
        {"types past 32 bits and unknown types with bad members are skipped",
         R"({"progressList":[{"type":4294967298,"level":5,"stars":5},{"type":-4294967296,"level":5,"stars":5},)"
         R"({"type":18446744073709551615,"level":1},{"type":9,"level":-1,"stars":99},{"type":0,"level":2,"stars":1}]})",
         {{2, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
         false},
        {"all five",
         R"({"progressList":[{"type":0,"level":1,"stars":1},{"type":1,"level":2,"stars":2},{"type":2,"level":3,"stars":3},{"type":3,"level":4,"stars":4},{"type":4,"level":5,"stars":5}]})",
         {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boosters b;
        // Skipped for a null text, which leaves the key absent; an empty text is stored and is a
        // case of its own.
        if (c.stored) engine::Prefs::SetString(BoosterManager::SaveKey, c.stored);
        // No popups, so nothing but the load can change the records.
        b.Build({Wave(60, 0)});
        b.h.Seconds(2.6);
        for (int i = 0; i < 5; ++i) {
            const BoosterType type = static_cast<BoosterType>(i);
            SCOPED_TRACE(std::string(BM::ToString(type)));
            // at() needs an entry for each type, so the manager must also hold records for
            // boosters the text never mentions.
            EXPECT_EQ(b.manager->boosterProgress.at(type).Level, c.expected.level[i]);
            EXPECT_EQ(b.manager->boosterProgress.at(type).Stars, c.expected.stars[i]);
            // The slot shows what was read: level from 1, faint until picked.
            EXPECT_EQ(b.slots[static_cast<std::size_t>(i)]->levelText->text(),
                      "LV " + std::to_string(c.expected.level[i] + 1));
            // Stars decide this, not the level: the type 4 record with level 2 and no stars shows
            // "LV 3" but stays faint.
            EXPECT_FLOAT_EQ(b.slots[static_cast<std::size_t>(i)]->slotGroup->alpha(),
                            c.expected.stars[i] > 0 ? 1.0f : 0.03f);
        }
        EXPECT_EQ(b.h.log().Count(engine::LogLevel::Warning) > 0, c.warns) << "a bad record is named once";
        EXPECT_EQ(b.ErrorCount(), 0);
    }
}

TEST(BoosterProgress, SavedTextIsCompactWithFiveRecordsInTypeOrderAndReplacesABadOne) {
    Boosters b;
    // Unreadable text makes the load start from zeros, so the zeros expected below come from the
    // manager and not from the store.
    engine::Prefs::SetString(BoosterManager::SaveKey, "garbage");
    b.Build({Wave(60, 0)});
    b.h.Seconds(2.6);
    // Changed in memory only; the store still holds the old text until SaveProgress writes over
    // it.
    b.manager->boosterProgress.at(BoosterType::LaserStrike).Level = 2;
    b.manager->boosterProgress.at(BoosterType::LaserStrike).Stars = 4;
    b.manager->SaveProgress();
    // Compared character by character, so spacing, member order and the records that are all zero
    // belong to the saved form.
    EXPECT_EQ(engine::Prefs::GetString(BoosterManager::SaveKey),
              R"({"progressList":[{"type":0,"level":0,"stars":0},{"type":1,"level":0,"stars":0},)"
              R"({"type":2,"level":2,"stars":4},{"type":3,"level":0,"stars":0},{"type":4,"level":0,"stars":0}]})");
}

// A level holds five stars and the next one starts the level above with a single star: 0/5 becomes
// 1/1. When that rise starts from level 5 or higher, as in 5/5 to 6/1, the panel is hidden at
// once; 4/5 to 5/1 and 5/4 to 5/5 keep it open for the usual delay.
TEST(BoosterProgress, AStarStepTurnsASixthStarIntoTheNextLevel) {
    struct Case {
        int level, stars;
        int newLevel, newStars;
        bool panelGoesAtOnce;
    } cases[] = {
        {0, 0, 0, 1, false}, {0, 5, 1, 1, false}, {4, 5, 5, 1, false},
        {5, 4, 5, 5, false}, {5, 5, 6, 1, true},  {9, 5, 10, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.level << "/" << c.stars);
        Boosters b;
        // Five buttons offer all five boosters, so the neutron bombs are sure to be in the popup.
        b.Build({Wave(60, 1)}, 5);
        b.h.Seconds(2.6);
        // A reference into the manager's records, so the checks after the wait see what the
        // landing changed.
        BM::BoosterProgress& p = b.manager->boosterProgress.at(BoosterType::NeutronBombs);
        p.Level = c.level;
        p.Stars = c.stars;
        b.manager->ShowBoosterSelectionPanel();
        // Called directly, because the button that carries the neutron bombs is random.
        b.manager->OnBoosterSelected(BoosterType::NeutronBombs);
        // Checked before any frame runs, so only a panel hidden inside the call itself counts as
        // gone at once.
        EXPECT_EQ(!b.panel->activeSelf(), c.panelGoesAtOnce);
        EXPECT_TRUE(b.manager->isShowingPanel) << "the popup counts as open until it closes";
        // Just past the landing at about 0.4 s, when the star is added.
        b.h.Seconds(0.45);
        EXPECT_EQ(p.Level, c.newLevel);
        EXPECT_EQ(p.Stars, c.newStars);
        BM::ResidentBoosterSlot* slot = b.slots[3];
        EXPECT_EQ(slot->levelText->text(), "LV " + std::to_string(c.newLevel + 1));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(slot->starObjects[static_cast<std::size_t>(i)]->activeSelf(), i < c.newStars);
        // Together 1.75 s since the pick, past the close at 1.65 s. The early hiding does not
        // shorten this: the popup is finished on the same schedule in all cases.
        b.h.Seconds(1.3);
        EXPECT_FALSE(b.manager->isShowingPanel);
        EXPECT_EQ(b.manager->waveInfoText->text(), "WAVE: 1 / 1") << "the counter moves on as usual";
    }
}

TEST(BoosterProgress, PowerComesFromTheSlotsAndAMissingSlotReadsAsNotOwned) {
    {
        Boosters b;
        engine::Prefs::SetString(BoosterManager::SaveKey,
                                 R"({"progressList":[{"type":2,"level":0,"stars":1},{"type":3,"level":5,"stars":5}]})");
        b.Build({Wave(60, 0)});
        b.h.Seconds(2.6);
        // A slot's value is its level plus a tenth for each star, here 0 + 0.1.
        EXPECT_FLOAT_EQ(b.manager->GetBoosterProgress(BoosterType::LaserStrike), 0.1f);
        // Called by hand because the scheduler's own delayed start comes only at 5 s; false asks
        // for a start that begins with a cooldown.
        b.scheduler->SyncPowerLevels(false);
        EXPECT_FLOAT_EQ(b.scheduler->laserBaseLvl, 1.1f);
        // Power is 1 plus the slot's value: level 5 with five stars gives 1 + 5 + 0.5 = 6.5, and
        // the hired guns without a record stay at 1.
        EXPECT_FLOAT_EQ(b.scheduler->neutronBombsLvl, 6.5f);
        EXPECT_FLOAT_EQ(b.scheduler->hiredGunsLvl, 1.0f);
    }
    {
        Boosters b;
        engine::Prefs::SetString(BoosterManager::SaveKey, R"({"progressList":[{"type":2,"level":3,"stars":1}]})");
        // The record is stored as before but no slots are built, so the value has no slot to come
        // from and must read as 0.
        b.Build({Wave(60, 0)}, 3, false);
        b.h.Seconds(2.6);
        EXPECT_FLOAT_EQ(b.manager->GetBoosterProgress(BoosterType::LaserStrike), 0.0f);
        // Asked a second time on purpose: a warning on each call would make the count below 2.
        EXPECT_FLOAT_EQ(b.manager->GetBoosterProgress(BoosterType::LaserStrike), 0.0f);
        EXPECT_EQ(b.h.log().Count(engine::LogLevel::Warning), 1) << "one warning per type";
        // Takes the clock past the scheduler's delayed start at 5 s, so it has asked for the power
        // values as well.
        b.h.Seconds(10);
        EXPECT_FALSE(b.Effect(BoosterType::LaserStrike)->activeSelf()) << "a booster without a slot is not owned";
        EXPECT_EQ(b.ErrorCount(), 0);
    }
}

TEST(BoosterProgress, ButtonNamesReadAsWords) {
    const std::pair<BoosterType, const char*> cases[] = {
        {BoosterType::LightningStrike, "LIGHTNING STRIKE"}, {BoosterType::HiredGuns, "HIRED GUNS"},
        {BoosterType::LaserStrike, "LASER STRIKE"},         {BoosterType::NeutronBombs, "NEUTRON BOMBS"},
        {BoosterType::RestoreShields, "RESTORE SHIELDS"},   {static_cast<BoosterType>(9), ""},
    };
    // The function is static and needs no scene. The number 9 matches no booster and must give an
    // empty name.
    for (auto [type, text] : cases) EXPECT_EQ(BM::BoosterSelectionButton::FormatBoosterName(type), text);
}

}  // namespace

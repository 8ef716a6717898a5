/*
 * Loads the home scene and checks the sector map against the stored sector number. That number
 * goes into Prefs before the load; the map then picks its sector, waits, marks the earlier sectors
 * as cleared and moves its marker. Browsing afterwards changes the selection but not the stored
 * number, and a lock holds off further presses while the marker moves. Most checks therefore come
 * after Settle, while those on timing step through the wait or the move by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "content/tables/Tables.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Sectors_System/SectorManager.h"
#include "support/Harness.h"
#include "support/Pause.h"

using engine::Prefs;
using Management_Systems::GameDataKeys;
using Management_Systems::References;
using namespace Sectors_System;

namespace {

// Kept apart from the gtest fixture so that a test can make a fresh harness and map for each pass
// of a loop; SectorMap below adds it to a fixture for the others.
struct SectorMapState {
    kdtest::Harness h;
    SectorManager* map = nullptr;
    // Returns void because the fatal ASSERT macros need that. A second call replaces the map
    // pointer, so references to sectors from the load before must not be kept.
    void Load() {
        h.Load("Home");
        h.Frames(1);
        map = References::SectorManager.Get();
        ASSERT_NE(map, nullptr);
        ASSERT_GE(map->sectors.size(), 6u);
    }
    Sector& At(int i) { return *map->sectors[static_cast<std::size_t>(i)]; }
    // Past the start-up wait, the marker's move and the selected look's fades.
    void Settle() { h.Seconds(SectorManager::InitDelay + SectorManager::MarkerMove + Sector::FadeDuration + 0.1); }
    bool SelectedLook(int i) {
        // Alpha must be exactly 1, so the look counts as selected only once its fade has finished;
        // halfway through, neither this nor UnselectedLook holds.
        return At(i).skull->color.a == 1.0f && At(i).populationTxt->text() == At(i).originalPopulationTxt;
    }
    bool UnselectedLook(int i) { return At(i).skull->color.a == 0.0f && At(i).populationTxt->text().empty(); }
    bool MarkerOn(int i) {
        // Depth is left out, as the marker may lie in front of the sector it marks.
        const engine::Vector3 d = map->targetVisual->position() - At(i).transform().position();
        return std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f;
    }
    bool ClearedLook(int i) {
        // As an example, if the base has red 0.5 and green 0.99 and the area shows red 0.53, the
        // offset is 0.03 and green must be 1.0, not 1.02. Alpha takes no offset.
        const engine::Color c = At(i).area->color, base = map->clearedColor;
        // One offset for every channel, each channel clamped to [0, 1]; red is mid-range here.
        const float offset = c.r - base.r;
        auto same = [offset](float got, float from) {
            return std::abs(got - std::clamp(from + offset, 0.0f, 1.0f)) < 1e-5f;
        };
        return At(i).isCleared && std::abs(offset) <= Sector::ColorVariation + 1e-5f && same(c.g, base.g) &&
               same(c.b, base.b) && c.a == base.a;
    }
    // The time scale is static, so a value left behind by a paused check would carry over into the
    // next test.
    ~SectorMapState() { engine::Time::SetTimeScale(1); }
};

struct SectorMap : ::testing::Test, SectorMapState {};

TEST_F(SectorMap, AFreshGameWritesTheKeyAndSelectsSectorZero) {
    // Makes sure that the key found after Load was written by the map and not left by an earlier
    // run.
    ASSERT_FALSE(Prefs::HasKey(GameDataKeys::CurrentSectorDataKey));
    Load();
    EXPECT_TRUE(Prefs::HasKey(GameDataKeys::CurrentSectorDataKey));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CurrentSectorDataKey, -1), 0);
    EXPECT_EQ(At(0).sectorText->text(), "SECTOR X786");
    EXPECT_EQ(At(7).sectorText->text(), "SECTOR 7");
    Settle();
    EXPECT_TRUE(MarkerOn(0));
    EXPECT_TRUE(SelectedLook(0));
    int occupied = 0;
    for (std::size_t i = 0; i < map->sectors.size(); ++i) {
        EXPECT_FALSE(map->sectors[i]->isCleared) << i;
        const engine::Color c = map->sectors[i]->area->color;
        EXPECT_TRUE(c == map->randomColor || c == map->occupiedColor) << "sector " << i << " is neither look";
        // The comparison adds 1 or 0. The count must end above 0 and below the number of sectors,
        // so both looks have to appear at least once.
        occupied += c == map->occupiedColor;
    }
    EXPECT_GT(occupied, 0) << "each sector's look is drawn";
    EXPECT_LT(occupied, static_cast<int>(map->sectors.size()));
}

TEST(StoredSector, ClearsTheSectorsBeforeItAndSelectsIt) {
    // Key 0 has no earlier sector to clear; key 3 must clear sectors 0, 1 and 2 and leave 3 and 4
    // as they are.
    for (int key : {0, 3}) {
        SCOPED_TRACE(key);
        SectorMapState t;
        // Stored after the harness is made and before Load, because the map picks its sector while
        // loading.
        Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, key);
        t.Load();
        EXPECT_FALSE(kdtest::ChangesWhilePaused(t.h, 1, [&] { return t.At(0).isCleared || t.MarkerOn(key); }))
            << "the map waits 0.5 s of game time before it shows the progress";
        if (key > 0) {
            // Brackets the 0.5 s wait: nothing is cleared at 0.45 s, and sector 0 is cleared at
            // 0.55 s.
            t.h.Seconds(0.45);
            EXPECT_FALSE(t.At(0).isCleared);
            t.h.Seconds(0.1);
            EXPECT_TRUE(t.At(0).isCleared) << "0.5 s after the map shows";
        }
        t.Settle();
        for (int i = 0; i < key; ++i) EXPECT_TRUE(t.ClearedLook(i)) << i;
        EXPECT_FALSE(t.At(key).isCleared);
        EXPECT_FALSE(t.At(key + 1).isCleared);
        EXPECT_TRUE(t.MarkerOn(key));
        EXPECT_TRUE(t.SelectedLook(key));
        EXPECT_TRUE(t.UnselectedLook(key + 1));
        EXPECT_FALSE(t.map->isProcessing);
    }
}

TEST_F(SectorMap, BrowsingMovesTheSelectionOneSectorAndIgnoresPressesWhileMoving) {
    Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, 3);
    Load();
    Settle();
    map->ScrollThroughSectors(true);
    EXPECT_TRUE(map->isProcessing);
    // If this press counted, the index would be 5 instead of 4.
    map->ScrollThroughSectors(true);  // ignored: the marker is still moving
    EXPECT_EQ(map->currSectorIndex, 4);
    // Brackets the move of 0.65 s with looks at 0.6 s and 0.7 s.
    h.Seconds(0.6);
    EXPECT_FALSE(MarkerOn(4)) << "the move takes 0.65 s";
    h.Seconds(0.1);
    EXPECT_TRUE(MarkerOn(4));
    map->ScrollThroughSectors(false);
    h.Seconds(1.1);  // the move and the 1 s fade of the look
    ASSERT_EQ(map->currSectorIndex, 3);
    EXPECT_FALSE(map->isProcessing);
    map->ScrollThroughSectors(true);
    // Two frames set the marker moving, so the pause catches it on its way and not at rest.
    h.Frames(2);
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 2, [&] { return map->targetVisual->position(); }))
        << "the marker moves on game time";
    EXPECT_TRUE(map->isProcessing) << "and the press lock waits with it";
    EXPECT_FALSE(SelectedLook(4)) << "selected only when the marker arrives";
    h.Seconds(SectorManager::MarkerMove + Sector::FadeDuration + 0.1);
    EXPECT_TRUE(MarkerOn(4));
    EXPECT_TRUE(SelectedLook(4));
    EXPECT_TRUE(UnselectedLook(3));
    EXPECT_FALSE(map->isProcessing);

    map->ScrollThroughSectors(false);
    h.Seconds(SectorManager::MarkerMove + Sector::FadeDuration + 0.1);
    EXPECT_EQ(map->currSectorIndex, 3);
    EXPECT_TRUE(SelectedLook(3));
    EXPECT_TRUE(UnselectedLook(4));
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CurrentSectorDataKey, -1), 3) << "browsing stores nothing";
}

// At sector 0 a step back neither wraps nor leaves the map: the index stays 0, yet the press still
// takes the lock and runs a whole move before letting go.
TEST_F(SectorMap, APressAtAnEndKeepsTheSectorAndReplaysItsLook) {
    Load();
    Settle();
    map->ScrollThroughSectors(false);
    EXPECT_EQ(map->currSectorIndex, 0);
    EXPECT_TRUE(map->isProcessing);
    h.Seconds(SectorManager::MarkerMove + 0.05);
    EXPECT_FALSE(map->isProcessing) << "the marker's move onto the same sector completes";
    EXPECT_TRUE(MarkerOn(0));
}

TEST_F(SectorMap, AMapHiddenMidMoveCanBrowseAgainWhenShown) {
    Load();
    Settle();
    map->ScrollThroughSectors(true);
    ASSERT_TRUE(map->isProcessing);
    // Hiding the map cuts the move that would have released the lock. If showing it again did not
    // clear the lock, later presses would be ignored.
    map->gameObject().SetActive(false);
    map->gameObject().SetActive(true);
    EXPECT_FALSE(map->isProcessing) << "a cut move never completes";
    map->ScrollThroughSectors(true);
    // The first press had already set the index to 1 although its marker never arrived, so the
    // second one reaches 2.
    EXPECT_EQ(map->currSectorIndex, 2);
}

TEST_F(SectorMap, AStoredSectorOffTheMapIsClamped) {
    struct Case {
        int stored;
        int shown;
    };
    // A shown value of -1 stands for the last sector, whose index is known only after the map has
    // loaded.
    for (const Case c : {Case{75, -1}, Case{-3, 0}}) {
        SCOPED_TRACE(c.stored);
        Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, c.stored);
        Load();
        const int last = static_cast<int>(map->sectors.size()) - 1;
        const int want = c.shown < 0 ? last : c.shown;
        EXPECT_EQ(map->currSectorIndex, want);
        EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "The stored sector"));
        Settle();
        EXPECT_TRUE(MarkerOn(want));
        // The fallback 0 differs from both stored values, so a key that was deleted or overwritten
        // with the clamped index would fail.
        EXPECT_EQ(Prefs::GetInt(GameDataKeys::CurrentSectorDataKey, 0), c.stored)
            << "the stored value is left as it is";
    }
}

// The map, the waves table and the "/50" texts count the same sectors: a wave past the map's
// end would have no sector to clear, a cell past the table's end no battle.
TEST_F(SectorMap, TheMapAndTheWavesTableHaveOneEntryPerSector) {
    // Both sizes are compared with SectorCount and not with each other, so a failure tells which
    // of the two has drifted.
    Load();
    EXPECT_EQ(map->sectors.size(), static_cast<std::size_t>(SectorManager::SectorCount));
    EXPECT_EQ(content::GetTables().waves.size(), static_cast<std::size_t>(SectorManager::SectorCount));
    EXPECT_EQ(SectorManager::SectorsText(7), "7/50");
}

}  // namespace

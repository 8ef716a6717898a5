// What the player sees on the loading and home screens, against stored screenshots.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "support/Golden.h"
#include "support/Harness.h"

namespace {

TEST(Screens, LoadingHalfWay) {
    kdtest::Harness h;
    h.Load("Loading");
    h.Seconds(1.0);
    kdtest::ExpectMatchesGolden(h.renderer(), "loading");
}

TEST(Screens, HomeOfAPlayerOnDayTwelve) {
    kdtest::Harness h;
    engine::Prefs::SetInt(Management_Systems::GameDataKeys::LevelKey, 12);
    engine::Prefs::SetInt(Management_Systems::GameDataKeys::CurrentSectorDataKey, 11);
    engine::Prefs::SetInt(Management_Systems::GameDataKeys::CoinsKey, 1450);
    h.Load("Home");
    h.Seconds(3.0);  // the 0.5 s start and every typed text done
    kdtest::ExpectMatchesGolden(h.renderer(), "home");
}

}  // namespace

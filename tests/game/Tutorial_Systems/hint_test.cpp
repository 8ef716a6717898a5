/*
 * Checks a touch hint that points an icon at a button until the first press, then records
 * completion in Prefs and hides itself. The fixture assembles a small scene by hand inside a
 * BuildScope, so a test has to call Build and run a frame before it uses the hint. One test
 * follows a single press through the icon, its tweens, the stored flag and the button's listeners;
 * the other makes a bare hint for several stored values and reads its state after one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "game/Management_Systems/References.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "support/Harness.h"

using engine::Prefs;
using Tutorial_Systems::ButtonTutorial;

namespace {

struct Hint : ::testing::Test {
    void Build() {
        engine::Runtime::BuildScope build(h.rt());
        h.rt().CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
        auto* hintObject = h.rt().CreateGameObjectWith<engine::RectTransform>("Hint");
        hint = hintObject->AddComponent<ButtonTutorial>();
        auto* icon = h.rt().CreateGameObjectWith<engine::RectTransform>("TouchIcon", &hintObject->transform());
        // Has to stay the icon's first child: the test reaches it with GetChild(0) to animate it.
        h.rt().CreateGameObjectWith<engine::RectTransform>("Finger", &icon->transform());
        hint->uiTouchIcon = icon->GetComponent<engine::RectTransform>();
        // Starts hidden, so that finding it active later proves SyncTouchIcon turned it on.
        icon->SetActive(false);
        auto* b = h.rt().CreateGameObjectWith<engine::RectTransform>("TutorialButton");
        b->transform().SetPosition({3, -2, 0});
        button = b->AddComponent<engine::Button>();
        button->onClick.AddPersistentListener([this] { ++sceneAction; });
    }
    kdtest::Harness h;
    ButtonTutorial* hint = nullptr;
    engine::Button* button = nullptr;
    int sceneAction = 0;
};

TEST_F(Hint, FirstPressCompletesForGoodAndRemovesOnlyTheHintsListeners) {
    Build();
    h.Frames(1);
    ASSERT_TRUE(hint->gameObject().activeSelf());
    int otherRuntime = 0;
    button->onClick.AddListener([&] { ++otherRuntime; });
    hint->SyncTouchIcon(*button);
    hint->SyncTouchIcon(*button);  // the button becomes interactable again
    EXPECT_EQ(hint->upgradeBtn.Get(), button);
    EXPECT_TRUE(hint->uiTouchIcon->gameObject().activeSelf());
    EXPECT_EQ(hint->uiTouchIcon->position(), button->transform().position());
    // The two are the hint's listener and the otherRuntime one. The second sync added none, and
    // the scene's persistent listener is counted apart.
    EXPECT_EQ(button->onClick.listenerCount(), 2) << "one hint listener per button";

    engine::Transform& finger = *hint->uiTouchIcon->GetChild(0);
    engine::Tweens::Scale(finger, engine::Vector3(2, 2, 1), 1.0f);  // the icon's own animation
    h.Seconds(0.2);
    button->Press();
    const engine::Vector3 scale = finger.localScale();
    // The tween lasts 1 s and the press came at 0.2 s, so at 0.5 s a living tween would still be
    // changing the scale.
    h.Seconds(0.3);
    EXPECT_EQ(finger.localScale(), scale) << "the icon's tweens are killed";
    EXPECT_TRUE(hint->isTutorialCompleted);
    EXPECT_EQ(Prefs::GetInt(ButtonTutorial::TouchTutorialKey, 0), 1);
    EXPECT_FALSE(hint->gameObject().activeSelf());
    EXPECT_EQ(sceneAction, 1) << "the button's own action runs as well";
    EXPECT_EQ(otherRuntime, 1);
    EXPECT_EQ(button->onClick.listenerCount(), 1) << "another component's listener stays";
    EXPECT_EQ(button->onClick.persistentListenerCount(), 1);
}

TEST(HintAtStart, OnlyAStoredOneHidesTheHint) {
    // The value 2 tells a test for exactly 1 from a test for anything but zero. For 0 the key is
    // left absent, which covers a first start.
    for (int stored : {0, 1, 2}) {
        kdtest::Harness h;
        Prefs::DeleteAll();
        if (stored != 0) Prefs::SetInt(ButtonTutorial::TouchTutorialKey, stored);
        ButtonTutorial* made = nullptr;
        {
            engine::Runtime::BuildScope build(h.rt());
            made = h.rt().CreateGameObjectWith<engine::RectTransform>("Hint")->AddComponent<ButtonTutorial>();
        }
        h.Frames(1);
        EXPECT_EQ(made->gameObject().activeSelf(), stored != 1) << "stored " << stored;
        EXPECT_EQ(made->isTutorialCompleted, stored == 1) << "stored " << stored;
    }
}

}  // namespace

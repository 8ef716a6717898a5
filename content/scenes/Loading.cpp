/*
 * Builds the loading screen: the background, a few managers, a title and a progress bar.
 * LoadingScreen sits on the canvas object and receives the bar, its label, a range of durations
 * and the index of the home scene. LoadWhenFull sits beside it and refers to it, so the two work
 * as a pair.
 */
#include "content/home/HomeParts.h"
#include "content/scenes/Home.h"
#include "content/scenes/SceneKit.h"
#include "content/ui/UiKit.h"
#include "engine/render/Palette.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Helpers/LoadWhenFull.h"
#include "game/Helpers/LoadingScreen.h"
#include "game/Management_Systems/SceneNames.h"

namespace content {

namespace {

namespace P = engine::Palette;

}  // namespace

void BuildLoading(engine::Runtime& rt) {
    RegisterHomeArt();
    BuildCameraAndSky(rt);

    engine::Transform* managers = BuildManagersRoot(rt);
    rt.CreateGameObject("EventSystem", managers)->AddComponent<engine::EventSystem>();
    // The stored settings apply from the first screen on.
    BuildGameSettings(rt, managers);

    engine::GameObject* canvasObject = &BuildCanvas(rt)->gameObject();
    engine::Transform* canvas = &canvasObject->transform();
    ui::Label(rt, "Title", canvas, {0.5f, 0.5f}, {0, 360}, {1000, 160}, "KESTREL DRIFT", ui::kTitle.WithSize(110));
    ui::Label(rt, "Subtitle", canvas, {0.5f, 0.5f}, {0, 240}, {1000, 80}, "THE CITIES ARE WAITING",
              ui::kSubtitle.WithSize(44));
    engine::Slider* slider = ui::MakeSlider(rt, "LoadingSlider", canvas, {0.5f, 0.5f}, {0, -300}, {800, 60}, P::Cyan);
    // The bar reports progress, so a touch must not drag it.
    slider->SetInteractable(false);
    // Placed on the canvas object, so it lives exactly as long as the bar and label it points to.
    auto* screen = canvasObject->AddComponent<Helpers::LoadingScreen>();
    screen->loadingSlider = slider;
    screen->loadingText = ui::Label(rt, "LoadingText", canvas, {0.5f, 0.5f}, {0, -400}, {800, 80}, "LOADING...0%",
                                    ui::kBold.WithSize(48));
    screen->minLoadingDuration = 1.5f;
    screen->maxLoadingDuration = 2.5f;
    screen->sceneIndexToLoad = Management_Systems::SceneNames::HomeIndex;
    // Added last, when the screen's slider, durations and scene index are already set.
    canvasObject->AddComponent<Helpers::LoadWhenFull>()->screen = screen;
    BuildLogOverlay(rt);
}

}  // namespace content

/*
 * Builds the reward wheel: tinted wedges with coin prizes, a rim, pointer and spin button around
 * them, a result card and the sounds. BuildWheelPanel puts a Spinner on the panel object and fills
 * its fields piece by piece. Control enters through the usage gate's event, which opens or closes
 * the panel, then passes to the spin button and ends at the card's claim button. The rim, pointer
 * and spin button are siblings of the wheel, so turning the wheel leaves them still.
 */
#include "content/rewards/RewardPanels.h"

#include <string>

#include "content/ui/UiKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/Camera.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "game/Reward_Systems/Spinner.h"
#include "game/Ui_Systems/ButtonUsageController.h"

namespace content {

namespace {

namespace P = engine::Palette;
using engine::Vector2;

// Coins per segment, clockwise from the top at rest.
constexpr int SegmentCoins[Reward_Systems::Spinner::NUMBER_OF_SEGMENTS] = {50, 250, 100, 500, 75, 150, 1000, 200};
constexpr float WheelRadius = 400;  // canvas units

engine::Color SegmentColor(int i) {
    // Light enough for the dark amounts on them.
    static const engine::Color colors[] = {P::Cyan, P::Magenta, engine::Color::Hex(0xB79DFF), P::Amber};
    // Eight segments take the four colours twice, in order. Neighbours differ across the join too:
    // segment 7 has colour 3 and segment 0 has colour 0.
    return colors[i % 4];
}

engine::AudioSource* WheelSound(engine::Runtime& rt, const char* name, const char* clip, engine::Transform* parent,
                                bool loop = false, float volume = 1.0f) {
    auto* s = rt.CreateGameObject(name, parent)->AddComponent<engine::AudioSource>();
    s->clip = engine::AudioClips::Get(clip);
    // Keeps the sound from starting along with the panel.
    s->playOnAwake = false;
    s->loop = loop;
    s->volume = volume;
    s->outputGroup = engine::AudioMixer::Default().FindGroup("FX");
    return s;
}

// The eight segments are the wheel's only children; the prize of each sits in it.
void BuildSegments(engine::Runtime& rt, engine::RectTransform* wheel) {
    for (int i = 0; i < Reward_Systems::Spinner::NUMBER_OF_SEGMENTS; ++i) {
        engine::Image* wedge = ui::Panel(rt, "Segment" + std::to_string(i + 1), wheel, {0.5f, 0.5f}, {0, 0},
                                         {320, WheelRadius}, "wheel_wedge", SegmentColor(i));
        engine::RectTransform* rect = wedge->rectTransform();
        // The pivot moves to the wedge's tip, which the next call puts on the wheel's centre, so
        // the rotation below swings the wedge around the hub. For i = 0 the turn is -22.5 degrees
        // and the wedge covers 0 to 45 degrees clockwise from the top; i = 7 covers 315 to 360.
        rect->SetPivot({0.5f, 0});
        rect->SetAnchoredPosition({0, 0});
        // Boundaries at whole eighths, so every rest angle (45 n - 22.5) centres a segment.
        rect->SetLocalEulerAngles({0, 0, -(22.5f + 45.0f * static_cast<float>(i))});
        engine::Image* coin = ui::Panel(rt, "Prize", rect, {0.5f, 0}, {0, 300}, {96, 96}, "ui_coin");
        // A ray at the prize passes the coin and can reach the wedge behind it.
        coin->raycastTarget = false;
        auto* item = coin->gameObject().AddComponent<Reward_Systems::SpinnerItem>();
        item->coins = SegmentCoins[i];
        item->coinText =
            ui::Label(rt, "Coins", rect, {0.5f, 0}, {0, 210}, {220, 70}, "", ui::kBold.WithSize(52).WithColor(P::Void));
        // Comes after coins and coinText are set; the label above was created empty.
        item->OnValidate();
    }
}

// Over the whole screen: a tap on the menu under a prize would close the wheel and lose it.
void BuildResult(engine::Runtime& rt, engine::Transform* panel, Reward_Systems::Spinner* spinner) {
    engine::RectTransform* root = ui::ScreenShade(rt, "ResultPanel", panel);
    engine::Image* card = ui::Panel(rt, "Card", root, {0.5f, 0.5f}, {0, 60}, {820, 640}, "ui_panel");
    ui::Label(rt, "Title", &card->transform(), {0.5f, 1}, {0, -95}, {760, 100}, "YOU WON",
              ui::kPopupTitle.WithSize(76));
    spinner->displayResultIcon =
        ui::Panel(rt, "PrizeIcon", &card->transform(), {0.5f, 0.5f}, {0, 70}, {170, 170}, "ui_coin");
    spinner->displayResultText =
        ui::Label(rt, "PrizeText", &card->transform(), {0.5f, 0.5f}, {0, -80}, {760, 110}, "", ui::kBold.WithSize(80));
    ui::PressButton(rt, "ClaimButton", &card->transform(), {0.5f, 0}, {0, 105}, {460, 130}, "CLAIM",
                    P::Lime.WithAlpha(0.9f), engine::WhileAlive(spinner, &Reward_Systems::Spinner::HandleClaim));
    // Hidden until there is a prize to show. The spinner gets the root, so shade and card appear
    // together.
    root->gameObject().SetActive(false);
    spinner->resultHolderPanel = &root->gameObject();
}

}  // namespace

engine::GameObject* BuildWheelPanel(engine::Runtime& rt, engine::Transform* canvas,
                                    Ui_Systems::ButtonUsageController& gate) {
    // Comes first, because the wedge, rim and head below are named by sprite.
    RegisterRewardArt();
    auto [panel, window] = ui::MenuPanel(rt, "WheelPanel", canvas, "REWARD WHEEL");
    // Hiding the panel resets the wheel, so the spinner sits on it.
    auto* spinner = panel->AddComponent<Reward_Systems::Spinner>();
    spinner->canvas = canvas->gameObject().GetComponent<engine::Canvas>();
    CanvasRaycaster(*canvas);
    // Without an object of that name the field keeps its default.
    if (engine::GameObject* camera = rt.Find("Main Camera")) spinner->uiCamera = camera->GetComponent<engine::Camera>();
    // A slow start-to-stop: full speed at first, easing down to a standstill.
    spinner->spinSpeedCurve = engine::AnimationCurve({{0, 1, 0, 0}, {0.55f, 0.6f, -1.2f, -1.2f}, {1, 0, -0.4f, 0}});

    const Vector2 centre{0, 60};
    // The 420 sprite is shown at 860, a scale of about 2.05. That puts the studs about 407 from
    // the centre, just outside the wedges' arc at 396.
    engine::Image* rim = ui::Panel(rt, "Rim", window, {0.5f, 0.5f}, centre, {860, 860}, "wheel_rim");
    rim->raycastTarget = false;
    engine::RectTransform* wheel =
        ui::Rect(rt, "Wheel", window, {0.5f, 0.5f}, centre, {2 * WheelRadius, 2 * WheelRadius});
    BuildSegments(rt, wheel);
    spinner->wheelTransform = wheel;
    engine::Image* head =
        ui::Panel(rt, "Head", window, {0.5f, 0.5f}, centre + Vector2{0, WheelRadius - 80}, {84, 105}, "wheel_head");
    // The head hangs by its lower edge, 320 above the wheel's centre, so its tip reaches into the
    // top segment. The position is set again once the pivot has moved.
    head->rectTransform()->SetPivot({0.5f, 0});
    head->rectTransform()->SetAnchoredPosition(centre + Vector2{0, WheelRadius - 80});
    // The head lies over the wheel, so as a ray target it could be hit in place of the segment
    // beneath.
    head->raycastTarget = false;
    spinner->headRectTransform = head->rectTransform();

    constexpr float kSpinLabelSize = 60;  // a round knob: the usual 38 % of its height would crowd its edge
    engine::Button* spin =
        ui::PressButton(rt, "SpinButton", window, {0.5f, 0.5f}, centre, {230, 230}, "SPIN", P::Amber,
                        engine::WhileAlive(spinner, &Reward_Systems::Spinner::StartSpin), kSpinLabelSize);
    spin->gameObject().GetComponent<engine::Image>()->SetSprite(engine::Sprites::Get("ui_knob"));
    spinner->spinButton = spin;
    ui::Label(rt, "Hint", window, {0.5f, 0}, {0, 130}, {960, 70}, "A FREE SPIN EVERY 5 DAYS WON", ui::kSubtitle);
    // Added after the window, so the result draws over the wheel.
    BuildResult(rt, &panel->transform(), spinner);

    engine::Transform* sounds = &rt.CreateGameObject("WheelSounds", &panel->transform())->transform();
    spinner->spinStart = WheelSound(rt, "SpinStart", "wheel_spin_start", sounds);
    spinner->spinLoop = WheelSound(rt, "SpinLoop", "wheel_spin_loop", sounds, true, 0.9f);
    spinner->spinEnd = WheelSound(rt, "SpinEnd", "wheel_spin_end", sounds);
    spinner->detector = WheelSound(rt, "Detector", "wheel_detect", sounds);
    spinner->resultShow = WheelSound(rt, "ResultShow", "wheel_prize", sounds);

    spinner->usageController = &gate;
    // The menu button's gate raises this event, so a press reaches the wheel through the gate. The
    // lambda holds a bare pointer to the spinner, which is also passed along as the second
    // argument.
    gate.onButtonClickWhenAvailable.AddPersistentListener([spinner] { spinner->OpenCloseSpinnerSystem(); }, spinner);
    return panel;
}

}  // namespace content

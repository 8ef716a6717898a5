/*
 * Assembles the battle scene: managers, city, shields and ship, the wave spawner, the layered
 * interface with its popups, the boosters and the intro. Small builders pass plain structs of
 * pointers to one another and store what they make in the fields of WaveSpawner, UiManager,
 * CoinsManager and the intro. Button callbacks reach the managers through References when pressed.
 * BuildMainGameplay fixes the order, because some later steps search the scene by type for
 * components that must already exist, and the intro needs the stage and the text groups.
 */
#include "content/scenes/MainGameplay.h"

#include <algorithm>
#include <vector>

#include "content/BattleParts.h"
#include "content/DrawOrders.h"
#include "content/Layers.h"
#include "content/audio/AudioRig.h"
#include "content/boosters/Boosters.h"
#include "content/home/HomeParts.h"
#include "content/scenes/SceneKit.h"
#include "content/tables/Tables.h"
#include "content/ui/UiKit.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Helpers/CharacterSpacingEffect.h"
#include "game/Helpers/PlayerObjectsTweener.h"
#include "game/Helpers/ShowWhenShieldsInPlace.h"
#include "game/Level_Systems/CitySkyline.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Systems/PlayerController.h"
#include "game/Treasury_Systems/CoinBar.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Ui_Systems/MirrorText.h"
#include "game/Ui_Systems/UITweenManager.h"
#include "game/Ui_Systems/UiManager.h"

namespace content {

namespace {

using engine::Vector2;
using engine::Vector3;
using Management_Systems::References;
namespace P = engine::Palette;

// A popup over the battle; its content goes in `panel`.
struct BattlePopup {
    // The object to switch on and off. The panel is its child and follows it.
    engine::GameObject* root;
    engine::Transform* panel;
};

// Builds the common frame of a battle popup, a dimming shade and a titled card with its fly-in,
// and leaves it switched off. Callers put their content in `panel` and give `root` to the
// UiManager.
BattlePopup Popup(engine::Runtime& rt, engine::Transform* canvas, const std::string& name, const std::string& title,
                  engine::Color accent) {
    engine::RectTransform* root = ui::Fill(rt, name, canvas);
    // The shade fills the layer, so besides dimming the battle it catches taps meant for the
    // interface below.
    auto* shade = root->gameObject().AddComponent<engine::Image>();
    shade->SetColor(P::Void.WithAlpha(0.7f));
    engine::Image* panel = ui::Panel(rt, "Panel", root, {0.5f, 0.5f}, {0, 60}, {860, 1000}, "ui_panel");
    // Sized so the longest title ("NOT ENOUGH COINS") stays on one line.
    ui::Label(rt, "Title", &panel->transform(), {0.5f, 1}, {0, -120}, {840, 120}, title,
              ui::kPopupTitle.WithSize(66).WithColor(accent));
    auto* flyIn = root->gameObject().AddComponent<Ui_Systems::UITweenerExtended>();
    // The row names the card and not the root, so the shade keeps its place while the card moves.
    Ui_Systems::UITweenItemExtended row;
    row.rectTransform = panel->rectTransform();
    // The card is centred at 60 and reaches 500 down from there, so this offset puts its lower
    // edge at 60 + 1400 - 500 = 960 above the middle.
    row.positionOffset = {0, 1400};
    row.rotationOffset = {0, 0, 12};
    // push_back stores a copy, so the row has to be complete by now.
    flyIn->tweenItems.push_back(row);
    root->gameObject().SetActive(false);
    return {&root->gameObject(), &panel->transform()};
}

// A full-screen layer of the canvas drawn (and hit) in its own order, whatever the build order.
engine::Transform* Layer(engine::Runtime& rt, engine::Transform* canvas, const std::string& name, int order) {
    engine::RectTransform* layer = ui::Fill(rt, name, canvas);
    auto* sorting = layer->gameObject().AddComponent<engine::Canvas>();
    // A nested canvas follows its parent's order unless this is on; without it the sortingOrder
    // below would have no effect.
    sorting->overrideSorting = true;
    sorting->sortingOrder = order;
    return layer;
}

// Returns just the number's label, for the caller to hand on; the caption is fixed once built.
engine::Text* PopupNumber(engine::Runtime& rt, engine::Transform* panel, const std::string& caption) {
    ui::Label(rt, "Caption", panel, {0.5f, 0.5f}, {0, 270}, {800, 80}, caption, ui::kCaption.WithSize(48));
    return ui::Label(rt, "Number", panel, {0.5f, 0.5f}, {0, 150}, {800, 180}, "0", ui::kBold.WithSize(140));
}

// The scene's managers and what the other builders hang on them.
struct BattleManagers {
    engine::Transform* root;
    Treasury_Systems::CoinsManager* coins;
};

BattleManagers BuildManagers(engine::Runtime& rt) {
    engine::Transform* root = BuildManagersRoot(rt);
    auto* gameManager = rt.CreateGameObject("GameManager", root)->AddComponent<Management_Systems::GameManager>();
    // The game manager keeps the event system, so both are made here together.
    gameManager->eventSystem = rt.CreateGameObject("EventSystem", root)->AddComponent<engine::EventSystem>();
    BuildAudio(rt, root);
    BuildGameSettings(rt, root);
    auto* coins = rt.CreateGameObject("CoinsManager", root)->AddComponent<Treasury_Systems::CoinsManager>();
    BuildCities(rt, root);
    BuildBattleEffects(rt, root);
    return {root, coins};
}

// What the intro brings in from below: the city, the shield row and the ship.
struct BattleStage {
    // The intro moves the first three. The boosters take the ship itself and the shield row.
    engine::Transform* city;
    engine::Transform* shieldRow;
    engine::Transform* shipCarrier;
    engine::GameObject* ship;
};

BattleStage BuildStage(engine::Runtime& rt) {
    engine::GameObject* city = rt.CreateGameObject("City");
    // The city starts enlarged at y = -3, and BuildIntro sends it to y = -8.6 at scale 1. Its z is
    // 2 in both poses, so it keeps its depth; change the two together.
    city->transform().SetPosition({0, -3.0f, 2});
    city->transform().SetLocalScale({1.6f, 1.6f, 1});
    auto* cityRenderer = city->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("city_0"));
    cityRenderer->sortingOrder = DrawOrder::City;
    city->AddComponent<Level_Systems::CitySkyline>()->skyline = cityRenderer;
    engine::GameObject* shieldRow = rt.CreateGameObject("ShieldRow");
    // The intro starts from here and ends at y = 0. The shields are children of the row, so they
    // travel with it.
    shieldRow->transform().SetPosition({0, -12.0f, 0});
    BuildShields(rt, &shieldRow->transform());
    engine::GameObject* shipCarrier = rt.CreateGameObject("ShipCarrier");
    shipCarrier->transform().SetPosition({0, -12.0f, 0});
    // Position and scale belong to the carrier, so the intro can move and grow it while the ship's
    // own local transform is left alone.
    shipCarrier->transform().SetLocalScale({0.4f, 0.4f, 1});
    engine::GameObject* ship = BuildPlayerShip(rt, &shipCarrier->transform());
    return {&city->transform(), &shieldRow->transform(), &shipCarrier->transform(), ship};
}

// The wave loop, with its five spawn points along the top under the managers.
Level_Systems::WaveSpawner* BuildWaveSpawner(engine::Runtime& rt, engine::Transform* managers) {
    auto* spawner = rt.CreateGameObject("WaveSpawner")->AddComponent<Level_Systems::WaveSpawner>();
    spawner->waveLevels = GetTables().waves;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* point = rt.CreateGameObject("SpawnPoint", managers);
        // Gives x = -3.2, -1.6, 0, 1.6 and 3.2: even steps, symmetric about the middle, at one
        // height.
        point->transform().SetPosition({-3.2f + 1.6f * i, 10.5f, 0});
        spawner->spawnPoints.emplace_back(&point->transform());
    }
    return spawner;
}

// The battle's canvas and the layers over its own interface.
struct BattleCanvas {
    // The root carries the battle interface itself. The three layers are its children, each with a
    // sorting order of its own.
    engine::Transform* root;
    engine::Transform* panelLayer;
    engine::Transform* balanceLayer;
    engine::Transform* popupLayer;
};

BattleCanvas BuildBattleCanvas(engine::Runtime& rt) {
    engine::Canvas* canvasComponent = BuildCanvas(rt);
    engine::Transform* canvas = &canvasComponent->transform();
    // Battle interface at 0, the upgrades panel over it, the coins over the panel (the balance
    // shows while shopping), the hint over both, and the popups over everything.
    BattleCanvas layers{canvas, Layer(rt, canvas, "PanelLayer", CanvasOrder::Panel),
                        Layer(rt, canvas, "BalanceLayer", CanvasOrder::Balance),
                        Layer(rt, canvas, "PopupLayer", CanvasOrder::Popup)};
    // The canvas does not exist yet when the managers are built, so the effects manager gets it
    // here. The search takes in inactive objects, and if it finds none the step is skipped.
    if (auto* effects = rt.FindFirstObjectByType<Effects_Systems::EffectsManager>(true)) {
        effects->mainCanvas = canvasComponent;
    }
    return layers;
}

// Top: the wave bar and the coins, on a shade that dims the enemies under them.
void BuildTopBar(engine::Runtime& rt, const BattleCanvas& canvas, Level_Systems::WaveSpawner* spawner,
                 Treasury_Systems::CoinsManager* coins) {
    BuildHudShade(rt, canvas.root);
    // A fill of 624 by 40 in a bar of 640 by 56 leaves a margin of 8 on each side.
    engine::Image* fill = BuildFilledBar(rt, "WaveBar", canvas.root, {0.5f, 1}, {-110, -90}, {640, 56}, {624, 40},
                                         engine::Color::White());
    // The bar begins empty, before the spawner is given it.
    fill->SetFillAmount(0);
    spawner->waveSlider = fill;
    // BuildWalletBar hands the number label back through this variable, so it is read after the
    // call.
    engine::Text* amount = nullptr;
    auto* coinBar = BuildWalletBar<Treasury_Systems::CoinBar>(
        rt, canvas.balanceLayer, {"CoinBar", {1, 1}, {-170, -90}, "CoinIcon", "ui_coin", P::Amber}, amount);
    coinBar->coinText = amount;
    coins->coinBar = coinBar;
}

// Bottom: the city and the day, in a group the intro shows (returned).
engine::CanvasGroup* BuildBottomTexts(engine::Runtime& rt, engine::Transform* canvas, Ui_Systems::UiManager* ui) {
    engine::RectTransform* bottom = ui::Fill(rt, "BottomTexts", canvas);
    auto* group = bottom->gameObject().AddComponent<engine::CanvasGroup>();
    // The group spans the whole screen, so it must let taps through to the buttons.
    group->blocksRaycasts = false;
    // `ui` is both the parameter and the namespace here. A name before :: is looked up among
    // namespaces and types alone, so ui::Label still finds the kit. The box is 560 wide and
    // centred at kEdge + 280, so the text starts at kEdge.
    ui->cityNameTxt =
        ui::Label(rt, "CityName", bottom, {0, 0}, {ui::kEdge + 280, 70}, {560, 70}, "",
                  {.size = 40, .color = P::Cyan, .bold = true, .alignment = engine::TextAnchor::MiddleLeft});
    ui->dayTxt = ui::Label(rt, "Day", bottom, {1, 0}, {-ui::kEdge - 150, 70}, {300, 70}, "",
                           ui::kBold.WithSize(40).WithAlignment(engine::TextAnchor::MiddleRight));
    return group;
}

// The day panel in the middle, shown by the intro; returns its group, which the intro fades.
engine::CanvasGroup* BuildDayPanel(engine::Runtime& rt, engine::Transform* canvas, Ui_Systems::UiManager* ui) {
    engine::RectTransform* dayPanel = ui::Rect(rt, "DayPanel", canvas, {0.5f, 0.5f}, {0, 260}, {1000, 360});
    auto* dayGroup = dayPanel->gameObject().AddComponent<engine::CanvasGroup>();
    // Invisible but still active, so the intro can bring the panel in by changing the alpha alone.
    dayGroup->SetAlpha(0);
    dayGroup->blocksRaycasts = false;
    ui->cityNameMiddle = ui::Label(rt, "CityNameMiddle", dayPanel, {0.5f, 0.5f}, {0, 70}, {1000, 120}, "",
                                   ui::kBold.WithSize(72).WithColor(P::Cyan));
    ui->dayTextMiddle =
        ui::Label(rt, "DayMiddle", dayPanel, {0.5f, 0.5f}, {0, -60}, {1000, 120}, "", ui::kBold.WithSize(96));
    // The city name gets a spacing limit of its own; the day line keeps the component's default.
    ui->cityNameMiddle->gameObject().AddComponent<Helpers::CharacterSpacingEffect>()->maxSpacing = 30;
    ui->dayTextMiddle->gameObject().AddComponent<Helpers::CharacterSpacingEffect>();
    return dayGroup;
}

// The boss warning: a red pill with its text on one line, readable over any wave.
void BuildBossWarning(engine::Runtime& rt, engine::Transform* canvas, Ui_Systems::UiManager* ui) {
    engine::Image* boss = ui::Panel(rt, "BossWarning", canvas, {0.5f, 0.5f}, {0, 500}, {960, 130}, "ui_pill", P::Red);
    // The pill lies across the battle, so it must not take touches itself.
    boss->raycastTarget = false;
    ui::Label(rt, "Text", &boss->transform(), {0.5f, 0.5f}, {0, 0}, {900, 110}, "WARNING: BOSS APPROACHING",
              ui::kBold.WithSize(50));
    boss->gameObject().AddComponent<Ui_Systems::BossWarningPanel>();
    // Stays hidden until something switches it on through the UiManager's pointer below.
    boss->gameObject().SetActive(false);
    ui->bossWarningPanel = &boss->gameObject();
}

// The button that opens the upgrades panel, then the panel, which covers it.
void BuildUpgrades(engine::Runtime& rt, const BattleCanvas& canvas, Ui_Systems::UiManager* ui) {
    // The button covers 170 - 55 = 115 to 225 from the bottom. The bottom texts end at 70 + 35 =
    // 105, so the two are 10 apart.
    ui::Pill(ui::TextButton(rt, "UpgradesButton", canvas.root, {0, 0}, {ui::kEdge + 150, 170}, {300, 110}, "UPGRADES",
                            P::Lime.WithAlpha(0.85f), [] { References::UiManager->OpenUpgradesPanel(); }));
    ui->upgradePanel = BuildUpgradesPanel(rt, canvas.panelLayer);
}

// A reload resumes the game before it loads.
void PlayNextDay() { References::WaveSpawner->ReloadSameScene(); }
// Looks the manager up at the press and captures nothing, so both sets of popup buttons can share
// it.
void GoHome() { References::UiManager->GoToHomeScene(); }

// Serves the level-up and the level-cleared popups. From the card's bottom, HOME covers 45 to 155
// and NEXT DAY 185 to 315, a gap of 30.
void AddNextDayButtons(engine::Runtime& rt, engine::Transform* panel) {
    ui::Pill(ui::TextButton(rt, "NextButton", panel, {0.5f, 0}, {0, 250}, {560, 130}, "NEXT DAY",
                            P::Cyan.WithAlpha(0.9f), PlayNextDay));
    ui::Pill(ui::TextButton(rt, "HomeButton", panel, {0.5f, 0}, {0, 100}, {560, 110}, "HOME", P::Slate, GoHome));
}

// Three buttons, from the bottom: HOME at 45 to 155, TRY AGAIN at 180 to 300, RESTORE SHIELDS at
// 325 to 455. The popup's number begins at 500 + 150 - 90 = 560, so even this taller stack stays
// clear of it.
void AddGameOverButtons(engine::Runtime& rt, engine::Transform* panel) {
    ui::Pill(ui::TextButton(rt, "RestoreButton", panel, {0.5f, 0}, {0, 390}, {640, 130}, "RESTORE SHIELDS",
                            P::Lime.WithAlpha(0.9f),
                            [] { References::WaveSpawner->ReloadSameSceneWithFullShieldsRestored(); }));
    // Uses the same handler as NEXT DAY: both reload the scene, and nothing here says which day to
    // play.
    ui::Pill(ui::TextButton(rt, "RetryButton", panel, {0.5f, 0}, {0, 240}, {640, 120}, "TRY AGAIN",
                            P::Cyan.WithAlpha(0.9f), PlayNextDay));
    ui::Pill(ui::TextButton(rt, "HomeButton", panel, {0.5f, 0}, {0, 100}, {640, 110}, "HOME", P::Slate, GoHome));
}

void AddNoCashButton(engine::Runtime& rt, engine::Transform* panel) {
    // The label is named by a shared constant and its text starts empty. No pointer to it is
    // stored here, so the name is what identifies it; a literal in its place could drift from the
    // constant.
    ui::Label(rt, kNoCashReason, panel, {0.5f, 0.5f}, {0, 80}, {780, 260}, "", ui::kBold.WithSize(54));
    ui::Pill(ui::TextButton(rt, "OkButton", panel, {0.5f, 0}, {0, 140}, {480, 130}, "OK", P::Amber.WithAlpha(0.9f),
                            [] { References::UiManager->ShowNoCashPopup(false); }));
}

// The level-up, level-cleared, game-over and no-cash popups. The level-cleared and game-over
// popups show one shared number.
void BuildPopups(engine::Runtime& rt, const BattleCanvas& canvas, Ui_Systems::UiManager* ui) {
    // The UiManager has a single currLevelTxt, while two popups show that number. This tiny
    // transparent label receives it and the mirrors below read from it, so it has to stay in the
    // scene although nobody sees it.
    engine::Text* sharedNumber = ui::Label(rt, "CurrLevel", canvas.root, {0.5f, 0.5f}, {0, 0}, {10, 10}, "",
                                           {.size = 10, .color = engine::Color::Clear()});
    ui->currLevelTxt = sharedNumber;

    const BattlePopup levelUp = Popup(rt, canvas.popupLayer, "LevelUpPopup", "CITY SECURED", P::Lime);
    // This popup has a number of its own, apart from the shared one.
    ui->unlockedLevelTxt = PopupNumber(rt, levelUp.panel, "LEVEL");
    const BattlePopup cleared = Popup(rt, canvas.popupLayer, "LevelClearedPopup", "DAY CLEARED", P::Cyan);
    const BattlePopup gameOver = Popup(rt, canvas.popupLayer, "GameOverPopup", "SHIELDS DOWN", P::Red);
    const BattlePopup noCash = Popup(rt, canvas.popupLayer, "NoCashPopup", "NOT ENOUGH COINS", P::Amber);
    // The loop works on copies, but a BattlePopup holds just pointers, so the copies refer to the
    // same popups.
    for (auto [popup, caption] : {std::pair{cleared, "DAY"}, std::pair{gameOver, "DAYS SURVIVED"}}) {
        // Sits on the popup's root, so the mirror is switched on and off together with the popup
        // it serves.
        auto* mirror = popup.root->AddComponent<Ui_Systems::MirrorText>();
        mirror->source = sharedNumber;
        mirror->target = PopupNumber(rt, popup.panel, caption);
    }
    AddNextDayButtons(rt, levelUp.panel);
    AddNextDayButtons(rt, cleared.panel);
    AddGameOverButtons(rt, gameOver.panel);
    AddNoCashButton(rt, noCash.panel);
    ui->levelUpPopup = levelUp.root;
    ui->levelClearedPopup = cleared.root;
    ui->gameOverPopup = gameOver.root;
    ui->noCashPopup = noCash.root;
}

// The fire-rate upgrade drives the ship's main guns.
void WireFireRateUpgrade(engine::Runtime& rt) {
    // Both searches take in inactive objects. They go by type, so this has to run once the ship
    // and the upgrade component exist; if either is missing, nothing is connected.
    auto* implementer = rt.FindFirstObjectByType<Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer>(true);
    auto* player = rt.FindFirstObjectByType<Player_Systems::PlayerController>(true);
    if (implementer && player) implementer->mainShooterPs = player->allFiringParticles;
}

// The intro: from off-screen to the battle placement.
void BuildIntro(engine::Runtime& rt, engine::Transform* managers, const BattleStage& stage,
                engine::CanvasGroup* dayGroup, engine::CanvasGroup* bottomTexts) {
    auto* intro = rt.CreateGameObject("PlayerObjectsTweener", managers)->AddComponent<Helpers::PlayerObjectsTweener>();
    // These end poses pair with the start poses in BuildStage. The ship's carrier goes from y =
    // -12 at scale 0.4 to y = -2.6 at scale 1, and the shield row from y = -12 to 0. The city
    // moves down instead, from -3 to -8.6, while it shrinks from 1.6 to 1.
    intro->cityTransform = stage.city;
    intro->endPosCity = {0, -8.6f, 2};
    intro->endScaleCity = {1, 1, 1};
    intro->shieldTransform = stage.shieldRow;
    intro->endPosShield = {0, 0, 0};
    intro->endScaleShield = {1, 1, 1};
    intro->shipTransform = stage.shipCarrier;
    intro->endPosShip = {0, -2.6f, 0};
    intro->endScaleShip = {1, 1, 1};
    intro->duration = 1.5f;
    intro->panelGroup = dayGroup;

    // Shares the intro's object and refers to it; the groups added below are the ones it is to
    // show.
    auto* show = intro->gameObject().AddComponent<Helpers::ShowWhenShieldsInPlace>();
    show->intro = intro;
    show->groups.emplace_back(bottomTexts);
    // The shields' total sits on its own canvas beside the bottom texts.
    auto* shields = rt.FindFirstObjectByType<Player_Booster_Systems::Mechanics::ShieldsManager>(true);
    // Copes with a missing manager and a missing label alike: either way `total` is null and the
    // block is skipped.
    if (engine::Text* total = shields ? shields->shieldsHealthPercentageText.Get() : nullptr) {
        // The group goes on the label's parent, so whatever else hangs there is shown and hidden
        // along with the number.
        engine::GameObject& hud = total->transform().parent()->gameObject();
        engine::CanvasGroup* group = hud.GetComponent<engine::CanvasGroup>();
        // An existing group is reused, which avoids a second one on the same object.
        if (!group) group = hud.AddComponent<engine::CanvasGroup>();
        group->blocksRaycasts = false;
        show->groups.emplace_back(group);
    }
}

}  // namespace

void BuildMainGameplay(engine::Runtime& rt) {
    // Comes before the first object is created, so the layers are ready for whatever uses them.
    SetUpLayers();
    BuildCameraAndSky(rt);
    BattleManagers managers = BuildManagers(rt);
    BattleStage stage = BuildStage(rt);
    Level_Systems::WaveSpawner* spawner = BuildWaveSpawner(rt, managers.root);

    BattleCanvas canvas = BuildBattleCanvas(rt);
    BuildTopBar(rt, canvas, spawner, managers.coins);
    // Made before the interface builders, which store their labels and panels in it.
    auto* ui = rt.CreateGameObject("UiManager", managers.root)->AddComponent<Ui_Systems::UiManager>();
    engine::CanvasGroup* bottomTexts = BuildBottomTexts(rt, canvas.root, ui);
    engine::CanvasGroup* dayGroup = BuildDayPanel(rt, canvas.root, ui);
    BuildBossWarning(rt, canvas.root, ui);
    BuildUpgrades(rt, canvas, ui);
    BuildPopups(rt, canvas, ui);
    BuildTutorialHint(rt, canvas.root);
    // The booster popup and its jumping icon sit on the popup layer.
    BuildBoosters(rt, {.managers = managers.root,
                       .canvas = canvas.root,
                       .popups = canvas.popupLayer,
                       .ship = &stage.ship->transform(),
                       .shieldRow = stage.shieldRow});

    // Comes after the ship and the boosters, since it searches the scene for finished components.
    WireFireRateUpgrade(rt);
    // Needs the stage, both text groups and the shields' total, so it follows the builders that
    // make them.
    BuildIntro(rt, managers.root, stage, dayGroup, bottomTexts);
    BuildLogOverlay(rt);
}

}  // namespace content

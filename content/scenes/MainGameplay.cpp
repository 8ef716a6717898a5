#include "content/scenes/MainGameplay.h"

#include "content/BattleParts.h"
#include "content/Layers.h"
#include "content/audio/AudioRig.h"
#include "content/boosters/Boosters.h"
#include "content/home/HomeParts.h"
#include "content/tables/Tables.h"
#include "content/ui/UiKit.h"
#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Helpers/CharacterSpacingEffect.h"
#include "game/Helpers/PlayerObjectsTweener.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Systems/PlayerController.h"
#include "game/Treasury_Systems/CoinBar.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Ui_Systems/UITweenManager.h"
#include "game/Ui_Systems/UiManager.h"

namespace content {

namespace {

using engine::Vector2;
using engine::Vector3;
using Management_Systems::References;
namespace P = engine::Palette;

// Shows the shared result number inside each popup that carries one.
class MirrorText : public engine::Component {
public:
    engine::Ref<engine::Text> source{"source"};
    engine::Ref<engine::Text> target{"target"};
    void LateUpdate() override {
        if (source && target && target->text() != source->text()) target->SetText(source->text());
    }
};

// Shows the skyline of the city being defended: the stored day's city at once, so the intro
// flies in the right one, then the spawner's city whenever its wave changes.
class CitySkyline : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> skyline{"skyline"};

    void Start() override {
        auto* spawner = References::WaveSpawner.Get();
        seenLevel_ = spawner ? spawner->currentLevel : 0;
        int stored = engine::Prefs::GetInt(Management_Systems::GameDataKeys::LevelKey, 0);
        if (spawner && (stored < 0 || stored >= static_cast<int>(spawner->waveLevels.size()))) stored = 0;
        Show(stored);
    }
    void LateUpdate() override {
        auto* spawner = References::WaveSpawner.Get();
        if (!spawner || spawner->currentLevel == seenLevel_) return;
        seenLevel_ = spawner->currentLevel;
        Show(seenLevel_);
    }

private:
    void Show(int level) {
        auto* cities = References::CitiesAndPopups.Get();
        const Level_Systems::CitiesAndPopupData* city = cities ? cities->GetCurrentCity(level) : nullptr;
        if (city && skyline && engine::Sprites::Has(city->citySprite)) skyline->SetSprite(engine::Sprites::Get(city->citySprite));
    }
    int seenLevel_ = 0;
};

engine::GameObject* Popup(engine::Runtime& rt, engine::Transform* canvas, const std::string& name,
                          const std::string& title, engine::Color accent) {
    engine::RectTransform* root = ui::Fill(rt, name, canvas);
    auto* shade = root->gameObject().AddComponent<engine::Image>();
    shade->SetColor(P::Void.WithAlpha(0.7f));
    engine::Image* panel = ui::Panel(rt, "Panel", root, {0.5f, 0.5f}, {0, 60}, {860, 1000}, "ui_panel", engine::Color::White());
    // Sized so the longest title ("NOT ENOUGH COINS") stays on one line.
    ui::Label(rt, "Title", &panel->transform(), {0.5f, 1}, {0, -120}, {840, 120}, title, 66, accent, true);
    auto* flyIn = root->gameObject().AddComponent<Ui_Systems::UITweenerExtended>();
    Ui_Systems::UITweenItemExtended row;
    row.rectTransform = panel->rectTransform();
    row.positionOffset = {0, 1400};
    row.rotationOffset = {0, 0, 12};
    flyIn->tweenItems.push_back(row);
    root->gameObject().SetActive(false);
    return &root->gameObject();
}

// A full-screen layer of the canvas drawn (and hit) in its own order, whatever the build order.
engine::Transform* Layer(engine::Runtime& rt, engine::Transform* canvas, const std::string& name, int order) {
    engine::RectTransform* layer = ui::Fill(rt, name, canvas);
    auto* sorting = layer->gameObject().AddComponent<engine::Canvas>();
    sorting->overrideSorting = true;
    sorting->sortingOrder = order;
    return layer;
}

engine::Text* PopupNumber(engine::Runtime& rt, engine::GameObject* popup, const std::string& caption) {
    engine::Transform* panel = popup->transform().Find("Panel");
    ui::Label(rt, "Caption", panel, {0.5f, 0.5f}, {0, 270}, {800, 80}, caption, 48, P::Slate, true);
    return ui::Label(rt, "Number", panel, {0.5f, 0.5f}, {0, 150}, {800, 180}, "0", 140, P::White, true);
}

}  // namespace

void BuildMainGameplay(engine::Runtime& rt) {
    SetUpLayers();
    const Tables& tables = GetTables();

    // Camera and scenery.
    engine::GameObject* cameraObject = rt.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 9.0f;
    camera->backgroundColor = P::Space;
    engine::GameObject* background = rt.CreateGameObject("Background");
    background->transform().SetPosition({0, 0, 5});
    auto* bg = background->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("bg_space"));
    bg->sortingOrder = -100;

    // Managers.
    engine::GameObject* managers = rt.CreateGameObject("Managers");
    managers->AddComponent<References>();
    auto* gameManager = rt.CreateGameObject("GameManager", &managers->transform())->AddComponent<Management_Systems::GameManager>();
    auto* eventSystem = rt.CreateGameObject("EventSystem", &managers->transform())->AddComponent<engine::EventSystem>();
    gameManager->eventSystem = eventSystem;
    BuildAudio(rt, &managers->transform());
    rt.CreateGameObject("GameSettings", &managers->transform())->AddComponent<Management_Systems::GameSettings>()->settingsData =
        &Management_Systems::GameSettingsData::Shared();
    auto* coins = rt.CreateGameObject("CoinsManager", &managers->transform())->AddComponent<Treasury_Systems::CoinsManager>();
    auto* cities = rt.CreateGameObject("CitiesAndPopups", &managers->transform())->AddComponent<Level_Systems::CitiesAndPopups>();
    cities->citiesAndPopups = tables.cities;
    BuildBattleEffects(rt, &managers->transform());

    // The city, the shield row and the ship: the intro brings them in.
    engine::GameObject* city = rt.CreateGameObject("City");
    city->transform().SetPosition({0, -3.0f, 2});
    city->transform().SetLocalScale({1.6f, 1.6f, 1});
    auto* cityRenderer = city->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("city_0"));
    cityRenderer->sortingOrder = -50;
    city->AddComponent<CitySkyline>()->skyline = cityRenderer;
    engine::GameObject* shieldRow = rt.CreateGameObject("ShieldRow");
    shieldRow->transform().SetPosition({0, -12.0f, 0});
    BuildShields(rt, &shieldRow->transform());
    engine::GameObject* shipCarrier = rt.CreateGameObject("ShipCarrier");
    shipCarrier->transform().SetPosition({0, -12.0f, 0});
    shipCarrier->transform().SetLocalScale({0.4f, 0.4f, 1});
    engine::GameObject* ship = BuildPlayerShip(rt, &shipCarrier->transform());

    // The wave loop.
    engine::GameObject* spawnerObject = rt.CreateGameObject("WaveSpawner");
    auto* spawner = spawnerObject->AddComponent<Level_Systems::WaveSpawner>();
    spawner->waveLevels = tables.waves;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* point = rt.CreateGameObject("SpawnPoint", &managers->transform());
        point->transform().SetPosition({-3.2f + 1.6f * i, 10.5f, 0});
        spawner->spawnPoints.emplace_back(&point->transform());
    }

    // The interface.
    engine::GameObject* canvasObject = rt.CreateGameObjectWith<engine::RectTransform>("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    engine::Transform* canvas = &canvasObject->transform();
    // Battle interface at 0, the upgrades panel over it, the coins over the panel (the balance
    // shows while shopping), the hint over both, and the popups over everything.
    engine::Transform* panelLayer = Layer(rt, canvas, "PanelLayer", kPanelOrder);
    engine::Transform* balanceLayer = Layer(rt, canvas, "BalanceLayer", kBalanceOrder);
    engine::Transform* popupLayer = Layer(rt, canvas, "PopupLayer", kPopupOrder);
    if (auto* effects = rt.FindFirstObjectByType<Effects_Systems::EffectsManager>(true)) {
        effects->mainCanvas = canvasObject->GetComponent<engine::Canvas>();
    }

    // Top: the wave bar and the coins, on a shade that dims the enemies under them.
    BuildHudShade(rt, canvas);
    engine::Image* frame = ui::Panel(rt, "WaveBar", canvas, {0.5f, 1}, {-110, -90}, {640, 56}, "ui_bar_frame", engine::Color::White());
    engine::Image* fill = ui::Panel(rt, "Fill", &frame->transform(), {0.5f, 0.5f}, {0, 0}, {624, 40}, "ui_bar_fill", engine::Color::White());
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    spawner->waveSlider = fill;
    engine::Image* coinFrame = ui::Panel(rt, "CoinBar", balanceLayer, {1, 1}, {-170, -90}, {280, 80}, "ui_bar_frame", engine::Color::White());
    ui::Panel(rt, "CoinIcon", &coinFrame->transform(), {0, 0.5f}, {40, 0}, {64, 64}, "ui_coin", engine::Color::White());
    auto* coinBar = coinFrame->gameObject().AddComponent<Treasury_Systems::CoinBar>();
    coinBar->coinText = ui::Label(rt, "Amount", &coinFrame->transform(), {0.5f, 0.5f}, {30, 0}, {190, 70}, "", 48, P::Amber, true, engine::TextAnchor::MiddleRight);
    engine::Image* flash = ui::Panel(rt, "Flash", &coinFrame->transform(), {0.5f, 0.5f}, {0, 0}, {280, 80}, "ui_bar_frame", P::White.WithAlpha(0.0f));
    flash->raycastTarget = false;
    coinBar->flashImage = flash;
    coins->coinBar = coinBar;

    // Bottom: the city and the day.
    auto* ui = rt.CreateGameObject("UiManager", &managers->transform())->AddComponent<Ui_Systems::UiManager>();
    ui->cityNameTxt = ui::Label(rt, "CityName", canvas, {0, 0}, {ui::kEdge + 280, 70}, {560, 70}, "", 40, P::Cyan, true, engine::TextAnchor::MiddleLeft);
    ui->dayTxt = ui::Label(rt, "Day", canvas, {1, 0}, {-ui::kEdge - 150, 70}, {300, 70}, "", 40, P::White, true, engine::TextAnchor::MiddleRight);

    // The day panel in the middle, shown by the intro.
    engine::RectTransform* dayPanel = ui::Rect(rt, "DayPanel", canvas, {0.5f, 0.5f}, {0, 260}, {1000, 360});
    auto* dayGroup = dayPanel->gameObject().AddComponent<engine::CanvasGroup>();
    dayGroup->SetAlpha(0);
    dayGroup->blocksRaycasts = false;
    ui->cityNameMiddle = ui::Label(rt, "CityNameMiddle", dayPanel, {0.5f, 0.5f}, {0, 70}, {1000, 120}, "", 72, P::Cyan, true);
    ui->dayTextMiddle = ui::Label(rt, "DayMiddle", dayPanel, {0.5f, 0.5f}, {0, -60}, {1000, 120}, "", 96, P::White, true);
    ui->cityNameMiddle->gameObject().AddComponent<Helpers::CharacterSpacingEffect>()->maxSpacing = 30;
    ui->dayTextMiddle->gameObject().AddComponent<Helpers::CharacterSpacingEffect>();

    // The boss warning.
    // A red pill with its text on one line, readable over any wave.
    engine::Image* boss = ui::Panel(rt, "BossWarning", canvas, {0.5f, 0.5f}, {0, 500}, {960, 130}, "ui_pill", P::Red);
    boss->raycastTarget = false;
    ui::Label(rt, "Text", &boss->transform(), {0.5f, 0.5f}, {0, 0}, {900, 110}, "WARNING: BOSS APPROACHING", 50, P::White, true);
    boss->gameObject().AddComponent<Ui_Systems::BossWarningPanel>();
    boss->gameObject().SetActive(false);
    ui->bossWarningPanel = &boss->gameObject();

    // The button that opens the upgrades panel, then the panel, which covers it.
    ui::Pill(ui::TextButton(rt, "UpgradesButton", canvas, {0, 0}, {ui::kEdge + 150, 170}, {300, 110}, "UPGRADES", P::Lime.WithAlpha(0.85f),
                   [] { References::UiManager->OpenUpgradesPanel(); }));
    ui->upgradePanel = BuildUpgradesPanel(rt, panelLayer);

    // Popups. The level-cleared and game-over popups show one shared number.
    engine::Text* sharedNumber = ui::Label(rt, "CurrLevel", canvas, {0.5f, 0.5f}, {0, 0}, {10, 10}, "", 10, engine::Color::Clear());
    ui->currLevelTxt = sharedNumber;

    engine::GameObject* levelUp = Popup(rt, popupLayer, "LevelUpPopup", "CITY SECURED", P::Lime);
    ui->unlockedLevelTxt = PopupNumber(rt, levelUp, "LEVEL");
    engine::GameObject* cleared = Popup(rt, popupLayer, "LevelClearedPopup", "DAY CLEARED", P::Cyan);
    engine::GameObject* gameOver = Popup(rt, popupLayer, "GameOverPopup", "SHIELDS DOWN", P::Red);
    engine::GameObject* noCash = Popup(rt, popupLayer, "NoCashPopup", "NOT ENOUGH COINS", P::Amber);
    for (auto [popup, caption] : {std::pair{cleared, "DAY"}, std::pair{gameOver, "DAYS SURVIVED"}}) {
        auto* mirror = popup->AddComponent<MirrorText>();
        mirror->source = sharedNumber;
        mirror->target = PopupNumber(rt, popup, caption);
    }
    auto next = [] {
        // A reload resumes the game before it loads.
        References::WaveSpawner->ReloadSameScene();
    };
    auto home = [] { References::UiManager->GoToHomeScene(); };
    for (engine::GameObject* popup : {levelUp, cleared}) {
        engine::Transform* panel = popup->transform().Find("Panel");
        ui::Pill(ui::TextButton(rt, "NextButton", panel, {0.5f, 0}, {0, 250}, {560, 130}, "NEXT DAY", P::Cyan.WithAlpha(0.9f), next));
        ui::Pill(ui::TextButton(rt, "HomeButton", panel, {0.5f, 0}, {0, 100}, {560, 110}, "HOME", P::Slate, home));
    }
    {
        engine::Transform* panel = gameOver->transform().Find("Panel");
        ui::Pill(ui::TextButton(rt, "RestoreButton", panel, {0.5f, 0}, {0, 390}, {640, 130}, "RESTORE SHIELDS", P::Lime.WithAlpha(0.9f),
                       [] { References::WaveSpawner->ReloadSameSceneWithFullShieldsRestored(); }));
        ui::Pill(ui::TextButton(rt, "RetryButton", panel, {0.5f, 0}, {0, 240}, {640, 120}, "TRY AGAIN", P::Cyan.WithAlpha(0.9f), next));
        ui::Pill(ui::TextButton(rt, "HomeButton", panel, {0.5f, 0}, {0, 100}, {640, 110}, "HOME", P::Slate, home));
    }
    {
        engine::Transform* panel = noCash->transform().Find("Panel");
        ui::Pill(ui::TextButton(rt, "OkButton", panel, {0.5f, 0}, {0, 140}, {480, 130}, "OK", P::Amber.WithAlpha(0.9f),
                       [] { References::UiManager->ShowNoCashPopup(false); }));
    }
    ui->levelUpPopup = levelUp;
    ui->levelClearedPopup = cleared;
    ui->gameOverPopup = gameOver;
    ui->noCashPopup = noCash;
    BuildTutorialHint(rt, canvas);
    // The booster popup and its jumping icon sit on the popup layer.
    BuildBoosters(rt, {&managers->transform(), canvas, popupLayer, &ship->transform(), &shieldRow->transform()});

    // The fire-rate upgrade drives the ship's main guns.
    auto* implementer = rt.FindFirstObjectByType<Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer>(true);
    auto* player = rt.FindFirstObjectByType<Player_Systems::PlayerController>(true);
    if (implementer && player) implementer->mainShooterPs = player->allFiringParticles;

    // The intro: from off-screen to the battle placement.
    auto* intro = rt.CreateGameObject("PlayerObjectsTweener", &managers->transform())->AddComponent<Helpers::PlayerObjectsTweener>();
    intro->cityTransform = &city->transform();
    intro->endPosCity = {0, -8.6f, 2};
    intro->endScaleCity = {1, 1, 1};
    intro->shieldTransform = &shieldRow->transform();
    intro->endPosShield = {0, 0, 0};
    intro->endScaleShield = {1, 1, 1};
    intro->shipTransform = &shipCarrier->transform();
    intro->endPosShip = {0, -2.6f, 0};
    intro->endScaleShip = {1, 1, 1};
    intro->duration = 1.5f;
    intro->panelGroup = dayGroup;
    BuildLogOverlay(rt);
}

}  // namespace content

/*
 * Assembles the home screen: managers first, then the canvas with wallets, city view, level strip
 * and play button, and last the bottom menu with the panels it opens. The builders create objects
 * and store pointers to them in manager fields, chiefly those of HomePanel and
 * BottomMenuButtonsManager. Button callbacks go the other way and mostly reach the managers
 * through References when pressed. The order in BuildHome matters: the menu rows must exist before
 * WireBottomMenu binds panels to them, and the wheel's gate, added there, must exist before the
 * play-more popup asks for it.
 */
#include "content/scenes/Home.h"

#include <string>

#include "content/audio/AudioRig.h"
#include "content/home/HomeParts.h"
#include "content/rewards/RewardPanels.h"
#include "content/scenes/SceneKit.h"
#include "content/ui/UiKit.h"
#include "engine/core/Format.h"
#include "engine/core/Prefs.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/Material.h"
#include "engine/render/Palette.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/Effects_Systems/CityImageEffect.h"
#include "game/Helpers/ImageFlicker.h"
#include "game/Helpers/PresentationHelpers.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Management_Systems/References.h"
#include "game/Sectors_System/SectorManager.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Treasury_Systems/GemsManager.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"
#include "game/Ui_Systems/ButtonUsageController.h"
#include "game/Ui_Systems/DaysUntilTheWheel.h"
#include "game/Ui_Systems/HideWhileMenuPanelShows.h"
#include "game/Ui_Systems/HomePanel.h"
#include "game/Ui_Systems/ShowStoredProgressAtOnce.h"
#include "game/Ui_Systems/UIButtonClicker.h"

namespace content {

namespace {

namespace P = engine::Palette;
using engine::Vector2;
using Management_Systems::References;
using Ui_Systems::BottomMenuButtonType;

// Pointers to components that live in the scene, handed to the builders by const reference. The
// builders can still fill the managers through it, since const covers the pointers and not the
// objects behind them.
struct HomeManagers {
    engine::Transform* root;
    Treasury_Systems::CoinsManager* coins;
    Treasury_Systems::GemsManager* gems;
    Management_Systems::GameSettings* settings;
    Ui_Systems::BottomMenuButtonsManager* menu;
    Ui_Systems::HomePanel* home;
};

HomeManagers BuildManagers(engine::Runtime& rt) {
    engine::Transform* root = BuildManagersRoot(rt);
    rt.CreateGameObject("EventSystem", root)->AddComponent<engine::EventSystem>();
    BuildAudio(rt, root);
    // Filled by position, so these values follow the member order. The five nulls are replaced
    // before the return.
    HomeManagers m{root, nullptr, nullptr, nullptr, nullptr, nullptr};
    m.coins = rt.CreateGameObject("CoinsManager", root)->AddComponent<Treasury_Systems::CoinsManager>();
    m.gems = rt.CreateGameObject("GemsManager", root)->AddComponent<Treasury_Systems::GemsManager>();
    BuildCities(rt, root);
    m.settings = BuildGameSettings(rt, root);
    m.menu = rt.CreateGameObject("BottomMenu", root)->AddComponent<Ui_Systems::BottomMenuButtonsManager>();
    // BuildBottomMenu reads this colour for its buttons, so it has to be set before the menu is
    // built.
    m.menu->normalColor = P::Slate;
    m.menu->highlightColor = P::Teal;
    m.home = rt.CreateGameObject("HomePanel", root)->AddComponent<Ui_Systems::HomePanel>();
    m.home->gameObject().AddComponent<Ui_Systems::ShowStoredProgressAtOnce>();
    m.home->completedColor = P::Lime;
    m.home->currentColor = P::Amber;
    m.home->upcomingColor = P::Mist;
    return m;
}

void BuildTopBar(engine::Runtime& rt, engine::Transform* canvas, const HomeManagers& m) {
    // Both BuildWalletBar calls hand their number label back through this one variable, so the
    // first label is stored in its bar before the second call overwrites it.
    engine::Text* amount = nullptr;
    auto* coinBar = BuildWalletBar<Treasury_Systems::CoinBar>(
        rt, canvas, {"CoinBar", {1, 1}, {-170, -80}, "Icon", "ui_coin", P::Amber}, amount);
    coinBar->coinText = amount;
    m.coins->coinBar = coinBar;
    auto* gemBar = BuildWalletBar<Treasury_Systems::GemsBar>(
        rt, canvas, {"GemsBar", {0, 1}, {170, -80}, "Icon", "ui_gem", P::Violet}, amount);
    gemBar->gemText = amount;
    // The gems manager's field is called coinBar as well, but it takes the GemsBar.
    m.gems->coinBar = gemBar;

    engine::Image* rank = ui::Panel(rt, "Rank", canvas, {0.5f, 1}, {0, -80}, {220, 110}, "ui_panel");
    ui::Label(rt, "Caption", &rank->transform(), {0.5f, 1}, {0, -28}, {200, 40}, "RANK", ui::kCaption);
    auto* calculator = rank->gameObject().AddComponent<Ui_Systems::RankCalculator>();
    calculator->rankText = ui::Label(rt, "Value", &rank->transform(), {0.5f, 0}, {0, 36}, {200, 60}, "0",
                                     ui::kBold.WithSize(54).WithColor(P::Amber));
}

void BuildProgressTexts(engine::Runtime& rt, engine::Transform* canvas, const HomeManagers& m) {
    // Boxes of 360 whose outer side keeps the screen's edge gap.
    constexpr float kCaptionX = ui::kEdge + 180;
    // Centred on kEdge + 180, a box 360 wide runs from kEdge to kEdge + 360. The sectors column
    // mirrors it from the right side with a negative x.
    ui::Label(rt, "PowerCaption", canvas, {0, 1}, {kCaptionX, -185}, {360, 50}, "SHIP POWER",
              ui::kCaption.WithSize(34));
    m.home->shipModelPowerLevelText = ui::Label(rt, "PowerLevel", canvas, {0, 1}, {kCaptionX, -240}, {360, 70}, "1",
                                                ui::kBold.WithSize(60).WithColor(P::Cyan));
    ui::Label(rt, "SectorsCaption", canvas, {1, 1}, {-kCaptionX, -185}, {360, 50}, "SECTORS CLEARED",
              ui::kCaption.WithSize(34));
    m.home->clearedSectorsText =
        ui::Label(rt, "ClearedSectors", canvas, {1, 1}, {-kCaptionX, -240}, {360, 70},
                  Sectors_System::SectorManager::SectorsText(0), ui::kBold.WithSize(60).WithColor(P::Lime));
}

void BuildCityView(engine::Runtime& rt, engine::Transform* canvas, Ui_Systems::HomePanel* home) {
    engine::Image* frame = ui::Panel(rt, "CityFrame", canvas, {0.5f, 0.5f}, {0, 420}, {960, 520}, "ui_panel");
    home->cityNameText = ui::Label(rt, "CityName", &frame->transform(), {0.5f, 1}, {0, -60}, {900, 80}, "",
                                   ui::kBold.WithSize(60).WithColor(P::Cyan));
    // The picture is 358 high and centred 30 below the frame's middle, so it begins 260 - (179 -
    // 30) = 111 under the frame's top. The name's box ends at 100, which leaves 11 between them.
    engine::Image* city = ui::Panel(rt, "CityImage", &frame->transform(), {0.5f, 0.5f}, {0, -30}, {880, 358}, "city_0");
    city->SetMaterial(engine::Materials::Register("home_city", "UI/Effects"));
    // Added after SetMaterial, so the image already has its own material when the effect arrives.
    city->gameObject().AddComponent<Effects_Systems::CityImageEffect>();
    home->cityImage = city;
    // Over the frame's sides, clear of the screen's edges.
    constexpr float kArrowInset = ui::kEdge + 50 - 60;  // the frame is 60 in from the edge, the arrow 100 wide
    // The arrow's outer side ends up at 60 + (kEdge - 10) - 50 = kEdge from the screen's side.
    // Both arrows are built after the picture and so draw over it. Their handlers look up
    // HomePanel at each press instead of keeping a pointer.
    ui::PressButton(rt, "PreviousCityButton", &frame->transform(), {0, 0.5f}, {kArrowInset, -30}, {100, 160}, "<",
                    P::Slate, [] { References::HomePanel->GoToPreviousCity(); });
    ui::PressButton(rt, "NextCityButton", &frame->transform(), {1, 0.5f}, {-kArrowInset, -30}, {100, 160}, ">",
                    P::Slate, [] { References::HomePanel->GoToNextCity(); });

    // The frame ends at 420 - 260 = 160, and this box covers 75 to 145, so the status clears it by
    // 15.
    home->defendedStatusText =
        ui::Label(rt, "Status", canvas, {0.5f, 0.5f}, {0, 110}, {960, 70}, "", ui::kBold.WithSize(50));
    // Two columns, each 460 wide and centred 240 off the middle, cover 10 to 470 on either side
    // with a gap of 20 between them. The left one aligns left and the right one right, so long
    // texts grow towards the gap.
    ui::Label(rt, "PopulationCaption", canvas, {0.5f, 0.5f}, {-240, 50}, {460, 44}, "POPULATION",
              ui::kCaption.WithAlignment(engine::TextAnchor::MiddleLeft));
    home->populationText = ui::Label(rt, "Population", canvas, {0.5f, 0.5f}, {-240, 5}, {460, 56}, "",
                                     ui::kBold.WithSize(42).WithAlignment(engine::TextAnchor::MiddleLeft));
    ui::Label(rt, "FallenCaption", canvas, {0.5f, 0.5f}, {240, 50}, {460, 44}, "LAST SEEN",
              ui::kCaption.WithAlignment(engine::TextAnchor::MiddleRight));
    home->fallenInfoText =
        ui::Label(rt, "FallenInfo", canvas, {0.5f, 0.5f}, {240, 5}, {460, 56}, "",
                  {.size = 42, .color = P::Red, .bold = true, .alignment = engine::TextAnchor::MiddleRight});
}

// Tiles are appended to levelIcons from left to right, so an icon's index there is its place in
// the strip.
void BuildLevelStrip(engine::Runtime& rt, engine::Transform* canvas, Ui_Systems::HomePanel* home) {
    constexpr int kIcons = 7;
    engine::RectTransform* strip = ui::Rect(rt, "LevelStrip", canvas, {0.5f, 0.5f}, {0, -110}, {1000, 140});
    for (int i = 0; i < kIcons; ++i) {
        // With seven icons the x is (i - 3) * 140, from -420 to 420. Tiles of 120 leave gaps of 20
        // and take up 960 of the strip's 1000.
        engine::Image* tile = ui::Panel(rt, "Level_" + std::to_string(i), strip, {0.5f, 0.5f},
                                        {(i - (kIcons - 1) * 0.5f) * 140.0f, 0}, {120, 120}, "ui_icon_tile", P::Slate);
        auto* icon = tile->gameObject().AddComponent<Ui_Systems::LevelIcon>();
        icon->mainIconImage = tile;
        icon->levelText = ui::Label(rt, "Number", &tile->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110},
                                    std::to_string(i + 1), ui::kBold.WithSize(50).WithColor(P::Mist));
        // The tile is tinted, so the number needs its own dark face.
        engine::Image* face =
            ui::Panel(rt, "Face", &tile->transform(), {0.5f, 0.5f}, {0, 0}, {104, 104}, "ui_icon_tile", P::Nebula);
        // Siblings draw in list order and the face was created after the number, so without this
        // move it would cover the number. As a child it still draws over the tile, and at 104
        // inside 120 it leaves a tinted border of 8.
        face->transform().SetSiblingIndex(0);
        face->raycastTarget = false;
        home->levelIcons.emplace_back(icon);
    }
}

void BuildPlayButton(engine::Runtime& rt, engine::Transform* canvas) {
    engine::Button* play = ui::PressButton(rt, "PlayButton", canvas, {0.5f, 0.5f}, {0, -360}, {620, 170}, "DEFEND",
                                           P::Lime.WithAlpha(0.9f), [] { References::HomePanel->LoadGamePlayScene(); });
    // A bobbing hint above the button.
    engine::Text* hint = ui::Label(rt, "PlayHint", canvas, {0.5f, 0.5f}, {0, -230}, {400, 60}, "TAP TO START",
                                   ui::kBold.WithSize(36).WithColor(P::Lime));
    // The hint's box ends at -260 and the button begins at -275, which leaves 15 for a swing of 8.
    hint->gameObject().AddComponent<Helpers::UIIconMovement>()->amplitude = 8;
    (void)play;
}

// The bottom menu's buttons, by what each opens.
struct BottomMenu {
    // Each pointer starts null and is set by BuildBottomMenu through the member pointer in its
    // entry.
    engine::Button* wheel = nullptr;
    engine::Button* daily = nullptr;
    engine::Button* world = nullptr;
    engine::Button* shipModel = nullptr;
    engine::Button* goals = nullptr;
    engine::Button* settings = nullptr;
};

// Ties a menu type to an object name, a label and the BottomMenu member that receives the button.
// The member pointer lets one loop store each button in its own field.
struct MenuEntry {
    BottomMenuButtonType type;
    const char* name;
    const char* label;
    engine::Button* BottomMenu::*button;
};

// Six rows along the bottom, left to right.
BottomMenu BuildBottomMenu(engine::Runtime& rt, engine::Transform* canvas, const HomeManagers& m) {
    // The array's order is the order on screen and in bottomMenuButtons. Another entry would also
    // need a BottomMenu member of its own, and new spacing below.
    const MenuEntry entries[] = {
        {BottomMenuButtonType::Spinner, "WheelButton", "WHEEL", &BottomMenu::wheel},
        {BottomMenuButtonType::DailyRewards, "DailyRewardsButton", "DAILY", &BottomMenu::daily},
        {BottomMenuButtonType::World, "WorldButton", "WORLD", &BottomMenu::world},
        {BottomMenuButtonType::SpaceshipModelUpgrades, "ShipModelButton", "SHIP", &BottomMenu::shipModel},
        {BottomMenuButtonType::ChallengeRewards, "ChallengeRewardsButton", "GOALS", &BottomMenu::goals},
        {BottomMenuButtonType::Settings, "SettingsButton", "SETUP", &BottomMenu::settings},
    };
    // Six abreast: a label at the usual share of the height would not fit across.
    constexpr float kLabelSize = 36;
    engine::Image* bar = ui::Panel(rt, "BottomMenuBar", canvas, {0.5f, 0}, {0, 115}, {1080, 230}, "ui_panel");
    BottomMenu buttons;
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        // 2.5 is half of 6 - 1, which centres the row: x runs from -440 to 440. Buttons of 164
        // leave gaps of 12 and end at 522, inside the bar's half width of 540.
        const float x = (static_cast<float>(i) - 2.5f) * 176.0f;
        // Built with a null handler. The operation is attached later, by WireBottomMenu or, for
        // the daily rewards, by the panel's builder.
        engine::Button* b = ui::PressButton(rt, entries[i].name, &bar->transform(), {0.5f, 0.5f}, {x, 0}, {164, 164},
                                            entries[i].label, m.menu->normalColor, nullptr, kLabelSize);
        // The row's panelObject is not set here; WireBottomMenu finds the row again by its type
        // once the panel is built.
        Ui_Systems::BottomMenuButton row;
        row.type = entries[i].type;
        row.icon = b->gameObject().GetComponent<engine::Image>();
        m.menu->bottomMenuButtons.push_back(row);
        buttons.*entries[i].button = b;
    }
    return buttons;
}

engine::GameObject* BuildPlayMorePopup(engine::Runtime& rt, engine::Transform* canvas,
                                       Ui_Systems::ButtonUsageController& wheelGate) {
    ui::Notice popup = ui::NoticePopup(rt, "PlayMoreLevelsPopup", canvas, "NOT YET", "", "PlayMoreOkButton",
                                       [] { References::HomePanel->ShowPlayMoreLevelsPopup(false); });
    // The notice is created with an empty body, and this component receives that text together
    // with the gate.
    auto* days = popup.root->AddComponent<Ui_Systems::DaysUntilTheWheel>();
    days->gate = &wheelGate;
    days->text = popup.text;
    // It goes by itself if left alone.
    popup.root->AddComponent<Helpers::DeactivateAfterTime>();
    return popup.root;
}

// Binds each bottom-menu row to its panel and its button to the operation that opens it.
void WireBottomMenu(engine::Runtime& rt, engine::Transform* canvas, const HomeManagers& m, const BottomMenu& buttons,
                    engine::GameObject* map) {
    // Precondition: the button carries a UIButtonClicker, as the pointer is used untested.
    auto press = [](engine::Button* button, std::function<void()> fn) {
        button->gameObject().GetComponent<Ui_Systems::UIButtonClicker>()->onClick.AddPersistentListener(std::move(fn));
    };
    // Takes the rows by reference, so the change lands in the manager's own list. A type without a
    // row changes nothing and gives no sign of it.
    auto shows = [&](BottomMenuButtonType type, engine::GameObject* panel) {
        for (Ui_Systems::BottomMenuButton& row : m.menu->bottomMenuButtons) {
            if (row.type == type) row.panelObject = panel;
        }
    };

    // The gate comes before the panel, because BuildWheelPanel takes a reference to it and adds
    // its listener. A press then runs the gate, and the gate's event opens the wheel.
    auto* gate = buttons.wheel->gameObject().AddComponent<Ui_Systems::ButtonUsageController>();
    shows(BottomMenuButtonType::Spinner, BuildWheelPanel(rt, canvas, *gate));
    engine::Image* dot =
        ui::Panel(rt, "Available", &buttons.wheel->transform(), {1, 1}, {-22, -22}, {36, 36}, "ui_knob", P::Lime);
    // The dot lies on the button's corner, so it must let taps through.
    dot->raycastTarget = false;
    dot->gameObject().AddComponent<Helpers::ImageFlicker>();
    gate->availabilityIndicator = &dot->gameObject();
    press(buttons.wheel, engine::WhileAlive(gate, &Ui_Systems::ButtonUsageController::OnButtonClick));

    // No press() for this button: the builder receives it and attaches the opening and closing
    // itself.
    shows(BottomMenuButtonType::DailyRewards, BuildDailyRewardsPanel(rt, canvas, *buttons.daily));

    shows(BottomMenuButtonType::World, BuildWorldPanel(rt, canvas, map));
    press(buttons.world, [] { References::HomePanel->TweenCitiesScreen(); });

    // No panel is bound to the ship row, since its button leaves for another scene.
    press(buttons.shipModel, [] { References::HomePanel->GoToShipModelUpgradesScene(); });

    // This builder uses the button for its marker, so the opening is attached separately below.
    shows(BottomMenuButtonType::ChallengeRewards, BuildChallengeRewardsPanel(rt, canvas, *buttons.goals));
    press(buttons.goals, [] { References::HomePanel->OpenDailyChallengeRewardsPanel(); });

    shows(BottomMenuButtonType::Settings, BuildSettingsPanel(rt, canvas, m.settings));
    press(buttons.settings, [] { References::GameSettings->OpenSettingsPanel(true); });
}

}  // namespace

void BuildHome(engine::Runtime& rt) {
    // The art comes first, as the builders below name their sprites by string.
    RegisterHomeArt();
    BuildCameraAndSky(rt);

    HomeManagers m = BuildManagers(rt);
    // The map is made under the managers and not the canvas, then handed on to the world panel.
    engine::GameObject* map = BuildSectorMap(rt, m.root);

    engine::Transform* canvas = &BuildCanvas(rt)->transform();
    BuildTopBar(rt, canvas, m);
    engine::RectTransform* middle = ui::Fill(rt, "Middle", canvas);
    // What is built into this group hides together. The top bar and the bottom menu hang directly
    // on the canvas, so they stay outside it.
    auto* hide = middle->gameObject().AddComponent<Ui_Systems::HideWhileMenuPanelShows>();
    hide->group = middle->gameObject().AddComponent<engine::CanvasGroup>();
    hide->menu = m.menu;
    BuildProgressTexts(rt, middle, m);
    BuildCityView(rt, middle, m.home);
    BuildLevelStrip(rt, middle, m.home);
    BuildPlayButton(rt, middle);
    // Panels come after the screen they cover, the popup after everything.
    const BottomMenu buttons = BuildBottomMenu(rt, canvas, m);
    WireBottomMenu(rt, canvas, m, buttons, map);
    // WireBottomMenu has put the gate on the wheel button by now. Any earlier, GetComponent would
    // have no gate to return and the dereference would fail.
    m.home->playMoreLevelsPanel =
        BuildPlayMorePopup(rt, canvas, *buttons.wheel->gameObject().GetComponent<Ui_Systems::ButtonUsageController>());
    BuildLogOverlay(rt);
}

}  // namespace content

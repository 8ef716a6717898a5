/*
 * Loads the ship upgrade table from upgrades.json, checks it, and builds the scene objects that
 * offer those upgrades: a manager object, a hidden panel with one card per entry, and a separate
 * tutorial hint. The table lives in g_table; RegisterDefense fills it, and UpgradeTable does so on
 * first use if that has not happened yet. The panel builder hands the manager each entry's config
 * together with its card, so both follow the order of the file. A tap on a working card goes to
 * its UpgradeButton, while a tap on a disabled one may fill in and show the not-enough-coins
 * popup. Opening, closing and popups all go through References::UiManager.
 */
#include <optional>
#include <string>

#include "content/BattleParts.h"
#include "content/DrawOrders.h"
#include "content/defense/Defense.h"
#include "content/ui/UiKit.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/data/DataLoader.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeButton.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Treasury_Systems/Wallet.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "game/Tutorial_Systems/ShowWithUpgradesPanel.h"
#include "game/Ui_Systems/UiManager.h"

namespace content {

namespace {

using engine::Limits;
using engine::Vector2;
using Management_Systems::References;
using namespace Player_Booster_Systems::Ship_Systems;
namespace P = engine::Palette;

// Empty until RegisterDefense has run, which is how UpgradeTable tells "not loaded" from a loaded
// table. A later RegisterDefense call replaces the contents, so do not keep references to single
// entries across one.
std::optional<std::vector<UpgradeEntry>> g_table;

// Muted text light enough to read on the cards and the dark price bar.
constexpr engine::Color kMutedText = engine::Color::Hex(0xA9B4DC);

void RegisterSprites() {
    using engine::Paint;
    using engine::ShapeOp;
    {
        engine::SpriteDef d;
        d.width = d.height = 96;
        // Canvas y grows downwards, so this is the upper left. The pointer's apex at (44, 44) is
        // 14 pixels away on each axis, about 19.8 in all, and so touches the ring of radius 20.
        const Vector2 tip{30, 30};
        d.shapes.push_back(
            ShapeOp::Ring(tip, 20, 4, Paint::Solid(P::Lime.WithAlpha(0.8f))).WithGlow(P::Lime.WithAlpha(0.4f), 6));
        d.shapes.push_back(ShapeOp::Circle(tip, 9, Paint::Solid(P::White)));
        // A pointer from the lower right toward the tip.
        d.shapes.push_back(ShapeOp::Polygon({{44, 44}, {86, 70}, {70, 86}}, Paint::Solid(P::White.WithAlpha(0.9f)))
                               .WithOutline(P::Lime, 2));
        engine::Sprites::Register("hint_touch", d);
    }
    {
        engine::SpriteDef d;
        d.width = d.height = 96;
        // A frame only: a glow would fill the card and drown its texts.
        d.shapes.push_back(
            ShapeOp::Box(d.centre(), {90, 90}, 20, Paint::None()).WithOutline(P::Lime.WithAlpha(0.35f), 5));
        d.shapes.push_back(ShapeOp::Box(d.centre(), {84, 84}, 17, Paint::None()).WithOutline(P::Lime, 3));
        // The border has to take in the whole rounded corner. The outer box starts 3 pixels in and
        // has a radius of 20, so its curve ends at pixel 23, inside the 28.
        d.border = {28, 28, 28, 28};
        engine::Sprites::Register("upgrade_highlight", d);
    }
}

// The tutorial hint's and the cards' highlight sprites.
void RegisterHintSprites() {
    // One group object for the whole run, built on the first call. Both builders below call this
    // themselves, so neither depends on RegisterDefense having come first.
    static engine::SpriteGroup sprites{RegisterSprites};
    sprites.Register();
}

// The not-enough-coins popup says what the card costs and what the wallet holds.
void SayWhyNoCash(const std::string& upgrade, int price) {
    // Walks popup, "Panel", reason label, and gives up quietly when one of them or the coins
    // manager is missing; the popup then keeps the text it had. For a price of 120 and a balance
    // of 45 the label reads "<name> costs 120 coins." and below it "You have 45."
    engine::GameObject* popup = References::UiManager->noCashPopup.Get();
    engine::Transform* panel = popup ? popup->transform().Find("Panel") : nullptr;
    engine::Transform* reason = panel ? panel->Find(kNoCashReason) : nullptr;
    auto* coins = References::CoinsManager.Get();
    if (!reason || !coins) return;
    reason->gameObject().GetComponent<engine::Text>()->SetText(
        engine::Format("{0} costs {1} coins.\nYou have {2}.", upgrade, price, coins->GetCoins()));
}

// Builds one card from the outside in: the face with its button, then the highlight frame, the
// labels and the price bar, wiring each part into UpgradeButton as it is made. The offset is
// measured from the parent's centre. The object's name is unique within the panel because the
// table admits each upgrade type once.
UpgradeButton* BuildUpgradeButton(engine::Runtime& rt, engine::Transform* parent, Vector2 offset,
                                  const UpgradeEntry& entry) {
    const Vector2 size{440, 360};
    // Named by its upgrade, so scripts and tests can press a given one.
    const std::string name =
        "Upgrade_" + std::string(Player_Booster_Systems::Ship_Systems::ToString(entry.config.type));
    engine::Image* face = ui::Panel(rt, name, parent, {0.5f, 0.5f}, offset, size, "ui_button", P::Nebula);
    auto* button = face->gameObject().AddComponent<engine::Button>();
    auto* up = face->gameObject().AddComponent<UpgradeButton>();
    up->upgradeType = entry.config.type;
    up->upgradeName = entry.name;
    up->isTutorialBtn = entry.tutorial;
    up->button = button;

    // Sixteen units larger than the card both ways, so the frame stands 8 units out on each side.
    // It starts hidden and is reached later through the highlighter field.
    engine::Image* glow = ui::Panel(rt, "Highlighter", &face->transform(), {0.5f, 0.5f}, {0, 0}, size + Vector2(16, 16),
                                    "upgrade_highlight");
    glow->raycastTarget = false;
    glow->gameObject().SetActive(false);
    up->highlighter = &glow->gameObject();
    up->nameText =
        ui::Label(rt, "Name", &face->transform(), {0.5f, 1}, {0, -60}, {420, 80}, entry.name, ui::kBold.WithSize(42));
    up->levelText = ui::Label(rt, "Level", &face->transform(), {0.5f, 0.5f}, {0, 10}, {420, 70}, "",
                              ui::kBody.WithSize(36).WithColor(kMutedText));
    // Unaffordable prices stay muted but readable on the dark bar.
    up->normalTxtColor = kMutedText;
    engine::Image* bar =
        ui::Panel(rt, "BlueBar", &face->transform(), {0.5f, 0}, {0, 70}, {380, 90}, "ui_pill", up->normalColor);
    bar->raycastTarget = false;
    up->blueBar = bar;
    engine::Text* cost = ui::Label(rt, "Cost", &bar->transform(), {0.5f, 0.5f}, {0, 0}, {370, 80}, "",
                                   ui::kBold.WithColor(up->normalTxtColor));
    // One label serves both fields, so a text set through costText and a colour set through
    // blueBarText end up on the same object.
    up->costText = cost;
    up->blueBarText = cost;
    // The texts must not catch taps themselves; the face behind them carries the button.
    for (engine::Text* t : {up->nameText.Get(), up->levelText.Get(), cost}) t->raycastTarget = false;

    button->onClick.AddPersistentListener([up] { up->OnClicked(); }, up);
    // A grey card that is not yet at its last level is one the balance does not cover.
    ui::AnswerTapsWhileDisabled(rt, *button, [type = entry.config.type, name = entry.name] {
        // The handler outlives this call, so it holds its own copies of type and name, not the
        // entry reference. The config is looked up at the moment of the tap, which makes the
        // quoted price that of the current level. With no manager, no config, or the last level
        // reached, the tap does nothing.
        auto* manager = References::ShipUpgradesManager.Get();
        const UpgradeConfig* config = manager ? manager->GetUpgradeConfig(type) : nullptr;
        if (!config || config->IsMaxLevel()) return;
        // The text is filled in before the popup is shown, so it does not appear with the sums of
        // an earlier tap.
        SayWhyNoCash(name, config->GetNextLevelPrice());
        References::UiManager->ShowNoCashPopup(true);
    });
    // Comes last, when the type, labels, bar and colours are all assigned; earlier it would work
    // on a half-filled component.
    up->OnValidate();
    return up;
}

}  // namespace

// Turns the "upgrades" list into entries, keeping the file's order, which also becomes the order
// of the cards. An empty list, a repeated type, an empty name or a second tutorial entry is
// reported through Fail on the node concerned. A missing displayMaxLevel becomes 100 and a missing
// tutorial flag false.
std::vector<UpgradeEntry> ReadUpgradeTable(const engine::DataNode& root) {
    root.CheckFields({"upgrades"});
    const engine::DataNode list = root["upgrades"];
    if (!list.IsArray() || list.Size() == 0) list.Fail("a list of upgrades");
    std::vector<UpgradeEntry> out;
    bool seen[ShipUpgradeTypeCount] = {};
    int tutorials = 0;
    for (const engine::DataNode& u : list.Elements()) {
        u.CheckFields({"type", "name", "baseCost", "baseValue", "maxValue", "displayMaxLevel", "tutorial"});
        UpgradeEntry e;
        // The position in this list is used as the enum value below and as the index into seen, so
        // the names must stay in enum order, and a new upgrade type needs its name added here.
        const std::size_t type =
            u.GetChoice("type", {ShipUpgradeTypeNames[0], ShipUpgradeTypeNames[1], ShipUpgradeTypeNames[2],
                                 ShipUpgradeTypeNames[3], ShipUpgradeTypeNames[4], ShipUpgradeTypeNames[5]});
        if (seen[type])
            u["type"].Fail("each upgrade type once, got " + std::string(ShipUpgradeTypeNames[type]) + " again");
        seen[type] = true;
        e.config.type = static_cast<ShipUpgradeType>(type);
        e.name = u.GetString("name");
        if (e.name.empty()) u["name"].Fail("a non-empty label");
        // Bounded so that every price up to the last level (10.8 x the base at 100 levels) fits the wallet.
        e.config.baseCost = u.GetFloat("baseCost", Limits::Between(1, 1000000));
        // The two ends are not compared with each other, so a value may fall as the level rises as
        // well as grow.
        e.config.baseValue = u.GetFloat("baseValue", Limits::Between(-1000000, 1000000));
        e.config.maxValue = u.GetFloat("maxValue", Limits::Between(-1000000, 1000000));
        // (L - 1) / (M - 1) needs two levels at least.
        e.config.displayMaxLevel = u.GetIntOr("displayMaxLevel", 100, Limits::Between(2, 1000));
        e.tutorial = u.GetBoolOr("tutorial", false);
        if (e.tutorial) {
            ++tutorials;
            // The hint's wallet grants exactly this much, so the first step must be payable with it.
            if (PriceOf(e.config.baseCost) > Treasury_Systems::TutorialBalance) {
                u["baseCost"].Fail("at most " + std::to_string(Treasury_Systems::TutorialBalance) +
                                   " for the tutorial upgrade's first price");
            }
        }
        out.push_back(std::move(e));
    }
    // Can only be judged after the whole list is read. No tutorial entry at all is accepted.
    if (tutorials > 1) list.Fail("at most one upgrade marked \"tutorial\"");
    return out;
}

void RegisterDefense() {
    RegisterShieldSprites();
    RegisterHintSprites();
    engine::DataFile file = engine::DataFile::Find("upgrades.json");
    g_table = ReadUpgradeTable(file.Root());
}

// Loads on demand, so callers need no set order; after the first load the same vector is handed
// out without reading the file again.
const std::vector<UpgradeEntry>& UpgradeTable() {
    if (!g_table) RegisterDefense();
    return *g_table;
}

void OpenUpgradesPanel() {
    if (auto* ui = References::UiManager.Get()) {
        ui->OpenUpgradesPanel();
    } else {
        engine::Log::Error("The upgrades panel needs the scene's UiManager");
    }
}

engine::GameObject* BuildUpgradesPanel(engine::Runtime& rt, engine::Transform* canvas) {
    RegisterHintSprites();
    // Fetched before any object is created, so the file is read and checked before the scene
    // changes.
    const std::vector<UpgradeEntry>& table = UpgradeTable();

    // The manager and the ship's values live outside the panel: they work while it is closed.
    engine::GameObject* logic = rt.CreateGameObject("ShipUpgrades");
    auto* manager = logic->AddComponent<ShipUpgradeManager>();
    logic->AddComponent<ShipUpgradeImplementer>();

    engine::RectTransform* root = ui::Fill(rt, "UpgradesPanel", canvas);
    auto* shade = root->gameObject().AddComponent<engine::Image>();  // also keeps taps off the battle
    shade->SetColor(P::Void.WithAlpha(0.8f));
    engine::Image* window = ui::Panel(rt, "Window", root, {0.5f, 0.5f}, {0, 0}, {980, 1560}, "ui_panel");
    ui::Label(rt, "Title", &window->transform(), {0.5f, 1}, {0, -100}, {900, 110}, "SHIP UPGRADES",
              ui::kTitle.WithSize(72));
    // Two columns, filled left to right and then down; i / 2 is an integer division that gives the
    // row. Entry 3 lands at x = 235, y = 390 - 380 = 10. Cards of 440 x 360 stand 470 and 380
    // apart, which leaves gaps of 30 and 20. Six entries make three rows, at 390, 10 and -370.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const float x = (i % 2 == 0) ? -235.0f : 235.0f;
        const float y = 390.0f - 380.0f * static_cast<float>(i / 2);
        // Config and button are pushed in the same pass, so the two lists match index by index.
        manager->upgradeConfigs.push_back(table[i].config);
        manager->upgradeButtons.emplace_back(BuildUpgradeButton(rt, &window->transform(), {x, y}, table[i]));
    }
    ui::Pill(ui::TextButton(rt, "CloseButton", &window->transform(), {0.5f, 0}, {0, 110}, {440, 120}, "CLOSE", P::Slate,
                            [] { References::UiManager->CloseUpgradesPopup(); }));
    // Flies in from below and pauses the battle while it shows.
    ui::AddFlyIn(root->gameObject(), {{window->rectTransform(), {0, -1800}}});
    // Switched off only once the children and the fly-in are in place; the panel is returned
    // closed.
    root->gameObject().SetActive(false);
    return &root->gameObject();
}

engine::GameObject* BuildTutorialHint(engine::Runtime& rt, engine::Transform* canvas) {
    RegisterHintSprites();
    engine::RectTransform* hint = ui::Fill(rt, "TutorialHint", canvas);
    // Its own sorting puts the icon over the upgrades panel and under the popups.
    auto* sorting = hint->gameObject().AddComponent<engine::Canvas>();
    sorting->overrideSorting = true;
    sorting->sortingOrder = CanvasOrder::Hint;
    auto* group = hint->gameObject().AddComponent<engine::CanvasGroup>();
    // The hint covers the whole canvas, so it must let taps through to the cards below it.
    group->blocksRaycasts = false;
    group->interactable = false;
    // Starts invisible; the same group goes to ShowWithUpgradesPanel, which holds it from here on.
    group->SetAlpha(0);
    hint->gameObject().AddComponent<Tutorial_Systems::ShowWithUpgradesPanel>()->group = group;
    auto* tutorial = hint->gameObject().AddComponent<Tutorial_Systems::ButtonTutorial>();

    engine::RectTransform* icon = ui::Rect(rt, "TouchIcon", hint, {0.5f, 0.5f}, {0, 0}, {180, 180});
    // The sprite's tip is 18 of 96 pixels up and left of its centre, about 34 units at this size.
    // The shift by (50, -50) brings it back to roughly 16 units from the icon's centre.
    engine::Image* finger = ui::Panel(rt, "Finger", icon, {0.5f, 0.5f}, {50, -50}, {180, 180}, "hint_touch");
    finger->raycastTarget = false;
    // An endless pulse between full size and 1.15. It runs on real time because the panel it
    // points at pauses the battle, which would freeze a tween on game time.
    engine::Tweens::Scale(finger->transform(), 1.15f, 0.45f)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
    // Just the icon is switched off. The hint object stays active, with the tutorial component
    // that holds the icon on it.
    icon->gameObject().SetActive(false);
    tutorial->uiTouchIcon = icon;
    return &hint->gameObject();
}

}  // namespace content

#include "content/tables/Tables.h"

#include "content/enemies/Enemies.h"

#include "engine/core/Runtime.h"
#include "engine/data/DataLoader.h"
#include "engine/render/Sprite.h"

namespace content {

namespace {

Tables g_tables;

// The shortest pause between two regular groups, in seconds. Closer groups pile up faster than
// the guns clear them and every frame slows: at 0.01 s a 30 s wave takes minutes of wall time.
constexpr double kMinSpawnDelaySeconds = 0.1;

engine::TemplateRef CheckedTemplate(const engine::DataNode& node) {
    std::string name = node.AsString();
    if (!engine::Templates::Has(name)) node.Fail("the name of an enemy template, got \"" + name + "\"");
    // A group whose members can never be hurt would hold its wave for ever; one that makes
    // things with no time between them floods the screen.
    std::string why;
    if (!TemplateMembersDamageable(name, why)) {
        node.Fail("an enemy template that can be shot down and does not flood the screen: " + why);
    }
    return engine::TemplateRef(name);
}

std::vector<engine::TemplateRef> TemplateList(const engine::DataNode& wave, std::string_view field) {
    std::vector<engine::TemplateRef> out;
    if (!wave.Has(field)) return out;
    const engine::DataNode list = wave[field];
    if (!list.IsArray()) list.Fail("a list of template names");
    for (const engine::DataNode& item : list.Elements()) out.push_back(CheckedTemplate(item));
    return out;
}

}  // namespace

void LoadTables() {
    Tables tables;
    {
        engine::DataFile file = engine::DataFile::Find("waves.json");
        engine::DataNode root = file.Root();
        root.CheckFields({"waves"});
        engine::DataNode waves = root["waves"];
        if (!waves.IsArray() || waves.Size() == 0) waves.Fail("a list of at least one wave");
        for (const engine::DataNode& w : waves.Elements()) {
            w.CheckFields({"boss", "oneAtATime", "enemies", "duration", "delay", "popups"});
            auto wave = std::make_shared<Level_Systems::WaveData>();
            if (w.Has("boss") && !w["boss"].IsNull()) wave->bossPrefab = CheckedTemplate(w["boss"]);
            wave->oneAtATimeEnemyPrefabs = TemplateList(w, "oneAtATime");
            wave->enemyPrefabs = TemplateList(w, "enemies");
            wave->waveDuration = w.GetFloat("duration", engine::Limits::Positive());
            wave->delayBetweenSpawns = w.GetFloat("delay", engine::Limits::AtLeast(kMinSpawnDelaySeconds));
            wave->numberOfPopups = w.GetIntOr("popups", 0, engine::Limits::NonNegative());
            tables.waves.push_back(std::move(wave));
        }
    }
    {
        engine::DataFile file = engine::DataFile::Find("cities.json");
        engine::DataNode root = file.Root();
        root.CheckFields({"cities"});
        engine::DataNode cities = root["cities"];
        if (!cities.IsArray() || cities.Size() == 0) cities.Fail("a list of at least one city");
        bool firstWave = false;
        for (const engine::DataNode& c : cities.Elements()) {
            c.CheckFields({"name", "firstWave", "levelUpWave", "population", "fallenInfo", "sprite"});
            Level_Systems::CitiesAndPopupData city;
            city.newCityName = c.GetString("name");
            city.newCityNumber = c.GetInt("firstWave", engine::Limits::NonNegative());
            city.levelUpNumber = c.GetInt("levelUpWave", engine::Limits::NonNegative());
            city.population = c.GetStringOr("population", "");
            city.fallenInfo = c.GetStringOr("fallenInfo", "");
            city.citySprite = c.GetString("sprite");
            if (!engine::Sprites::Has(city.citySprite)) {
                c["sprite"].Fail("the name of a sprite, got \"" + city.citySprite + "\"");
            }
            firstWave = firstWave || city.newCityNumber == 0;
            tables.cities.push_back(std::move(city));
        }
        // Every wave index needs a city, so one must begin at wave 0.
        if (!firstWave) cities.Fail("a city whose firstWave is 0");
    }
    g_tables = std::move(tables);
}

const Tables& GetTables() { return g_tables; }

}  // namespace content

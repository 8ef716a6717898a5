#include "content/Content.h"

#include "content/audio/AudioRig.h"
#include "content/boosters/Boosters.h"
#include "content/BattleParts.h"
#include "content/defense/Defense.h"
#include "content/home/HomeParts.h"
#include "content/scenes/Scenes.h"
#include "content/ship_model/ShipModel.h"
#include "content/tables/Tables.h"
#include "content/ui/UiKit.h"
#include "content/world/BattleArt.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataLoader.h"

namespace content {

std::string BuiltInDataDir() { return std::string(KD_CONTENT_DIR) + "/data"; }

void Register(const std::string& assetsDir) {
    std::vector<std::string> search;
    if (!assetsDir.empty()) search.push_back(assetsDir);
    search.push_back(BuiltInDataDir());
    engine::DataFile::SetSearchPath(search);
    RegisterSounds();
    ui::RegisterUiSprites();
    RegisterBattleArt();
    RegisterDrifter();
    RegisterPlayerTemplates();
    RegisterEnemyTemplates();
    RegisterBoosterTemplates();
    RegisterDefense();
    RegisterHomeArt();
    LoadTables();
    LoadShipModel();
    RegisterScenes();
}

}  // namespace content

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
#include "engine/render/Sprite.h"

namespace content {

std::string BuiltInDataDir() { return std::string(KD_CONTENT_DIR) + "/data"; }

void Register(const std::string& assetsDir) {
    std::vector<std::string> search;
    if (!assetsDir.empty()) search.push_back(assetsDir);
    search.push_back(BuiltInDataDir());
    engine::DataFile::SetSearchPath(search);
    // The sprites a scene shows at once are registered here, before a window's renderer starts
    // rasterising them on the other cores; registering them again later would throw that work
    // away. The reward panels' art is left to their builders: it shows when a panel opens.
    engine::SpriteGroup::ForgetAll();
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

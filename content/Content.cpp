#include "content/Content.h"

#include "content/audio/AudioRig.h"
#include "content/scenes/Scenes.h"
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
    RegisterScenes();
}

}  // namespace content

#pragma once

namespace Management_Systems {

// Persisted keys of the wave progress, the wallets and the ship model power level.
struct GameDataKeys {
    static constexpr const char* LevelKey = "Key-Level-01-KESTREL DRIFT";
    static constexpr const char* CoinsKey = "Key-Coins-02-KESTREL DRIFT";
    static constexpr const char* GemsKey = "Key-Gems-03-KESTREL DRIFT";
    static constexpr const char* CurrentSectorDataKey = "CurrentSectorDataKey-04-KESTREL DRIFT";
    static constexpr const char* ShipModelPowerLevelKey = "ShipModelPowerLevel-0-781-KESTREL DRIFT";
};

}  // namespace Management_Systems

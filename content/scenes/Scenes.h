#pragma once

namespace content {

// The build list: 0 "Loading", 1 "Main Gameplay", 2 "Home", 3 "Ship Model Upgrades".
void RegisterScenes();

}  // namespace content

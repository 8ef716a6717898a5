#pragma once

namespace content {

// Registers the four scenes and their build list, in the order of Management_Systems::SceneNames.
void RegisterScenes();

}  // namespace content

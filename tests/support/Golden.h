#pragma once
// Screenshots compared with stored PNGs under tests/data/render. KD_UPDATE_GOLDEN=1 writes the
// references instead; a mismatch writes "<name>.actual.png" and "<name>.diff.png" into the
// working folder (the build's test folder under CTest).
#include <string>

#include "engine/render/Renderer.h"

namespace kdtest {

// Draws the renderer's current frame and compares it with the reference `name`.png.
void ExpectMatchesGolden(engine::Renderer& renderer, const std::string& name);

}  // namespace kdtest

#pragma once
// What the desktop window needs to know of the game that the engine cannot: the bow's sight and
// where its arrow would land, when the aim has locked for the mouse's fine steering, and where the
// build put the spoken score numbers.
#include <string>

#include "engine/platform/DesktopAim.h"
#include "engine/render/SceneRenderer.h"

namespace engine {
class World;
}

namespace app {

engine::SceneRenderer::Hooks GameHooks(engine::World& world);
engine::DesktopAim::Hooks AimHooks(engine::World& world);
// A folder of "<clip name>.wav" files, empty when the build made none.
std::string SpokenNumbersFolder();

}  // namespace app

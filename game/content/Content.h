#pragma once
// Fills a world with the game: every scene of the build in its order, and every template, picture
// and sound that scene code loads by path.
namespace engine {
class World;
}

namespace game::content {

void Install(engine::World& world);

}  // namespace game::content

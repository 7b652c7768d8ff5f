#pragma once
// Pictures to PNG bytes, for the account picture that the game keeps encoded.
#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"

namespace game {

// Empty for a picture without pixels.
std::vector<uint8_t> EncodeToPNG(const engine::Texture& texture);

}  // namespace game

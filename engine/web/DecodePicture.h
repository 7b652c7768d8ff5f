#pragma once
// Turns the bytes of a PNG or JPEG into a texture, top row first.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"

namespace engine {

// Null, with the reason in `error`, when the bytes are not a picture this engine reads.
std::shared_ptr<Texture> DecodePicture(std::string_view bytes, std::string name, std::string* error);

}  // namespace engine

#include "engine/web/DecodePicture.h"

#include <climits>
#include <cstring>

// A picture comes from an address the account service hands out, so a few hundred bytes claiming
// a gigapixel must not be allowed to allocate it.
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace engine {

std::shared_ptr<Texture> DecodePicture(std::string_view bytes, std::string name, std::string* error) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    if (error) *error = "the reply holds no picture";
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) {
    if (error) *error = std::string("the reply is not a picture: ") + stbi_failure_reason();
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->name = std::move(name);
  texture->width = width;
  texture->height = height;
  texture->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  std::memcpy(texture->rgba.data(), pixels, texture->rgba.size());
  stbi_image_free(pixels);
  return texture;
}

}  // namespace engine

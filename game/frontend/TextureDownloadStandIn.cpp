/*
 * Records each request and returns it pending; a repeated address gets a new request.
 */
#include "game/frontend/TextureDownloadStandIn.h"

namespace game {

std::shared_ptr<TextureRequest> TextureDownloadStandIn::GetTexture(const std::string& url) {
  requests_.push_back(std::make_shared<TextureRequest>(url));
  return requests_.back();
}

}  // namespace game

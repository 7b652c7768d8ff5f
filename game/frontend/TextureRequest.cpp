/*
 * Settles a request once: the first Succeed or Fail sets done_, and later calls change nothing.
 */
#include "game/frontend/TextureRequest.h"

namespace game {

void TextureRequest::Succeed(std::shared_ptr<engine::Texture> texture) {
  if (done_) return;
  texture_ = std::move(texture);
  done_ = true;
}

void TextureRequest::Fail(std::string error) {
  if (done_) return;
  error_ = std::move(error);
  done_ = true;
}

}  // namespace game

#pragma once
// Picture downloads over HTTP for the frontend, through the world's web client. Install it once
// per world, before the first download:
//   TextureDownloader::Use(world, std::make_shared<WebTextureDownloader>(world));
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/frontend/TextureDownloader.h"

namespace game {

class WebTextureDownloader final : public TextureDownloader {
 public:
  explicit WebTextureDownloader(engine::World& world) : world_(world) {}

  std::shared_ptr<TextureRequest> GetTexture(const std::string& url) override;

 private:
  engine::World& world_;
};

}  // namespace game

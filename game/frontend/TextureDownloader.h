#pragma once
// Where the game gets pictures from addresses (the account's avatar). The web client plugs its
// own downloader into a world with Use; until one is plugged in, a world answers with a
// TextureDownloadStandIn, whose requests wait until someone fills them.
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/frontend/TextureRequest.h"

namespace game {

class TextureDownloader {
 public:
  virtual ~TextureDownloader() = default;

  virtual std::shared_ptr<TextureRequest> GetTexture(const std::string& url) = 0;

  static TextureDownloader& Of(engine::World& world);
  static void Use(engine::World& world, std::shared_ptr<TextureDownloader> downloader);

 protected:
  TextureDownloader() = default;
  TextureDownloader(const TextureDownloader&) = default;
  TextureDownloader& operator=(const TextureDownloader&) = default;

 private:
  struct DownloaderSlot : engine::ClassWideField<std::shared_ptr<TextureDownloader>> {};
};

}  // namespace game

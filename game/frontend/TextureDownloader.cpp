/*
 * Keeps one downloader per world in a class-wide slot.
 */
#include "game/frontend/TextureDownloader.h"

#include "game/frontend/TextureDownloadStandIn.h"

namespace game {

TextureDownloader& TextureDownloader::Of(engine::World& world) {
  auto& downloader = world.ClassWide<DownloaderSlot>();
  // Fills an empty slot on demand, also after Use was given null.
  if (!downloader) downloader = std::make_shared<TextureDownloadStandIn>();
  return *downloader;
}

void TextureDownloader::Use(engine::World& world, std::shared_ptr<TextureDownloader> downloader) {
  world.ClassWide<DownloaderSlot>() = std::move(downloader);
}

}  // namespace game

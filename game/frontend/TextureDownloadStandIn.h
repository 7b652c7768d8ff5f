#pragma once
// A downloader with no network behind it: it keeps every request it is given, unanswered, so that
// a test (or a tool) can play the web server and answer each one with a picture or an error.
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/TextureDownloader.h"

namespace game {

class TextureDownloadStandIn final : public TextureDownloader {
 public:
  std::shared_ptr<TextureRequest> GetTexture(const std::string& url) override;

  // Oldest first.
  const std::vector<std::shared_ptr<TextureRequest>>& requests() const { return requests_; }

 private:
  std::vector<std::shared_ptr<TextureRequest>> requests_;
};

}  // namespace game

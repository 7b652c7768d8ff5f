#pragma once
// One picture download in flight. Routines co_await it; when it is done it holds either the
// picture or the error text (a transport failure or an HTTP status), never both.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Routine.h"

namespace game {

class TextureRequest final : public engine::AsyncOperation {
 public:
  explicit TextureRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  bool isDone() const override { return done_; }
  // Empty unless the download failed.
  const std::string& error() const { return error_; }
  const std::shared_ptr<engine::Texture>& texture() const { return texture_; }

  // The downloader's side; the first answer stands.
  void Succeed(std::shared_ptr<engine::Texture> texture);
  void Fail(std::string error);

 private:
  std::string url_;
  std::string error_;
  std::shared_ptr<engine::Texture> texture_;
  bool done_ = false;
};

}  // namespace game

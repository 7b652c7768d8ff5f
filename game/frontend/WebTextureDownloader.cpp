#include "game/frontend/WebTextureDownloader.h"

#include "engine/web/WebRequests.h"

namespace game {

std::shared_ptr<TextureRequest> WebTextureDownloader::GetTexture(const std::string& url) {
  auto picture = std::make_shared<TextureRequest>(url);
  auto request = engine::WebRequest::GetTexture(url);
  // The web request ends at the start of a frame, so whoever awaits the picture resumes in that frame.
  request->OnComplete([picture](engine::WebRequest& done) {
    if (done.result() == engine::WebResult::Success)
      picture->Succeed(done.texture());
    else
      picture->Fail(done.error());
  });
  world_.Service<engine::WebRequests>().Send(request);
  return picture;
}

}  // namespace game

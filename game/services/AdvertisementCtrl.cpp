#include "game/services/AdvertisementCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/MediaPlayer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/web/WebRequests.h"

namespace game {

namespace {

// The media player that serves the whole scene, not a board's own.
engine::MediaPlayer* ScenePlayer(const engine::World& world, const engine::GameObject& board) {
  for (engine::MediaPlayer* player : world.FindObjectsOfType<engine::MediaPlayer>())
    if (&player->gameObject() != &board) return player;
  return nullptr;
}

}  // namespace

const engine::FieldTable& AdvertisementCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("isVideo", &AdvertisementCtrl::isVideo)
                                              .Add("url", &AdvertisementCtrl::url);
  return table;
}

// A scene that leaves the address open takes the build's, as an ad unit is the build's choice.
void AdvertisementCtrl::Start() {
  if (url.empty()) {
    const engine::BuildSettings& settings = world().Service<engine::BuildConfig>().settings;
    url = isVideo ? settings.adBoardVideoUrl : settings.adBoardPictureUrl;
  }
  // A build with no advert booked is no fault: the line is for whoever wonders why the board is plain.
  if (url.empty()) {
    engine::Log::Infof("Advert board \"{}\": no {} address is set (build setting {}); it keeps its own face", name(),
                       isVideo ? "video" : "picture", isVideo ? "ads.boardVideoUrl" : "ads.boardPictureUrl");
    return;
  }
  if (isVideo)
    StartCoroutine("CorVideo", CorVideo());
  else
    StartCoroutine("CorPicture", CorPicture());
}

engine::Routine AdvertisementCtrl::CorPicture() {
  auto* board = GetComponent<engine::MeshRenderer>();
  if (!board || !board->material) {
    engine::Log::Errorf("Advert board \"{}\" has no material to show a picture on", name());
    co_return;
  }
  auto request = world().Service<engine::WebRequests>().Send(engine::WebRequest::GetTexture(url));
  co_await request;
  if (request->result() != engine::WebResult::Success) {
    engine::Log::Errorf("Advert board \"{}\": the picture at {} did not load ({}); it keeps its own face", name(), url,
                        request->error());
    co_return;
  }
  // The board gets a picture of its own, drawn from smaller copies too as it is mostly seen from afar.
  auto picture = std::make_shared<engine::Texture>(*request->texture());
  picture->mipmaps = true;
  // On a material of its own as well: the scene's may be shared with other boards and outlives the range.
  auto material = std::make_shared<engine::Material>(*board->material);
  material->texture = std::move(picture);
  board->material = std::move(material);
}

engine::Routine AdvertisementCtrl::CorVideo() {
  engine::MediaPlayer* player = ScenePlayer(world(), gameObject());
  if (!player) {
    engine::Log::Errorf("Advert board \"{}\": the scene has no media player for \"{}\"", name(), url);
    co_return;
  }
  engine::Handle<engine::MediaPlayer> media(player);
  media->Load(url, true);
  for (float waited = 0; waited < kVideoStartLimit; waited += time().deltaTime()) {
    // A player that failed has said why.
    if (!media || media->state() == engine::MediaPlayer::State::Error) co_return;
    if (media->isPlaying()) {
      if (auto* own = GetComponent<engine::MediaPlayer>()) own->SetEnabled(false);
      if (auto* board = GetComponent<engine::MeshRenderer>())
        board->material = world().resources().Load<engine::Material>("Materials/VideoMat");
      co_return;
    }
    co_await engine::NextFrame();
  }
  engine::Log::Warningf("Advert board \"{}\": the video at {} did not start within {} seconds; it keeps its own face",
                        name(), url, kVideoStartLimit);
}

}  // namespace game

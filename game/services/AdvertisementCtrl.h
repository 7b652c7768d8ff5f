#pragma once
// Turns a board of the scene (an object with a mesh renderer) into an advert when the scene
// starts: a picture downloaded from `url`, or a video from `url` (an absolute path or a web
// address) played by the scene's media player; an empty `url` takes the build's address. A
// picture that does not come keeps the board's own material; so does a video that has not
// started playing within 5 seconds. Either says so in one log line.
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class AdvertisementCtrl : public engine::Component {
  ENGINE_FIELDS()
 public:
  static constexpr float kVideoStartLimit = 5.0f;

  bool isVideo = false;
  std::string url;

  void Start() override;

 private:
  engine::Routine CorPicture();
  engine::Routine CorVideo();
};

}  // namespace game

#pragma once
// A scene's media player: it opens a video file (an absolute path) or a web address, plays it
// round and puts its pictures into `texture`, which the material `targetMaterial` shows once the
// video plays. Time runs in unscaled seconds, as a video does not slow with a pause menu.
// Without a window (see VideoOutput) the player still opens the address, so that a missing file or
// one that is no video fails the same way, and keeps its time; it decodes no pictures.
//
// A source that fails is logged once with the address and the reason; the player stops in
// State::Error and the scene goes on, as it does when the run cannot play videos at all.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/platform/VideoSource.h"

namespace engine {

class MediaPlayer final : public Component {
  ENGINE_FIELDS()

 public:
  enum class State { Idle, Opening, Playing, Paused, Error };

  // Shows the pictures; set by the scene.
  std::shared_ptr<Material> targetMaterial;

  void Load(std::string url, bool autoPlay);
  void Play();
  void Pause();
  void Stop();

  State state() const { return state_; }
  bool isPlaying() const { return state_ == State::Playing; }
  const std::string& url() const { return url_; }
  // Seconds into the video; it starts over at its end.
  double time() const;
  double duration() const { return source_ ? source_->duration() : 0; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  void Update() override;
  void OnDestroy() override;

 private:
  void CheckSource();

  State state_ = State::Idle;
  std::string url_;
  bool playRequested_ = false;
  // Played seconds over every pass.
  double elapsed_ = 0;
  std::unique_ptr<VideoSource> source_;
  std::shared_ptr<Texture> texture_ = std::make_shared<Texture>();
};

}  // namespace engine

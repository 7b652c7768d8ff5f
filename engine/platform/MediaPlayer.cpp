/*
 * Plays one video source, driven by Update. Load opens the source and leaves the player in
 * Opening; each Update then polls it, goes to Playing or Paused as last asked, moves the clock on
 * and fetches the picture for that moment. Without a source, Update does nothing.
 */
#include "engine/platform/MediaPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/VideoOutput.h"

namespace engine {

const FieldTable& MediaPlayer::Fields() {
  static const FieldTable table = FieldTable(InheritedFields()).Add("targetMaterial", &MediaPlayer::targetMaterial);
  return table;
}

void MediaPlayer::Load(std::string url, bool autoPlay) {
  url_ = std::move(url);
  playRequested_ = autoPlay;
  elapsed_ = 0;
  // A new texture, not the old one reused: the material keeps its earlier picture until the first
  // new frame arrives.
  texture_ = std::make_shared<Texture>();
  texture_->name = url_;
  source_ = world().Service<VideoOutput>().Open(url_);
  state_ = source_ ? State::Opening : State::Error;
}

void MediaPlayer::Play() {
  playRequested_ = true;
  // While the source is still opening only the wish is kept; CheckSource acts on it once the
  // source is ready.
  if (state_ == State::Paused) state_ = State::Playing;
}

void MediaPlayer::Pause() {
  playRequested_ = false;
  if (state_ == State::Playing) state_ = State::Paused;
}

void MediaPlayer::Stop() {
  source_.reset();
  state_ = State::Idle;
  elapsed_ = 0;
}

double MediaPlayer::time() const {
  const double length = duration();
  // 65 seconds played of a 30 second video give 5. A length of 0 must not reach fmod, which would
  // return NaN.
  return length > 0 ? std::fmod(elapsed_, length) : elapsed_;
}

void MediaPlayer::CheckSource() {
  switch (source_->state()) {
    case VideoSource::State::Opening:
      return;
    case VideoSource::State::Failed:
      Log::Errorf("Video \"{}\" cannot be played: {}", url_, source_->error());
      source_.reset();
      state_ = State::Error;
      return;
    case VideoSource::State::Ready:
      if (state_ == State::Opening) state_ = playRequested_ ? State::Playing : State::Paused;
      return;
  }
}

void MediaPlayer::Update() {
  if (!source_) return;
  CheckSource();
  if (state_ != State::Playing) return;
  elapsed_ += Component::time().unscaledDeltaTime();
  if (source_->FrameAt(elapsed_, *texture_) && targetMaterial) targetMaterial->texture = texture_;
}

void MediaPlayer::OnDestroy() { source_.reset(); }

}  // namespace engine

/*
 * Plays named clips on a game object. Each clip sits in a state with its own cursor, speed and
 * playing flag; Play marks one state and halts the others, and Update moves the marked one on each
 * frame and sends the clip's events as messages. Handlers of those messages may call back into the
 * component, so the methods that play, stop, add or remove clips bump a shared change count, which
 * Update checks after each message.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

const FieldTable& Animation::Fields() {
  static const FieldTable table =
      FieldTable(InheritedFields())
          .Add("clip", &Animation::clip, &Animation::setClip)
          .Add("playAutomatically", &Animation::playAutomatically, &Animation::setPlayAutomatically)
          .Add("clips", &Animation::clips, &Animation::setClips);
  return table;
}

std::vector<std::shared_ptr<AnimationClip>> Animation::clips() const {
  std::vector<std::shared_ptr<AnimationClip>> out;
  for (const auto& s : states_) out.push_back(s->clip_);
  return out;
}

// Adds to the states already there; clips missing from the list stay.
void Animation::setClips(std::vector<std::shared_ptr<AnimationClip>> clips) {
  for (auto& clip : clips) AddClip(std::move(clip));
}

void Animation::setClip(std::shared_ptr<AnimationClip> clip) {
  clip_ = std::move(clip);
  // Play() looks the default clip up by name, so it needs a state; one already under that name is
  // left as it is.
  if (clip_ && !(*this)[clip_->name]) AddClip(clip_);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
  if (!clip) return;
  if (name.empty()) name = clip->name;
  // Swapping the clip of an existing state keeps its speed, cursor and playing flag, and pointers
  // to the state stay good.
  if (AnimationState* s = (*this)[name]) {
    s->clip_ = std::move(clip);
  } else {
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(std::move(name), std::move(clip))));
  }
  ++changes_;
}

// Destroys the state, so pointers to it from operator[] end here.
void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->name() == name; });
  ++changes_;
}

AnimationState* Animation::operator[](std::string_view name) const {
  for (const auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

bool Animation::Play() {
  if (!clip_) {
    Log::Warningf("Animation on \"{}\": no default clip to play", this->name());
    return false;
  }
  return Play(clip_->name);
}

bool Animation::Play(std::string_view name) {
  AnimationState* s = (*this)[name];
  if (!s) {
    Log::Warningf("Animation on \"{}\": no clip \"{}\"", this->name(), name);
    return false;
  }
  for (const auto& other : states_)
    if (other.get() != s && other->playing_) {
      other->playing_ = false;
      other->cursor_.Restart();
    }
  // A clip already playing carries on from where it is instead of starting over.
  if (!s->playing_) {
    s->playing_ = true;
    s->cursor_.Restart();
  }
  ++changes_;
  return true;
}

bool Animation::Play(std::string_view name, float speed) {
  // The speed stays on the state, so later plays by name alone use it too.
  if (AnimationState* s = (*this)[name]) s->speed = speed;
  return Play(name);
}

void Animation::Stop() {
  for (const auto& s : states_) {
    s->playing_ = false;
    s->cursor_.Restart();
  }
  ++changes_;
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = (*this)[name]) {
    s->playing_ = false;
    s->cursor_.Restart();
    ++changes_;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

bool Animation::IsPlaying(std::string_view name) const {
  AnimationState* s = (*this)[name];
  return s && s->playing_;
}

void Animation::OnEnable() {
  if (playAutomatically_ && clip_) Play();
}

void Animation::Update() {
  float dt = time().deltaTime();
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = *states_[i];
    if (!s.playing_) continue;
    // A handler may remove the clip and destroy s, so the count is compared after each message,
    // before s is touched again.
    uint64_t play = changes_;
    ClipCursor::Step step = s.cursor_.Advance(*s.clip_, gameObject(), dt * s.speed);
    for (const std::string& method : step.events) {
      gameObject().SendMessage(method);
      if (changes_ != play) return;  // the handler played, stopped or swapped clips; this frame is done
    }
    // Backward play ends once the cursor is back at 0; a speed of 0 counts as forward.
    bool ranOut = s.speed >= 0 ? step.beyondEnd >= 0 : s.cursor_.time() <= 0;
    if (ranOut) {
      // The pose stays on the last frame; the next Play starts over.
      s.playing_ = false;
      s.cursor_.Restart();
    }
  }
}

}  // namespace engine

#pragma once
// The simple clip player: a few named clips on an object, one playing at a time, no state
// machine. The target rings and the scoreboard pop-ups use it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace engine {

// One clip as this player holds it.
class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  float length() const { return clip_ ? clip_->length : 0; }
  // Multiplies scaled time while this clip plays; set before or during play.
  float speed = 1;
  // Seconds into the clip; setting it moves the play position (the pose follows next update).
  float time() const { return cursor_.time(); }
  void setTime(float seconds) { cursor_.Restart(seconds); }
  float normalizedTime() const { return length() > 0 ? time() / length() : 0; }
  void setNormalizedTime(float t) { setTime(t * length()); }
  bool isPlaying() const { return playing_; }

 private:
  friend class Animation;
  AnimationState(std::string name, std::shared_ptr<AnimationClip> clip) : name_(std::move(name)), clip_(std::move(clip)) {}
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  ClipCursor cursor_;
  bool playing_ = false;
};

class Animation final : public Component {
  ENGINE_FIELDS()
 public:
  // The clip Play() with no name plays, and that plays by itself when the object is enabled.
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  void setClip(std::shared_ptr<AnimationClip> clip);
  bool playAutomatically() const { return playAutomatically_; }
  void setPlayAutomatically(bool on) { playAutomatically_ = on; }

  // Under `name`, or under the clip's own name when none is given. A name already held is
  // given the new clip.
  void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
  void RemoveClip(std::string_view name);
  // Every clip held, in order; setting them adds each under its own name.
  std::vector<std::shared_ptr<AnimationClip>> clips() const;
  void setClips(std::vector<std::shared_ptr<AnimationClip>> clips);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // Nothing for a name not held.
  AnimationState* operator[](std::string_view name) const;

  // Stops the others and plays this one. A clip already playing goes on from where it is; a
  // stopped or finished one starts over. False, and logged, when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  bool Play(std::string_view name, float speed);
  // Stops and rewinds; the pose stays where it was.
  void Stop();
  void Stop(std::string_view name);
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;

  void OnEnable() override;
  void Update() override;

 private:
  std::shared_ptr<AnimationClip> clip_;
  std::vector<std::unique_ptr<AnimationState>> states_;
  uint64_t changes_ = 0;  // counts plays, stops and clip changes, so an event handler's change ends the loop
  bool playAutomatically_ = true;
};

}  // namespace engine

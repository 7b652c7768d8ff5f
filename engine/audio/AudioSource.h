#pragma once
// A thing in the scene that makes sound: the bow's twang, a target's hit, the menu music. It
// holds one main clip (Play, PlayDelayed) and any number of fire-and-forget one-shots, and keeps
// their play positions; the world's AudioSystem moves them on and a device, later, reads them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace engine {

class AudioSystem;
class World;

class AudioSource final : public Component {
  ENGINE_FIELDS()
 public:
  // Changing the clip stops the main clip; one-shots go on.
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void setClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void setVolume(float v);  // 0..1
  // Speed and so length: a 2 s clip at pitch 2 is over in 1 s. Below 0 it plays backwards from
  // the end; at 0 it holds.
  float pitch() const { return pitch_; }
  void setPitch(float p);  // -3..3
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  bool mute() const { return mute_; }  // silent, but time goes on
  void setMute(bool on) { mute_ = on; }
  // Plays the clip the first time the source is enabled, when it has one by then.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  float spatialBlend() const { return spatialBlend_; }  // 0 flat, 1 fully placed in the world
  void setSpatialBlend(float b);
  float minDistance() const { return minDistance_; }
  void setMinDistance(float d);
  float maxDistance() const { return maxDistance_; }
  void setMaxDistance(float d);
  float reverbZoneMix() const { return reverbZoneMix_; }
  void setReverbZoneMix(float m);  // 0..1.1
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  void setOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g) { group_ = std::move(g); }

  // From the start, or from where setTime put a stopped source. A disabled source, or one
  // without a clip, logs a warning and stays quiet.
  void Play();
  // After `seconds` of audio time: unscaled, so a slowed-down hit replay does not stretch the
  // wait, and halted while the application is paused. The source counts as playing meanwhile,
  // so "if not playing, play" does not queue a second start.
  void PlayDelayed(float seconds);
  // Alongside whatever else the source plays, at volume times `volumeScale`, never looping.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  // Everything, main clip and one-shots, back to the start.
  void Stop();
  // Everything holds where it is until UnPause; Play starts over instead.
  void Pause();
  void UnPause();

  // The main clip, or a one-shot, is sounding or waiting for its delay, and the source is not
  // paused. A clip of length 0 counts as playing until the next frame.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main clip.
  float time() const;
  void setTime(float seconds);

  // A short-lived object at `position` that plays the clip once and is then destroyed.
  static AudioSource& PlayClipAtPoint(World& world, std::shared_ptr<AudioClip> clip, const Vector3& position,
                                      float volume = 1);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    int64_t position = 0;  // nanoseconds into the clip, counted like the world's clocks
    float volumeScale = 1;
  };
  enum class Main { Stopped, Waiting, Playing };

  static int64_t LengthOf(const AudioClip& c) { return Time::ToNanos(c.length()); }
  int64_t StartPosition(const AudioClip& c) const { return pitch_ < 0 ? LengthOf(c) : 0; }
  // A clip and an active, enabled source; logs why not.
  bool CanPlay() const;
  // False once a non-looping voice has run out.
  bool Move(Voice& voice, int64_t nanos, bool looping) const;
  // Called by the system when its clock moves from `from` to `to` (nanoseconds).
  void Advance(AudioSystem& system, int64_t from, int64_t to);
  bool idle() const { return main_ == Main::Stopped && oneShots_.empty(); }

  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<AudioMixerGroup> group_;
  float volume_ = 1;
  float pitch_ = 1;
  float spatialBlend_ = 0;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  float reverbZoneMix_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool autoPlayed_ = false;

  Main main_ = Main::Stopped;
  Voice mainVoice_;
  int64_t startAt_ = 0;        // Waiting: the audio clock reading to start at
  int64_t waitLeftPaused_ = 0; // Waiting while paused: what was left of the delay
  std::vector<Voice> oneShots_;
  bool paused_ = false;
};

// Where the ears are: the player's head. One per world.
class AudioListener final : public Component {};

}  // namespace engine

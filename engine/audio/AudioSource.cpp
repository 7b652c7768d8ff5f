/*
 * Keeps play positions for one main voice and a list of one-shots, in nanoseconds. Starting a
 * sound fills a voice and hands the source to AudioSystem through Track; the system then calls
 * Advance, which moves the voices and drops those that ran out. Play and PlayOneShot report their
 * start through Record at once, a delayed start when Advance reaches its time. One pause flag
 * holds the main voice and the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

const FieldTable& AudioSource::Fields() {
  static const FieldTable table =
      FieldTable(InheritedFields())
          .Add("clip", &AudioSource::clip, &AudioSource::setClip)
          .Add("volume", &AudioSource::volume, &AudioSource::setVolume)
          .Add("pitch", &AudioSource::pitch, &AudioSource::setPitch)
          .Add("loop", &AudioSource::loop, &AudioSource::setLoop)
          .Add("mute", &AudioSource::mute, &AudioSource::setMute)
          .Add("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake)
          .Add("spatialBlend", &AudioSource::spatialBlend, &AudioSource::setSpatialBlend)
          .Add("minDistance", &AudioSource::minDistance, &AudioSource::setMinDistance)
          .Add("maxDistance", &AudioSource::maxDistance, &AudioSource::setMaxDistance)
          .Add("reverbZoneMix", &AudioSource::reverbZoneMix, &AudioSource::setReverbZoneMix);
  return table;
}

namespace {
constexpr float kNoLimit = std::numeric_limits<float>::infinity();
// NaN is caught first because a clamp's comparisons cannot order it; the old value stays. A pitch
// of 5 becomes 3.
float Clean(float v, float lo, float hi, float keep) { return std::isnan(v) ? keep : Mathf::Clamp(v, lo, hi); }
}  // namespace

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  main_ = Main::Stopped;
  mainVoice_ = {};
}

void AudioSource::setVolume(float v) { volume_ = Clean(v, 0, 1, volume_); }
void AudioSource::setPitch(float p) { pitch_ = Clean(p, -3, 3, pitch_); }
void AudioSource::setSpatialBlend(float b) { spatialBlend_ = Clean(b, 0, 1, spatialBlend_); }
void AudioSource::setMinDistance(float d) { minDistance_ = Clean(d, 0, kNoLimit, minDistance_); }
void AudioSource::setMaxDistance(float d) { maxDistance_ = Clean(d, 0, kNoLimit, maxDistance_); }
void AudioSource::setReverbZoneMix(float m) { reverbZoneMix_ = Clean(m, 0, 1.1f, reverbZoneMix_); }

bool AudioSource::CanPlay() const {
  if (!clip_) {
    Log::Warningf("AudioSource on \"{}\": no clip to play", name());
    return false;
  }
  if (!isActiveAndEnabled()) {
    Log::Warningf("AudioSource on \"{}\": a disabled source cannot play", name());
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!CanPlay()) return;
  AudioSystem& system = world().Service<AudioSystem>();
  // A stopped source keeps the place setTime gave it; anything else starts over.
  bool resume = main_ == Main::Stopped && !paused_ && mainVoice_.clip == clip_ && mainVoice_.position > 0;
  // After setTime(1.5) on a stopped source this starts 1.5 s in; a second Play while it sounds
  // goes back to the start, which for negative pitch is the clip's end.
  mainVoice_ = Voice{clip_, resume ? mainVoice_.position : StartPosition(*clip_), 1};
  main_ = Main::Playing;
  // The flag covers one-shots as well, so held ones go on too.
  paused_ = false;
  system.Record(*this, *clip_, system.audioNanos(), false);
  system.Track(*this);
}

void AudioSource::PlayDelayed(float seconds) {
  // Written as a negation so NaN, like zero or less, plays at once.
  if (!(seconds > 0)) {
    Play();
    return;
  }
  if (!CanPlay()) return;
  AudioSystem& system = world().Service<AudioSystem>();
  main_ = Main::Waiting;
  mainVoice_ = Voice{clip_, StartPosition(*clip_), 1};
  paused_ = false;
  startAt_ = system.audioNanos() + Time::ToNanos(seconds);
  system.Track(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::Warningf("AudioSource on \"{}\": PlayOneShot without a clip", name());
    return;
  }
  // CanPlay is not used here because it asks for a main clip, which a one-shot does not need.
  if (!isActiveAndEnabled()) {
    Log::Warningf("AudioSource on \"{}\": a disabled source cannot play", name());
    return;
  }
  AudioSystem& system = world().Service<AudioSystem>();
  float scale = std::isnan(volumeScale) || volumeScale < 0 ? 0.0f : volumeScale;
  oneShots_.push_back(Voice{clip, StartPosition(*clip), scale});
  system.Record(*this, *clip, system.audioNanos(), true);
  system.Track(*this);
}

void AudioSource::Stop() {
  main_ = Main::Stopped;
  mainVoice_ = {};
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_ || idle()) return;
  paused_ = true;
  // A delay does not run down while paused. The clock is read, not made: a source that is not
  // idle has already brought the system into being.
  if (main_ == Main::Waiting)
    if (AudioSystem* system = world().FindService<AudioSystem>()) waitLeftPaused_ = startAt_ - system->audioNanos();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Paused at 4 s with the start due at 6 s, 2 s are left; resuming at 10 s moves the start to 12
  // s.
  if (main_ == Main::Waiting)
    if (AudioSystem* system = world().FindService<AudioSystem>()) startAt_ = system->audioNanos() + waitLeftPaused_;
}

bool AudioSource::isPlaying() const { return !paused_ && !idle(); }

// Reads 0 while stopped or waiting, even after setTime; while paused main_ stays Playing, so the
// position still shows.
float AudioSource::time() const {
  return main_ == Main::Playing ? static_cast<float>(Time::ToSeconds(mainVoice_.position)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  if (!clip_ || std::isnan(seconds)) return;
  if (mainVoice_.clip != clip_) mainVoice_ = Voice{clip_, 0, 1};
  mainVoice_.position = std::clamp<int64_t>(Time::ToNanos(seconds), 0, LengthOf(*clip_));
}

bool AudioSource::Move(Voice& voice, int64_t nanos, bool looping) const {
  int64_t len = LengthOf(*voice.clip);
  // Rounded to microseconds, as the world rounds every duration, so pitch 2 on 0.1 s frames
  // ends a 1 s clip on the fifth.
  int64_t p = voice.position + Time::ToNanos(Time::ToSeconds(nanos) * pitch_);
  // A looping clip of length 0 must not reach the modulo, which would divide by zero; it ends like
  // a one-shot.
  if (looping && len > 0) {
    p %= len;
    // The remainder keeps the sign of p: going back 0.3 s from 0.1 s in a 2 s clip gives -0.2 s,
    // which wraps to 1.8 s.
    if (p < 0) p += len;
    voice.position = p;
    return true;
  }
  voice.position = std::clamp<int64_t>(p, 0, len);
  // Pitch 0 counts as forward, so a voice short of its end holds instead of finishing.
  return pitch_ >= 0 ? p < len : p > 0;
}

void AudioSource::Advance(AudioSystem& system, int64_t from, int64_t to) {
  if (paused_) return;
  int64_t heard = to - from;
  if (main_ == Main::Waiting && startAt_ <= to) {
    main_ = Main::Playing;
    // Recorded at the due time, not the frame's end: in a frame from 100 to 120 ms with the start
    // at 110, the voice moves 10 ms.
    system.Record(*this, *mainVoice_.clip, startAt_, false);
    heard = to - startAt_;  // only the part of the frame after the start
  }
  if (main_ == Main::Playing && !Move(mainVoice_, heard, loop_)) {
    main_ = Main::Stopped;
    mainVoice_ = {};
  }
  std::erase_if(oneShots_, [&](Voice& v) { return !Move(v, to - from, false); });
}

AudioSource& AudioSource::PlayClipAtPoint(World& world, std::shared_ptr<AudioClip> clip, const Vector3& position,
                                          float volume) {
  GameObject& go = world.CreateObject("One shot audio");
  go.transform().setPosition(position);
  AudioSource& source = go.AddComponent<AudioSource>();
  source.setClip(clip);
  source.setSpatialBlend(1);
  source.setVolume(volume);
  source.Play();
  // The object lives in scaled time and the sound in real time: stretch the life by the time
  // scale (never quite to nothing), so slow motion does not cut the sound short.
  float length = clip ? clip->length() : 0;
  // A 2 s clip at time scale 0.5 gets 1 s of scaled life, which lasts 2 s in real time.
  world.Destroy(go, length * std::max(0.01f, world.time().timeScale()));
  return source;
}

void AudioSource::OnEnable() {
  if (autoPlayed_) return;
  // Set even when nothing plays, so the first enable uses up the chance and a clip given later
  // waits for Play.
  autoPlayed_ = true;
  if (playOnAwake_ && clip_) Play();
}

// Nothing is kept for re-enabling: delay, position and one-shots are gone.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine

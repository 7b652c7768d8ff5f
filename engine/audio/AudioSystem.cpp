/*
 * Advances a pausable audio clock once per frame and moves the sounding sources along it. Sources
 * join the shared list through Track and leave it at the end of a BeginFrame that finds them idle
 * or gone. The output renders last, so it reads voices at their new positions.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world), lastUnscaled_(world.time().unscaledNanos()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::Track(AudioSource& source) {
  // A source listed twice would be advanced twice per frame and sound doubled.
  for (const auto& h : sources_)
    if (h.get() == &source) return;
  sources_.emplace_back(&source);
}

void AudioSystem::Record(const AudioSource& source, const AudioClip& clip, int64_t at, bool oneShot) {
  log_.push_back(AudioPlayRecord{source.name(), clip.name(), Time::ToSeconds(at), oneShot, world_.time().frameCount()});
}

void AudioSystem::BeginFrame() {
  int64_t now = world_.time().unscaledNanos();
  int64_t delta = now - lastUnscaled_;
  // Moved on even when the frame then returns early, so paused time is not made up later: 10 s of
  // paused frames followed by a 16 ms frame adds 16 ms to the clock.
  lastUnscaled_ = now;
  if (paused_ || world_.applicationPaused() || delta <= 0) return;
  int64_t from = clock_;
  clock_ += delta;
  // A source started by another source's advance waits for the next frame; take a copy.
  std::vector<Handle<AudioSource>> sources = sources_;
  for (const auto& h : sources)
    if (AudioSource* s = h.get()) s->Advance(*this, from, clock_);
  std::erase_if(sources_, [](const Handle<AudioSource>& h) {
    const AudioSource* s = h.get();
    return !s || s->idle();
  });
  if (output_) output_->Render(*this, Time::ToSeconds(delta));
}

std::vector<AudioSource*> AudioSystem::playingSources() const {
  std::vector<AudioSource*> out;
  for (const auto& h : sources_)
    if (AudioSource* s = h.get(); s && s->isPlaying()) out.push_back(s);
  return out;
}

std::vector<AudioVoice> AudioSystem::voices() const {
  std::vector<AudioVoice> out;
  for (const auto& h : sources_) {
    const AudioSource* s = h.get();
    if (!s || s->paused_) continue;
    // Mute only zeroes the gain: a muted source still yields its voices, whereas a paused one
    // yields none.
    float base = (s->mute_ ? 0.0f : s->volume_) * volume_ * (s->group_ ? s->group_->linearGain() : 1.0f);
    Vector3 at = s->transform().position();
    auto add = [&](const AudioSource::Voice& v, bool oneShot) {
      out.push_back(AudioVoice{s, v.clip.get(), Time::ToSeconds(v.position), base * v.volumeScale, s->pitch_, !oneShot && s->loop_, oneShot, at});
    };
    if (s->main_ == AudioSource::Main::Playing) add(s->mainVoice_, false);
    for (const auto& v : s->oneShots_) add(v, true);
  }
  return out;
}

AudioListener* AudioSystem::listener() const { return world_.FindObjectOfType<AudioListener>(); }

}  // namespace engine

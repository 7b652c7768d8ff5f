/*
 * Resolves named parameters to numbers and pushes those bound to a group into its fader. A value
 * set by game code wins, then the active snapshot's, then the default. linearGain reads just the
 * stored faders, so a change to a bound parameter's inputs has to be followed by Apply or
 * ApplyAll.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::string AudioMixerGroup::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

// Decibels add where factors multiply: -6 under a parent at -14 sums to -20 dB, a factor of 0.1.
// The cut to silence tests the sum, so two faders at -40 are silent together.
float AudioMixerGroup::linearGain() const {
  float db = 0;
  for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) db += g->volumeDb_;
  return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
  // Master is added here, not in the constructor, because weak_from_this is empty until a
  // shared_ptr owns the mixer.
  mixer->groups_.push_back(
      std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup("Master", nullptr, mixer->weak_from_this())));
  return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::string_view parent) {
  // Names are unique across the whole tree, so a taken name returns its group even when that sits
  // under another parent.
  if (auto existing = FindGroup(name)) return existing;
  auto above = FindGroup(parent);
  if (!above) {
    Log::Errorf("AudioMixer \"{}\": no group \"{}\" to put \"{}\" under", name_, parent, name);
    return nullptr;
  }
  groups_.push_back(std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), above, weak_from_this())));
  return groups_.back();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->name() == name) return g;
  return nullptr;
}

// A plain substring test, so "SFX" also finds the groups below it, and an empty text matches every
// group.
std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  for (const auto& g : groups_)
    if (g->path().find(subPath) != std::string::npos) out.push_back(g);
  return out;
}

void AudioMixer::ExposeParameter(std::string name, float defaultValue) {
  // An existing entry keeps the value SetFloat gave it; its default and binding change.
  Parameter& p = parameters_[std::move(name)];
  if (p.group) p.group->volumeDb_ = 0;  // no longer driven from here
  p.defaultValue = defaultValue;
  p.group = nullptr;
}

void AudioMixer::ExposeGroupVolume(std::string name, std::string_view group, float defaultDb) {
  auto g = FindGroup(group);
  if (!g) {
    Log::Errorf("AudioMixer \"{}\": no group \"{}\" for parameter \"{}\"", name_, group, name);
    return;
  }
  // Replaces the whole entry, dropping a value set earlier under this name.
  auto [it, added] = parameters_.insert_or_assign(std::move(name), Parameter{defaultDb, {}, g});
  Apply(it->first, it->second);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  auto it = parameters_.find(name);
  if (it == parameters_.end() || std::isnan(value)) return false;
  it->second.set = value;
  Apply(it->first, it->second);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  value = Current(it->first, it->second);
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.set.reset();
  Apply(it->first, it->second);
  return true;
}

void AudioMixer::AddSnapshot(AudioMixerSnapshot snapshot) {
  for (auto& s : snapshots_)
    if (s.name == snapshot.name) {
      s = std::move(snapshot);
      // The replaced snapshot may be the active one.
      ApplyAll();
      return;
    }
  snapshots_.push_back(std::move(snapshot));
}

// Points into the vector, so a later AddSnapshot can invalidate it.
const AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
  for (const auto& s : snapshots_)
    if (s.name == name) return &s;
  return nullptr;
}

bool AudioMixer::TransitionToSnapshot(std::string_view name) {
  if (!FindSnapshot(name)) return false;
  activeSnapshot_ = std::string(name);
  ApplyAll();
  return true;
}

float AudioMixer::Current(std::string_view name, const Parameter& p) const {
  if (p.set) return *p.set;
  if (const AudioMixerSnapshot* s = activeSnapshot())
    if (auto v = s->values.find(name); v != s->values.end()) return v->second;
  return p.defaultValue;
}

void AudioMixer::Apply(std::string_view name, const Parameter& p) {
  if (p.group) p.group->volumeDb_ = Current(name, p);
}

void AudioMixer::ApplyAll() {
  for (const auto& [name, p] : parameters_) Apply(name, p);
}

}  // namespace engine

#pragma once
// The mixing desk the game routes its sounds through: a tree of groups under "Master" (music,
// effects, voice) and exposed numbers the settings screen turns, each with a default that the
// active snapshot may override and that ClearFloat goes back to.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  // "Master/SFX/Hits"
  std::string path() const;
  std::shared_ptr<AudioMixerGroup> parent() const { return parent_; }
  // Nothing once the mixer is gone; a source may still hold the group.
  std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }

  // The group's own fader, in decibels; an exposed parameter may drive it.
  float volumeDb() const { return volumeDb_; }
  // The faders from here up to Master, as a factor on the sample; -80 dB and below is silence.
  float linearGain() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent, std::weak_ptr<AudioMixer> mixer)
      : name_(std::move(name)), parent_(std::move(parent)), mixer_(std::move(mixer)) {}
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;  // keeps the chain to Master alive for a source
  std::weak_ptr<AudioMixer> mixer_;
  float volumeDb_ = 0;
};

struct AudioMixerSnapshot {
  std::string name;
  std::map<std::string, float, std::less<>> values;  // exposed parameter -> value
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static std::shared_ptr<AudioMixer> Create(std::string name);

  const std::string& name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }

  // A group under `parent` (by name); the existing one when the name is taken, nothing (and a
  // logged error) for an unknown parent.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::string_view parent = "Master");
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
  // Groups whose path contains `subPath`, Master first, so FindMatchingGroups("Master")[0] is Master.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

  // A parameter game code may read and set by name. Bound to a group, it is that group's fader
  // in decibels.
  void ExposeParameter(std::string name, float defaultValue);
  void ExposeGroupVolume(std::string name, std::string_view group, float defaultDb = 0);

  // False, changing nothing, for a name that is not exposed.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  // Back to what the active snapshot says, else the default.
  bool ClearFloat(std::string_view name);

  // Snapshots set the parameters game code has not set itself; the change is immediate.
  void AddSnapshot(AudioMixerSnapshot snapshot);
  const AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
  bool TransitionToSnapshot(std::string_view name);
  const AudioMixerSnapshot* activeSnapshot() const { return FindSnapshot(activeSnapshot_); }

 private:
  struct Parameter {
    float defaultValue = 0;
    std::optional<float> set;  // by SetFloat, until cleared
    std::shared_ptr<AudioMixerGroup> group;
  };
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  float Current(std::string_view name, const Parameter& p) const;
  void Apply(std::string_view name, const Parameter& p);
  void ApplyAll();

  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;  // parents before children
  std::map<std::string, Parameter, std::less<>> parameters_;
  std::vector<AudioMixerSnapshot> snapshots_;
  std::string activeSnapshot_;
};

}  // namespace engine

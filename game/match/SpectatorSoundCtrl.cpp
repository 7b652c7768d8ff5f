/*
 * Plays one crowd reaction on a set of audio sources at once, and gives scene files a JSON form
 * for a pair of crowd clips. The field table fills two lists that belong together by index, and
 * StartSpectatorSound walks them side by side. Awake offers the component as the shared instance,
 * and the method table lets the sound be started by name.
 */
#include "game/match/SpectatorSoundCtrl.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/frontend/FirstRegistered.h"

namespace engine {

// A speaker's two calls in a scene file: {"cheer": path, "ohh": path}.
template <>
struct FieldCodec<game::SpectatorClip> {
  static const char* TypeName() { return "calls {\"cheer\", \"ohh\"}"; }
  static bool Read(const nlohmann::ordered_json& j, game::SpectatorClip& out, FieldReader& r, const std::string& at) {
    // With the size fixed at two and both keys required, a misspelt or extra key is reported as a
    // fault instead of passing unnoticed.
    if (!j.is_object() || j.size() != 2 || !j.contains("cheer") || !j.contains("ohh"))
      return r.Fault(at, "expected " + std::string(TypeName()) + ", found " + j.dump()), false;
    // Both reads finish before their results are combined, so a bad cheer entry does not keep the
    // ohh entry from being read.
    bool cheer = FieldCodec<std::shared_ptr<AudioClip>>::Read(j["cheer"], out.cheer, r, at + "/cheer");
    bool ohh = FieldCodec<std::shared_ptr<AudioClip>>::Read(j["ohh"], out.ohh, r, at + "/ohh");
    return cheer && ohh;
  }
  static nlohmann::ordered_json Write(const game::SpectatorClip& v, FieldWriter& w) {
    return {{"cheer", FieldCodec<std::shared_ptr<AudioClip>>::Write(v.cheer, w)},
            {"ohh", FieldCodec<std::shared_ptr<AudioClip>>::Write(v.ohh, w)}};
  }
};

}  // namespace engine

namespace game {

const engine::FieldTable& SpectatorSoundCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("spectatorSources", &SpectatorSoundCtrl::spectatorSources)
                                              .Add("spectatorClip", &SpectatorSoundCtrl::spectatorClip);
  return table;
}

engine::Handle<SpectatorSoundCtrl>& SpectatorSoundCtrl::instance() { return RegisteredInstance<SpectatorSoundCtrl>(); }

const engine::MethodTable& SpectatorSoundCtrl::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable(InheritedMethods()).Add("StartSpectatorSound", &SpectatorSoundCtrl::StartSpectatorSound);
  return table;
}

void SpectatorSoundCtrl::Awake() { RegisterFirst(instance(), *this); }

void SpectatorSoundCtrl::StartSpectatorSound(bool isCheer) {
  // Stops at the shorter list: with four sources and three clip pairs, the fourth source stays
  // silent.
  for (size_t i = 0; i < spectatorSources.size() && i < spectatorClip.size(); ++i) {
    engine::AudioSource* source = spectatorSources[i].get();
    if (!source) continue;
    source->setClip(isCheer ? spectatorClip[i].cheer : spectatorClip[i].ohh);
    source->Play();
  }
}

}  // namespace game

/*
 * Plays four interface sounds through one shared audio source. Each button method passes its own
 * clip to PlayFromStart, which puts it into the source and starts it from the beginning. The two
 * tables add the source, the clips and the button methods, by name, to the inherited entries.
 */
#include "game/frontend/SoundManager_Lobby.h"

#include "engine/audio/AudioSource.h"

namespace game {

const engine::FieldTable& SoundManager_Lobby::Fields() {
  // Built on the first call and shared by every later one.
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("audioSource_Button", &SoundManager_Lobby::audioSource_Button)
                                              .Add("audioClip_Focus", &SoundManager_Lobby::audioClip_Focus)
                                              .Add("audioClip_Click", &SoundManager_Lobby::audioClip_Click)
                                              .Add("audioClip_Fail", &SoundManager_Lobby::audioClip_Fail)
                                              .Add("audioClip_Count", &SoundManager_Lobby::audioClip_Count);
  return table;
}

const engine::MethodTable& SoundManager_Lobby::Methods() {
  static const engine::MethodTable table = engine::MethodTable(InheritedMethods())
                                               .Add("ButtonFocus", &SoundManager_Lobby::ButtonFocus)
                                               .Add("ButtonClick", &SoundManager_Lobby::ButtonClick)
                                               .Add("ButtonFail", &SoundManager_Lobby::ButtonFail)
                                               .Add("ButtonCount", &SoundManager_Lobby::ButtonCount);
  return table;
}

void SoundManager_Lobby::ButtonFocus() { PlayFromStart(audioClip_Focus); }
void SoundManager_Lobby::ButtonClick() { PlayFromStart(audioClip_Click); }
void SoundManager_Lobby::ButtonFail() { PlayFromStart(audioClip_Fail); }
void SoundManager_Lobby::ButtonCount() { PlayFromStart(audioClip_Count); }

void SoundManager_Lobby::PlayFromStart(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* source = audioSource_Button.get();
  // With no live source the call does nothing, and the button methods return without a sound.
  if (!source) return;
  // The clip goes in first, so that the rewind and Play act on the new sound and not on the one it
  // replaces.
  source->setClip(clip);
  source->setTime(0);
  source->Play();
}

}  // namespace game

/*
 * Calls the lobby's four sound methods by name and checks that each puts its own clip on the one
 * shared button source and starts it from the beginning. The play log then confirms one play per
 * call.
 */
#include "game/frontend/SoundManager_Lobby.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {
namespace {

TEST(LobbySounds, EachSoundPlaysItsClipOnTheButtonSourceFromTheStart) {
  engine::World world;
  engine::World::Scope scope(world);
  engine::GameObject& object = world.CreateObject("SoundManager_Lobby");
  auto& source = object.AddComponent<engine::AudioSource>();
  // Keeps the source silent until the first call, so the log holds nothing but the calls' own
  // plays.
  source.setPlayOnAwake(false);
  auto& sounds = object.AddComponent<SoundManager_Lobby>();
  sounds.audioSource_Button = &source;
  sounds.audioClip_Focus = engine::AudioClip::Create("Focus", 1);
  sounds.audioClip_Click = engine::AudioClip::Create("Click", 1);
  sounds.audioClip_Fail = engine::AudioClip::Create("Fail", 1);
  sounds.audioClip_Count = engine::AudioClip::Create("Count", 1);
  world.Step(0.02f);

  // Count comes twice to cover replaying the clip that is already on the source.
  const char* calls[][2] = {{"ButtonFocus", "Focus"}, {"ButtonClick", "Click"}, {"ButtonFail", "Fail"},
                            {"ButtonCount", "Count"}, {"ButtonCount", "Count"}};
  for (auto [call, clip] : calls) {
    SCOPED_TRACE(call);
    // Ten frames move an earlier sound on by 0.2 s, so a time of 0 after the call shows a restart.
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    ASSERT_EQ(sounds.CallByName(call), engine::CallResult::Called);
    EXPECT_EQ(source.clip()->name(), clip);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
  }
  EXPECT_EQ(world.Service<engine::AudioSystem>().playLog().size(), 5u);
}

}  // namespace
}  // namespace game

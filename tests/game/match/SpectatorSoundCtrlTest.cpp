/*
 * Plays both crowd reactions through two child speakers, paired by index with their own cheer and
 * ohh clips, and checks that each speaker plays its own clip. It also pins down which component is
 * shared when two exist.
 */
#include "game/match/SpectatorSoundCtrl.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {
namespace {

TEST(CrowdVoice, EverySpeakerCheersOrGroansWithItsOwnClipsAndTheFirstRegisteredSpeaks) {
  engine::World world;
  engine::World::Scope scope(world);
  engine::GameObject& voice = world.CreateObject("SpectatorSound");
  auto& crowd = voice.AddComponent<SpectatorSoundCtrl>();
  for (const char* side : {"Left", "Right"}) {
    auto& source = world.CreateObject(side, &voice.transform()).AddComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    crowd.spectatorSources.emplace_back(&source);
    crowd.spectatorClip.push_back({engine::AudioClip::Create(std::string("cheer ") + side, 2),
                                   engine::AudioClip::Create(std::string("ohh ") + side, 2)});
  }
  engine::GameObject& copy = world.CreateObject("SpectatorSound (copy)");
  copy.AddComponent<SpectatorSoundCtrl>();
  // One frame has to run before the checks: by then the second object must be gone, while the
  // first stays the shared instance.
  world.Step(0.02f);
  EXPECT_EQ(SpectatorSoundCtrl::instance().get(), &crowd);
  EXPECT_EQ(world.Find("SpectatorSound (copy)"), nullptr);

  for (bool isCheer : {true, false}) {
    SpectatorSoundCtrl::instance()->StartSpectatorSound(isCheer);
    for (size_t i = 0; i < 2; ++i) {
      // In the second pass a speaker may still be playing the cheer, so the clip comparison is
      // what shows the switch to ohh.
      EXPECT_TRUE(crowd.spectatorSources[i]->isPlaying());
      EXPECT_EQ(crowd.spectatorSources[i]->clip(), isCheer ? crowd.spectatorClip[i].cheer : crowd.spectatorClip[i].ohh);
    }
  }
}

}  // namespace
}  // namespace game

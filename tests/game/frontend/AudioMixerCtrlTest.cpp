/*
 * Checks how AudioMixerCtrl turns a volume from 0 to 10 into decibels on three mixer channels, and
 * how its single instance is made and kept. The fixture adds the mixer template to a world, the
 * first call to instance() makes the owner from it, and each test then sets volumes and reads the
 * levels back through the mixer's named parameters.
 */
#include "game/frontend/AudioMixerCtrl.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/BuildConfig.h"
#include "game/content/AudioMixerAsset.h"

namespace game {
namespace {

constexpr float kStoredLevel = -80.0f;
constexpr float kDb = 1e-4f;

struct Mixer : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  Mixer() {
    // Set before the template is added; the tests expect this 6 as the owner's maxVolume.
    world.Service<engine::BuildConfig>().settings.mixerMaxVolumeDb = 6.0f;
    content::AddAudioMixerTemplate(world);
  }
  float Level(const char* parameter) {
    float level = 0;
    EXPECT_TRUE(AudioMixerCtrl::instance()->audioMixer->GetFloat(parameter, level));
    return level;
  }
};

TEST_F(Mixer, TheAccessorMakesOneOwnerFromTheTemplateThatOutlivesSceneLoads) {
  // The scene brings its own copy of the object, so the load tests that the first owner survives
  // and the second doesn't stay.
  world.scenes().Register("Lobby", [](engine::World& w, engine::Scene&) {
    w.Instantiate("AudioMixerCtrl", engine::Vector3::zero(), engine::Quaternion::identity());
  });
  AudioMixerCtrl* made = AudioMixerCtrl::instance();
  ASSERT_NE(made, nullptr);
  engine::Handle<AudioMixerCtrl> first(made);
  EXPECT_EQ(made->maxVolume, 6.0f);
  EXPECT_EQ(made->minVolume, -30.0f);

  world.scenes().LoadScene("Lobby");
  world.Step(0.02f);

  EXPECT_TRUE(first);
  EXPECT_EQ(AudioMixerCtrl::instance(), first.get());
  EXPECT_EQ(world.FindObjectsOfType<AudioMixerCtrl>().size(), 1u);
}

TEST_F(Mixer, WithoutTheTemplateTheAccessorGivesNothing) {
  engine::World bare;
  // Makes the empty world the current one. Without it the accessor would find the template in the
  // fixture's world.
  engine::World::Scope inBare(bare);
  engine::LogCapture log;
  EXPECT_EQ(AudioMixerCtrl::instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AudioMixerCtrl"));
}

TEST_F(Mixer, AVolumeOfZeroToTenSpansMinusThirtyToTheMaximum) {
  struct Case {
    float volume;
    float level;
  };
  // The level is -30 + volume / 10 * 36, so 5 gives -30 + 18 = -12. Volumes are clamped: 15 counts
  // as 10, and -3 ends at -30.
  const Case cases[] = {{10, 6}, {5, -12}, {1, -26.4f}, {0.5f, -28.2f}, {15, 6}, {-3, -30}};
  AudioMixerCtrl& mixer = *AudioMixerCtrl::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    mixer.SetAudioVolume(1, c.volume);
    mixer.SetAudioVolume(2, c.volume);
    mixer.SetAudioVolume(3, c.volume);
    EXPECT_NEAR(Level("MyBGM"), c.level, kDb);
    EXPECT_NEAR(Level("MyVoice"), c.level, kDb);
    EXPECT_NEAR(Level("MyEffect"), c.level, kDb);
  }
  EXPECT_FLOAT_EQ(mixer.GetAudioMixerGroup(1)->volumeDb(), -30.0f);
}

TEST_F(Mixer, VolumeZeroHandsTheChannelBackToTheMixersStoredLevel) {
  AudioMixerCtrl& mixer = *AudioMixerCtrl::instance();
  // Moves the channel away from its stored level first, so the zero has something to undo. Exactly
  // zero goes to -80, below the -30 that a negative volume gives.
  mixer.SetAudioVolume(2, 5);
  mixer.SetAudioVolume(2, 0);
  EXPECT_NEAR(Level("MyVoice"), kStoredLevel, kDb);
  EXPECT_EQ(mixer.GetAudioMixerGroup(2)->linearGain(), 0.0f);
}

TEST_F(Mixer, AChannelOutsideOneToThreeChangesNothing) {
  AudioMixerCtrl& mixer = *AudioMixerCtrl::instance();
  // Three different volumes, so a stray write to any channel shows. They come to -30 + 7.2, -30 +
  // 14.4 and -30 + 28.8.
  mixer.SetAudioVolume(1, 2);
  mixer.SetAudioVolume(2, 4);
  mixer.SetAudioVolume(3, 8);
  for (int channel : {0, 4, -1}) {
    mixer.SetAudioVolume(channel, 0);
    mixer.SetAudioVolume(channel, 10);
  }
  EXPECT_NEAR(Level("MyBGM"), -22.8f, kDb);
  EXPECT_NEAR(Level("MyVoice"), -15.6f, kDb);
  EXPECT_NEAR(Level("MyEffect"), -1.2f, kDb);
}

TEST_F(Mixer, GroupsFollowTheChannelNumbersAfterMaster) {
  AudioMixerCtrl& mixer = *AudioMixerCtrl::instance();
  EXPECT_EQ(mixer.GetAudioMixerGroup(0)->name(), "Master");
  EXPECT_EQ(mixer.GetAudioMixerGroup(1)->path(), "Master/BGM");
  EXPECT_EQ(mixer.GetAudioMixerGroup(2)->path(), "Master/Voice");
  EXPECT_EQ(mixer.GetAudioMixerGroup(3)->path(), "Master/Effect");
  EXPECT_EQ(mixer.GetAudioMixerGroup(4), nullptr);
  EXPECT_EQ(mixer.GetAudioMixerGroup(-1), nullptr);
}

}  // namespace
}  // namespace game

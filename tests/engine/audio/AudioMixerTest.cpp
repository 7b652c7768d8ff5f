/*
 * Checks how an AudioMixer resolves its exposed parameters and turns group volumes in decibels
 * into linear gain. Each test starts from a Desk, which has Hits nested under SFX, SFX's volume
 * exposed and a Reverb parameter with a default. A value set by code comes before the active
 * snapshot, which in turn comes before the default, and a group's gain includes those of its
 * parents.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct Desk {
  std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Main");
  std::shared_ptr<AudioMixerGroup> sfx = mixer->AddGroup("SFX");
  std::shared_ptr<AudioMixerGroup> hits = mixer->AddGroup("Hits", "SFX");
  Desk() {
    mixer->ExposeGroupVolume("SFXVolume", "SFX");
    mixer->ExposeParameter("Reverb", 0.3f);
  }
};

TEST(AudioMixer, ExposedParametersSetReadAndClear) {
  Desk d;
  float v = -1;
  EXPECT_TRUE(d.mixer->SetFloat("Reverb", 0.9f));
  EXPECT_TRUE(d.mixer->GetFloat("Reverb", v));
  EXPECT_EQ(v, 0.9f);
  EXPECT_TRUE(d.mixer->ClearFloat("Reverb"));
  d.mixer->GetFloat("Reverb", v);
  // Clearing drops the set value, so the default of 0.3 given in Desk shows again.
  EXPECT_EQ(v, 0.3f);

  // Names that are not exposed are refused and leave the output alone.
  v = -1;
  EXPECT_FALSE(d.mixer->SetFloat("MusicVolume", 0));
  EXPECT_FALSE(d.mixer->GetFloat("MusicVolume", v));
  EXPECT_FALSE(d.mixer->ClearFloat("MusicVolume"));
  EXPECT_EQ(v, -1);
}

TEST(AudioMixer, ClearingGoesBackToTheActiveSnapshot) {
  Desk d;
  d.mixer->AddSnapshot({"Paused", {{"Reverb", 0.8f}, {"SFXVolume", -80.0f}}});
  d.mixer->SetFloat("Reverb", 0.1f);
  ASSERT_TRUE(d.mixer->TransitionToSnapshot("Paused"));
  float v = 0;
  d.mixer->GetFloat("Reverb", v);
  EXPECT_EQ(v, 0.1f);  // what game code set wins until it lets go
  d.mixer->ClearFloat("Reverb");
  d.mixer->GetFloat("Reverb", v);
  EXPECT_EQ(v, 0.8f);
  // By the decibel formula -80 would be 10^(-80/20) = 0.0001, but it is expected to count as full
  // silence, exactly 0.
  EXPECT_EQ(d.hits->linearGain(), 0);  // the snapshot silenced SFX, and so everything under it
  EXPECT_FALSE(d.mixer->TransitionToSnapshot("Nope"));
}

TEST(AudioMixer, GroupFadersMultiplyDownTheTree) {
  Desk d;
  d.mixer->ExposeGroupVolume("HitsVolume", "Hits", -6);
  d.mixer->SetFloat("SFXVolume", -20);
  // -20 dB is 10^(-20/20) = 0.1. Hits adds its own -6 dB, about 0.501, and ends near 0.05.
  EXPECT_NEAR(d.sfx->linearGain(), 0.1f, 1e-6);
  EXPECT_NEAR(d.hits->linearGain(), 0.1f * std::pow(10.0f, -6.0f / 20), 1e-6);
  EXPECT_EQ(d.hits->path(), "Master/SFX/Hits");
  EXPECT_EQ(d.mixer->FindMatchingGroups("Master").front(), d.mixer->master());
  // Hits is found as well, because its path contains SFX.
  EXPECT_EQ(d.mixer->FindMatchingGroups("SFX").size(), 2u);
  {
    LogCapture log;
    EXPECT_EQ(d.mixer->AddGroup("Voice", "Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
  }

  World world;
  auto& source = world.CreateObject("Target").AddComponent<AudioSource>();
  source.setOutputAudioMixerGroup(d.hits);
  source.PlayOneShot(AudioClip::Create("Hit", 1));
  ASSERT_EQ(world.Service<AudioSystem>().voices().size(), 1u);
  // Source volume and one-shot scale are left at their defaults, so the voice's gain is the
  // group's alone.
  EXPECT_FLOAT_EQ(world.Service<AudioSystem>().voices()[0].gain, d.hits->linearGain());

  // A source may outlive the mixer's asset; its group still reads.
  std::weak_ptr<AudioMixer> gone = d.mixer;
  d.mixer.reset();
  // The source still holds the group, so this shows that a group does not keep its mixer alive.
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(d.hits->audioMixer(), nullptr);
  EXPECT_GT(d.hits->linearGain(), 0);
}

}  // namespace
}  // namespace engine

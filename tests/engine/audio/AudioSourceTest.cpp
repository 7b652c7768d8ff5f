/*
 * Checks when an AudioSource starts, holds and ends its sounds, using the AudioSystem's play log
 * and list of voices in place of real output. Most tests use a Range, a world with one source and
 * a 1 s clip, and move time on in frames of 0.1 s. The log records starts, so its size tells a new
 * start from a sound that goes on, loops or resumes. Clip position, delays and one-shots advance
 * only when the world steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/Stepping.h"

namespace engine {
namespace {

// The source is added first and gets its clip afterwards, and nothing is on the log until a test
// asks for a sound.
struct Range {
  World world;
  GameObject& bow = world.CreateObject("Bow");
  AudioSource& source = bow.AddComponent<AudioSource>();
  std::shared_ptr<AudioClip> twang = AudioClip::Create("Twang", 1);
  AudioSystem& audio = world.Service<AudioSystem>();
  Range() { source.setClip(twang); }
  void Run(int frames, float dt = 0.1f) { testsupport::StepFrames(world, frames, dt); }
  // Frames of 0.1 s until the source falls silent.
  int FramesUntilSilent(int limit = 1000) {
    // The limit ends the loop if the source never falls silent, so such a failure shows as a wrong
    // count and not as a hang.
    int frames = 0;
    while (source.isPlaying() && frames < limit) {
      world.Step(0.1f);
      ++frames;
    }
    return frames;
  }
};

TEST(AudioSource, ANonLoopingClipEndsAfterItsLengthOverPitch) {
  // The clip lasts 1 s divided by the size of the pitch: at 2 it takes 0.5 s, or 5 frames, and at
  // 0.5 it takes 20. A negative pitch takes as long as its positive twin.
  const std::pair<float, int> cases[] = {{1, 10}, {2, 5}, {0.5f, 20}, {-1, 10}};
  for (auto [pitch, frames] : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    Range r;
    r.source.setPitch(pitch);
    r.source.Play();
    EXPECT_EQ(r.FramesUntilSilent(), frames);
    EXPECT_EQ(r.source.time(), 0);
  }
}

TEST(AudioSource, AClipWithNoLengthPlaysForTheFrameItStartsIn) {
  Range r;
  r.source.setClip(AudioClip::Create("Click", 0));
  r.Run(1);
  r.source.Play();
  // Even with no length the source counts as playing until the next step, so code that asks right
  // after Play gets a yes.
  EXPECT_TRUE(r.source.isPlaying());
  r.Run(1);
  EXPECT_FALSE(r.source.isPlaying());
  ASSERT_EQ(r.audio.playLog().size(), 1u);
}

TEST(AudioSource, ALoopingClipGoesOnAndWraps) {
  Range r;
  r.source.setClip(AudioClip::Create("Wind", 0.3f));
  r.source.setLoop(true);
  r.source.Play();
  r.Run(10);
  EXPECT_TRUE(r.source.isPlaying());
  // Ten frames make 1.0 s. Three whole loops of 0.3 s take 0.9, which leaves 0.1 into the fourth.
  EXPECT_NEAR(r.source.time(), 0.1f, 1e-5);
  EXPECT_EQ(r.audio.playLog().size(), 1u);  // one start, not one per loop
}

TEST(AudioSource, PlayDelayedStartsAfterTheDelayInRealTime) {
  Range r;
  r.Run(1);
  r.world.time().setTimeScale(0.25f);  // a slow-motion replay does not stretch audio waits
  r.source.PlayDelayed(0.45f);
  EXPECT_TRUE(r.source.isPlaying());  // waiting counts, so game code does not queue it twice
  // The wait starts at 0.1 s and ends at 0.55 s. Four frames reach only 0.5, so nothing has
  // started, and the fifth crosses the mark with 0.05 s to spare.
  r.Run(4);
  EXPECT_TRUE(r.audio.playLog().empty());
  EXPECT_EQ(r.source.time(), 0);
  r.Run(1);
  ASSERT_EQ(r.audio.playLog().size(), 1u);
  const AudioPlayRecord& start = r.audio.playLog()[0];
  EXPECT_EQ(start.source, "Bow");
  EXPECT_EQ(start.clip, "Twang");
  EXPECT_NEAR(start.time, 0.1 + 0.45, 1e-9);  // when it began, between the two frames
  EXPECT_NEAR(r.source.time(), 0.05f, 1e-6);  // and only the rest of the frame was heard
}

TEST(AudioSource, PausesHoldEveryClock) {
  Range r;
  r.source.Play();
  r.Run(3);
  r.source.Pause();
  EXPECT_FALSE(r.source.isPlaying());
  r.Run(5);
  r.source.UnPause();
  // The five frames spent paused add nothing to the 0.3 s already played.
  EXPECT_NEAR(r.source.time(), 0.3f, 1e-6);

  r.world.SetApplicationPaused(true);
  // With the whole application paused the audio clock stands still as well, unlike during the
  // pause of the source alone.
  r.Run(5);
  EXPECT_NEAR(r.audio.audioTime(), 0.8, 1e-9);  // 0.3 before the source paused, 0.5 while it was
  r.world.SetApplicationPaused(false);
  r.Run(1);
  EXPECT_NEAR(r.source.time(), 0.4f, 1e-6);

  // A delay does not run down while its source is paused.
  r.source.PlayDelayed(0.2f);
  r.source.Pause();
  r.Run(5);
  r.source.UnPause();
  // The delay of 0.2 s is still whole after the pause. This frame uses half of it, and the next
  // one starts the clip.
  r.Run(1);
  EXPECT_EQ(r.audio.playLog().size(), 1u);
  r.Run(1);
  EXPECT_EQ(r.audio.playLog().size(), 2u);
}

TEST(AudioSource, OneShotsAreLoggedAndPlayAlongsideTheMainClip) {
  Range r;
  auto hit = AudioClip::Create("Hit", 0.2f);
  r.Run(1);
  r.source.Play();
  r.source.PlayOneShot(hit, 0.5f);
  r.Run(1);
  r.source.PlayOneShot(hit);
  ASSERT_EQ(r.audio.playLog().size(), 3u);
  EXPECT_EQ(r.audio.playLog()[1].clip, "Hit");
  EXPECT_TRUE(r.audio.playLog()[1].oneShot);
  EXPECT_FALSE(r.audio.playLog()[0].oneShot);
  EXPECT_NEAR(r.audio.playLog()[2].time, 0.2, 1e-9);

  r.source.setVolume(0.8f);
  std::vector<float> gains;
  for (const AudioVoice& v : r.audio.voices()) gains.push_back(v.gain);
  // Voices are listed in the order they started: main clip, half-scale hit, full hit. The new
  // volume reaches sounds already playing and is multiplied by each one's own scale.
  EXPECT_EQ(gains, (std::vector<float>{0.8f, 0.8f * 0.5f, 0.8f}));

  // A one-shot keeps a source playing after its main clip stops, and Stop ends it too.
  r.source.Stop();
  EXPECT_FALSE(r.source.isPlaying());
  r.source.PlayOneShot(hit);
  // The hit lasts 0.2 s, so it is still heard after one frame and over after two.
  r.Run(1);
  EXPECT_TRUE(r.source.isPlaying());
  r.Run(1);
  EXPECT_FALSE(r.source.isPlaying());
}

TEST(AudioSource, PlayOnAwakeStartsOnceWhenFirstEnabled) {
  World world;
  GameObject* music = nullptr;
  {
    // The clip is set inside the scope, before the object comes to life. The start is on the log
    // as soon as the scope closes, without a step.
    World::BuildScope build(world);
    music = &world.CreateObject("Music");
    auto& source = music->AddComponent<AudioSource>();
    source.setClip(AudioClip::Create("Theme", 60));
  }
  AudioSystem& audio = world.Service<AudioSystem>();
  EXPECT_EQ(audio.playLog().size(), 1u);
  music->SetActive(false);
  EXPECT_FALSE(music->GetComponent<AudioSource>()->isPlaying());  // a hidden source falls silent
  music->SetActive(true);
  // Waking the object a second time does not count as a first enable, so no second start is
  // logged.
  EXPECT_EQ(audio.playLog().size(), 1u);
}

TEST(AudioSource, AnInactiveSourceRefusesToPlay) {
  Range r;
  LogCapture log;
  r.bow.SetActive(false);
  // The three ways of starting a sound are all tried, as each has to refuse: none may reach the
  // log or leave a wait behind.
  r.source.Play();
  r.source.PlayOneShot(r.twang);
  r.source.PlayDelayed(1);
  EXPECT_FALSE(r.source.isPlaying());
  EXPECT_TRUE(r.audio.playLog().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled source"));
}

TEST(AudioSource, PlayClipAtPointLeavesAnObjectThatGoesWhenTheSoundEnds) {
  Range r;
  // A handle is used because the object destroys itself: it turns false once the source is gone,
  // where a plain reference would dangle. At 0.2 s the clip of 0.3 s is still playing, and by 0.4
  // s the object has been removed.
  Handle<AudioSource> shot(AudioSource::PlayClipAtPoint(r.world, AudioClip::Create("Thud", 0.3f), {0, 1, 10}));
  EXPECT_EQ(shot->transform().position(), (Vector3{0, 1, 10}));
  r.Run(2);
  EXPECT_TRUE(shot);
  r.Run(2);
  EXPECT_FALSE(shot);
  EXPECT_EQ(r.audio.playLog().back().source, "One shot audio");
}

}  // namespace
}  // namespace engine

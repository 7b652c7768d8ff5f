// The online point pop-up: which pictures a score shows, its number call and the cheer for a
// ten; and the hit flash that goes after three seconds.
#include "game/online_match/EffectManager_Mul.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/online_match/SoundManager_Mul.h"

namespace game {
namespace {

// Drives the point pop-up and the hit flash directly in one small world and reads back what they
// changed: active flags, sprites, clips and fired triggers. Members are initialised in the order
// they stand, so the world must come before its scope and before the two managers created from it.
// The constructor wires images, digit sprites, animator and clips by hand, then steps one frame,
// so a test starts after that first step. StartPointUp is checked without a further step, while
// the flash needs stepped time to run out.
struct PopUp : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  EffectManager_Mul& effect = world.CreateObject("EffectManager_Mul").AddComponent<EffectManager_Mul>();
  SoundManager_Mul& sounds = world.CreateObject("SoundManager_Mul").AddComponent<SoundManager_Mul>();
  std::vector<std::shared_ptr<engine::Sprite>> digits;

  PopUp() {
    for (size_t i = 0; i < 4; ++i)
      effect.viewImage[i] = &world.CreateObject("View" + std::to_string(i), &effect.transform()).AddComponent<engine::Image>();
    for (int d = 0; d < 10; ++d) digits.push_back(std::make_shared<engine::Sprite>());
    effect.numSprite = digits;
    effect.anim = &effect.gameObject().AddComponent<engine::Animator>();
    effect.hitEffect = &world.CreateObject("HitEffect");
    effect.hitEffect->SetActive(false);
    sounds.audio_Num = &sounds.gameObject().AddComponent<engine::AudioSource>();
    sounds.audio_Cheer = &world.CreateObject("Cheer").AddComponent<engine::AudioSource>();
    sounds.audio_Cheer->setClip(engine::AudioClip::Create("cheer", 1.0f));
    // Eleven clips, 0 to 10, so a score is itself the index of its call; the digit sprites stop at
    // 9 because a ten is built from two pictures.
    for (int p = 0; p <= 10; ++p) sounds.numClip.push_back(engine::AudioClip::Create("num" + std::to_string(p), 0.5f));
    world.Step(0.02f);
  }
  std::array<bool, 4> Shown() const {
    std::array<bool, 4> shown{};
    for (size_t i = 0; i < 4; ++i) shown[i] = effect.viewImage[i]->gameObject().activeSelf();
    return shown;
  }
};

TEST_F(PopUp, EachScoreShowsItsPicturesAndPlaysItsCall) {
  EXPECT_EQ(Shown(), (std::array<bool, 4>{false, false, false, false}));
  struct Case {
    int point;
    std::array<bool, 4> shown;
    int digit;  // on image 1, -1 for none checked
    bool cheer;
  };
  for (Case c : {Case{0, {false, false, false, true}, -1, false}, Case{7, {true, true, false, false}, 7, false},
                 Case{10, {true, true, true, false}, 1, true}}) {
    // No time passes between cases, so a cheer from an earlier case would still be playing and
    // spoil a later check if the order changed.
    sounds.audio_Cheer->Stop();
    effect.StartPointUp(c.point);
    EXPECT_EQ(Shown(), c.shown) << c.point;
    if (c.digit >= 0) {
      EXPECT_EQ(effect.viewImage[1]->sprite(), digits[static_cast<size_t>(c.digit)]) << c.point;
    }
    EXPECT_EQ(sounds.audio_Num->clip(), sounds.numClip[static_cast<size_t>(c.point)]) << c.point;
    EXPECT_TRUE(sounds.audio_Num->isPlaying()) << c.point;
    EXPECT_EQ(sounds.audio_Cheer->isPlaying(), c.cheer) << c.point;
  }
  // A zero fires the trigger too: three scores, three plays.
  EXPECT_EQ(effect.anim->firedTriggers(), (std::vector<std::string>{"Play", "Play", "Play"}));
}

TEST_F(PopUp, TheHitFlashShowsWhereTheArrowStruckForThreeSeconds) {
  effect.HitEffect({1, 2, 56});
  EXPECT_TRUE(effect.hitEffect->activeSelf());
  EXPECT_EQ(effect.hitEffect->transform().position(), engine::Vector3(1, 2, 56));
  // 149 steps of 0.02 s make 2.98 s, just short of the limit. The two steps after it reach 3.02 s,
  // which leaves a frame for rounding in the summed time.
  for (int i = 0; i < 149; ++i) world.Step(0.02f);
  EXPECT_TRUE(effect.hitEffect->activeSelf());
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_FALSE(effect.hitEffect->activeSelf());
}

}  // namespace
}  // namespace game

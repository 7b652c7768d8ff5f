#pragma once
// A whole online match between the two headsets of OnlineRange.h, stepped frame by frame, with
// shots played on the shooter's own headset as its arrow would report them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/online_match/OnlineRange.h"

namespace game::testing {

inline constexpr float kFrame = 0.05f;

// Where an arrow lands: a ring of the shooter's target, or a distance from its centre, or nowhere.
struct Shot {
  std::optional<float> distance;
  static Shot Ring(int ring) { return {ring == 10 ? 0.03f : layout::RingRadius(ring) - 0.01f}; }
  static Shot At(float d) { return {d}; }
  static Shot Miss() { return {std::nullopt}; }
};

struct OnlineMatch : ::testing::Test {
  explicit OnlineMatch(engine::SystemLanguage language = engine::SystemLanguage::English)
      : master("Alice", service, language), other("Bob", service, language) {}

  std::shared_ptr<engine::LoopbackService> service = testsupport::MakeLoopback();
  OnlineHeadset master;
  OnlineHeadset other;
  std::vector<OnlineHeadset*> both{&master, &other};
  std::vector<OnlineHeadset*> stepped{&master, &other};
  // Each headset's link to the room service, master's first; none: the direct loopback.
  std::vector<engine::NetworkConditions> links;
  // True as the lobby makes its rooms: a leaver's objects and calls stay in the room.
  bool leaversObjectsStay = false;

  void SetUp() override {
    testsupport::MeetInRoom({&master.world, &other.world}, service, "test-room", 2, links, !leaversObjectsStay);
    for (OnlineHeadset* h : both) h->Run([&] { h->world.scenes().LoadScene("PlayGameMul"); });
    StepUntil([&] { return master.hasUI() && other.hasUI() && master.gm().isGameStart && other.gm().isGameStart; });
    for (OnlineHeadset* h : both) h->AimBows();
  }

  void Step(int frames = 1, float seconds = kFrame) {
    for (int i = 0; i < frames; ++i)
      for (OnlineHeadset* h : stepped) h->world.Step(seconds);
  }
  void StepSeconds(float s, float frame = kFrame) { Step(static_cast<int>(std::lround(s / frame)), frame); }
  void StepUntil(const std::function<bool()>& done, float maxSeconds = 60, float frame = kFrame) {
    for (float t = 0; t < maxSeconds; t += frame) {
      if (done()) return;
      Step(1, frame);
    }
    ASSERT_TRUE(done()) << "the headsets did not get there in time";
  }
  OnlineHeadset& Of(E_Player p) { return p == E_Player::player_1 ? master : other; }

  bool TurnOpen() {
    return master.gm().isSetStart && other.gm().isSetStart && master.gm().whatPlayer == other.gm().whatPlayer;
  }
  bool Over() { return master.ui().isEndGame && other.ui().isEndGame; }
  // Counts a shot resolved on both headsets: once each has taken the score call.
  int Resolved(OnlineHeadset& h) { return h.gm().setCount * 10 + h.gm().shotCount; }

  // Waits for the next turn, then plays it; returns who shot.
  E_Player Play(Shot shot) {
    StepUntil([&] { return TurnOpen(); });
    const E_Player shooter = master.gm().whatPlayer;
    OnlineHeadset& h = Of(shooter);
    const int before = Resolved(master);
    h.Run([&] {
      GameManager_Mul& gm = h.gm();
      Target_Ctrl_Mul& target = *gm.target_Ctrl[shooter == E_Player::player_1 ? 0 : 1];
      if (shot.distance) target.HitTarget(true, target.transform().position() + engine::Vector3{0, *shot.distance, 0}, false);
      gm.TimeReset_Func(0);
    });
    StepUntil([&] { return Resolved(master) != before && Resolved(other) == Resolved(master); });
    return shooter;
  }
  // The shooter's arrow launched on both headsets toward `aim` at full draw, as the archer's
  // calls launch it: each headset flies its own copy with its own wind.
  void Launch(E_Player shooter, engine::Vector3 aim) {
    const size_t p = shooter == E_Player::player_1 ? 0 : 1;
    for (OnlineHeadset* h : both)
      h->Run([&] {
        engine::World& w = h->world;
        const engine::Vector3 from = layout::BowPosition(w, p);
        engine::GameObject* arrow =
            w.Instantiate(p == 0 ? "Prefab/Arrow_Mul" : "Prefab/Arrow_Mul2", from, engine::Quaternion::identity());
        WindManager& wind = WindManager::GetInstance();
        const float t = engine::Vector3::Distance(from, aim) / 50;
        arrow->GetComponent<Arrow_Ctrl_Mul>()->SetPlay(
            h == &Of(shooter), wind.GetVelocityAtoB(from, aim, t),
            {wind.windSin * wind.windForce, wind.windCos * wind.windForce}, aim);
      });
  }
  engine::Vector3 OnTarget(size_t p, float up) {
    return layout::TargetCentre(master.world, p) + engine::Vector3{0, up, -0.05f};
  }
  int VisibleQuiverArrows(OnlineHeadset& h, size_t p) {
    int n = 0;
    engine::GameObject& avatar = p == 0 ? *h.gm().Player01Avatar : *h.gm().Player02Avatar;
    const engine::Transform* belt = avatar.transform().Find(std::string(layout::kSpinePath) + "/QuiverBelt");
    for (const engine::Transform* arrow : belt->children()) n += arrow->gameObject().activeSelf() ? 1 : 0;
    return n;
  }

  // A still day: the master's wind drops to nothing and holds for a few seconds of turn.
  void StillAir() {
    master.Run([&] {
      WindManager& wind = WindManager::GetInstance();
      wind.windForce = wind.targetWindForce = 0;
      wind.changeCount = 2;
      wind.ResetWind();
    });
  }
  Player_Ctrl_Mul& ArcherOf(E_Player p) { return *Of(p).gm().player_Ctrl; }

  // The turn played with player 1's arrow or player 2's, by whose turn it turns out to be.
  E_Player PlayEither(Shot forPlayer1, Shot forPlayer2) {
    StepUntil([&] { return TurnOpen(); });
    return Play(master.gm().whatPlayer == E_Player::player_1 ? forPlayer1 : forPlayer2);
  }
  // Three arrows each; `opener` and `follower` are the rings of the set's opener and the other.
  void PlaySet(int opener, int follower) {
    for (int i = 0; i < 3; ++i) {
      Play(Shot::Ring(opener));
      Play(Shot::Ring(follower));
    }
  }
  // A set won by `winner` (or tied with nullopt), whoever opens it.
  void PlaySetWonBy(std::optional<E_Player> winner) {
    StepUntil([&] { return TurnOpen(); });
    const E_Player opener = master.gm().whatPlayer;
    if (!winner) return PlaySet(8, 8);
    PlaySet(*winner == opener ? 9 : 7, *winner == opener ? 7 : 9);
  }
};

}  // namespace game::testing

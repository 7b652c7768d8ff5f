/*
 * Carries one headset through its match as a state machine: lobby, range, reporting, done. Each
 * step advances the world first and then lets the current state judge the outcome. The archer
 * component does the shooting on an object of its own, while the score keeper only reads the
 * match. Waits are measured in seconds of play, summed from the frame time, so the timeouts mean
 * the same at whatever pace the caller steps.
 */
#include "game/autoplay/OnlineHeadsetPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSession.h"
#include "engine/web/WebRequests.h"
#include "game/autoplay/OnlineAutoArcher.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/WorldUI_Ctrl_Mul.h"

namespace game {

namespace {
constexpr const char* kRange = "PlayGameMul";
// The records are sent at the end and the achievements a second later. The other headset reaches
// the end a network delay after this one; leaving the room before it does would hand it a win by
// default, so this headset stays a while with the end screen up.
constexpr double kStayAfterTheEnd = 5;
}  // namespace

OnlineHeadsetPlay::OnlineHeadsetPlay(engine::World& world, const OnlineAutoPlayOptions& options, uint64_t archerSeed)
    : world_(world), options_(options), entry_(world) {
  engine::World::Scope scope(world_);
  world_.Service<engine::Random>().Seed(archerSeed);
  engine::GameObject& driver = world_.CreateObject("OnlineAutoArcher");
  // The archer is made before the lobby loads and has to live on through the change to the range.
  world_.DontDestroyOnLoad(driver);
  auto& archer = driver.AddComponent<OnlineAutoArcher>();
  // The archer's Start builds its aim from these settings, so they must be in place before it
  // runs.
  archer.settings = {archerSeed, options_.skill};
  world_.scenes().LoadScene(options_.lobby);
}

bool OnlineHeadsetPlay::inRoom() const { return world_.Service<engine::NetworkSession>().inRoom(); }

bool OnlineHeadsetPlay::InRange() const { return world_.scenes().GetActiveScene().name() == kRange; }

void OnlineHeadsetPlay::Step() {
  if (done()) return;
  world_.Step(options_.frameTime);
  ++frames_;
  played_ += options_.frameTime;
  engine::World::Scope scope(world_);
  switch (state_) {
    case State::Lobby: StepLobby(); break;
    case State::Range: StepRange(); break;
    case State::Reporting: StepReports(); break;
    case State::Done: break;
  }
}

// The lobby's menu answers only once the view has been recentred, which the first frame asks for.
void OnlineHeadsetPlay::StepLobby() {
  if (frames_ == 1) entry_.Recenter();
  // Checked before the timeout, so a range reached on the very last frame still counts. Resetting
  // stateSince_ makes the match timeout run from here, without the time spent in the lobby.
  if (InRange()) {
    state_ = State::Range;
    stateSince_ = played_;
    return;
  }
  if (entering_) entry_.Poll();
  if (played_ >= options_.joinTimeout)
    Fail(fmt::format("\"{}\" was not reached within {} s of play (no second player came)", kRange,
                     options_.joinTimeout));
}

void OnlineHeadsetPlay::StepRange() {
  const GameManager_Mul* gm = GameManager_Mul::instance().get();
  if (!InRange() || !gm) {
    Fail("the online range closed before the match ended");
    return;
  }
  keeper_.Observe(*gm, WorldUI_Ctrl_Mul::Instance().get());
  if (keeper_.over()) {
    // The count and time are frozen at the end of the match, so the wait for the reports stays off
    // the sheet: at 0.02 s a frame, five seconds of staying would add 250 frames.
    framesPlayed_ = frames_;
    secondsPlayed_ = world_.time().timeAsDouble();
    // A match broken off by a player gone is a failure, yet it still passes through the reporting
    // state, unlike the failures that go through Fail.
    if (!keeper_.ending().empty()) failure_ = keeper_.ending();
    state_ = State::Reporting;
    stateSince_ = played_;
  } else if (played_ - stateSince_ >= options_.matchTimeout) {
    Fail(fmt::format("the match did not end within {} s of play", options_.matchTimeout));
  }
}

void OnlineHeadsetPlay::StepReports() {
  const auto* web = world_.FindService<engine::WebRequests>();
  const size_t inFlight = web ? web->inFlightCount() : 0;
  const double waited = played_ - stateSince_;
  // Both conditions must hold: with a request in flight at 5 s the play goes on until it is
  // answered or, by default, until 40 s have passed.
  if (waited >= kStayAfterTheEnd && inFlight == 0) {
    state_ = State::Done;
  } else if (waited >= options_.reportTimeout) {
    engine::Log::Warningf("{} record requests were still unanswered {} s after the match", inFlight,
                          options_.reportTimeout);
    state_ = State::Done;
  }
}

void OnlineHeadsetPlay::Fail(std::string why) {
  failure_ = std::move(why);
  // Zero means that the end has not been stamped yet; sheet() reads it the same way and then shows
  // the running count.
  if (framesPlayed_ == 0) {
    framesPlayed_ = frames_;
    secondsPlayed_ = world_.time().timeAsDouble();
  }
  state_ = State::Done;
}

OnlineScoreSheet OnlineHeadsetPlay::sheet() const {
  OnlineScoreSheet sheet = keeper_.sheet();
  sheet.seed = options_.seed;
  if (!failure_.empty()) sheet.result = "unfinished";
  sheet.frames = framesPlayed_ ? framesPlayed_ : frames_;
  sheet.simulatedSeconds = framesPlayed_ ? secondsPlayed_ : world_.time().timeAsDouble();
  return sheet;
}

}  // namespace game

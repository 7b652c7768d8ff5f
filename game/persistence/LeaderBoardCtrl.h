#pragma once
// The world-space leaderboard panel. It sends a score to the record server, shows the player's
// own rank and the top ten it gets back, and offers the headset account's login when the player
// is not on the board. It stays hidden until a score is submitted; once the player's own rank is
// shown, further submissions are ignored until Close().
//
// The parts are found by position under the object's first child (the panel root): child 1 is
// the own row (rank, name, score labels as its children 0, 1, 2), children 2 to 11 the top-ten
// rows (name and score labels as children 1 and 2), 13 the login button, 14 the no-connection
// cover (its child 0 the message) and 15 the waiting spinner.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

class LeaderBoardCtrl : public engine::Component {
  ENGINE_METHODS(engine::Component)
  ENGINE_FIELDS()

 public:
  static constexpr int kRows = 11;  // the own row and the top ten
  static engine::Handle<LeaderBoardCtrl>& instance() { return RegisteredInstance<LeaderBoardCtrl>(); }

  std::string gameName = "Test";
  std::array<engine::Handle<engine::Text>, kRows> text_names;
  std::array<engine::Handle<engine::Text>, kRows> text_scores;
  engine::Handle<engine::Text> text_myRank;
  engine::Handle<engine::GameObject> myRankUI;
  engine::Handle<engine::GameObject> disconnectUI;
  engine::Handle<engine::GameObject> disconnect_text;
  engine::Handle<engine::GameObject> loginUI;
  engine::Handle<engine::GameObject> waitUI;
  // The object's own animator unless the scene sets one.
  engine::Handle<engine::Animator> anim;
  int32_t score = 0;
  bool isUpload = false;
  bool isOnline = false;
  bool isInit = false;
  engine::Coroutine coroutine_MyScoreUpdate;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Submits a score without a player name.
  void MyScoreUpdate(int32_t m_score);
  // Submits the last score under the headset account's name; the account's login result calls it.
  void LoginUpdate();
  void Click_Login();
  void DelayViewButton();
  void Close();
  void SetTextUI(const std::string& scoreList);

  engine::Routine Coroutine_MyScoreUpdate(std::string url, bool isLogin);

 private:
  bool FindParts();
  void ShowPlaceholders();
  void FollowReachability();
  void StartSubmission(bool isLogin);
  std::optional<std::string> AccountName();
};

}  // namespace game

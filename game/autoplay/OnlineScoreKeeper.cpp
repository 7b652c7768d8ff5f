/*
 * Turns the match controller's running counters into a score sheet by comparing each frame with
 * the one before. Observe has to be called after every frame, since two arrows between calls would
 * be entered as one. Once the end has been seen, further calls change nothing.
 */
#include "game/autoplay/OnlineScoreKeeper.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/WorldUI_Ctrl_Mul.h"

namespace game {

void OnlineScoreKeeper::Observe(const GameManager_Mul& gm, const WorldUI_Ctrl_Mul* ui) {
  if (over_) return;
  // The first call takes the counts as they stand for its baseline, so nothing before it is scored
  // as an arrow.
  if (!seen_) {
    seen_ = true;
    sheet_.me = gm.IsMaster() ? 1 : 2;
    setCount_ = gm.setCount;
    shotCount_ = gm.shotCount;
  }
  if (const GameDataCtrl* data = GameDataCtrl::instance().get()) {
    sheet_.player1 = data->name_P1;
    sheet_.player2 = data->name_P2;
  }
  // Scoring needs the previous counts and scores, so it comes before they are overwritten; the end
  // is looked at last, so an arrow that decides the match is already on the sheet.
  if (gm.setCount != setCount_ || gm.shotCount != shotCount_) Scored(gm);
  setCount_ = gm.setCount;
  shotCount_ = gm.shotCount;
  score1_ = gm.score_Player_1;
  score2_ = gm.score_Player_2;
  if (ui && (ui->isEndGame || ui->isLastEnd)) Ended(gm, *ui);
}

void OnlineScoreKeeper::Scored(const GameManager_Mul& gm) {
  // From set 0 shot 5, both set 0 shot 6 and set 1 shot 0 are one arrow further; other jumps are
  // logged, and the change is still entered as one arrow.
  const bool setEnded = gm.setCount == setCount_ + 1 && gm.shotCount == 0;
  if (!setEnded && gm.shotCount != shotCount_ + 1)
    engine::Log::Errorf("Score sheet: the shots went from set {} shot {} to set {} shot {} in one frame; an arrow is missing",
                        setCount_, shotCount_, gm.setCount, gm.shotCount);
  const bool one = gm.whatPlayer == E_Player::player_1;
  // A set score going from 18 to 27 makes this arrow a 9.
  const float gained = one ? gm.score_Player_1 - score1_ : gm.score_Player_2 - score2_;
  if (gm.isShotOff) {
    if (!sheet_.shootOff) sheet_.shootOff.emplace();
    (one ? sheet_.shootOff->player1 : sheet_.shootOff->player2) = gained;
    return;
  }
  // The previous set count is used because the controller's has already moved on when an arrow
  // ends the set; that arrow would otherwise land in the next set.
  const auto index = static_cast<size_t>(setCount_);
  if (sheet_.sets.size() <= index) sheet_.sets.resize(index + 1);
  OnlineScoreSheet::Set& set = sheet_.sets[index];
  // Has to be asked before the arrow is added, while both lists can still be empty.
  if (set.player1.empty() && set.player2.empty()) set.opener = one ? 1 : 2;
  (one ? set.player1 : set.player2).push_back(static_cast<int>(std::lround(gained)));
  if (setEnded) {
    set.player1Set = gm.setScore_Player_1;
    set.player2Set = gm.setScore_Player_2;
  }
}

void OnlineScoreKeeper::Ended(const GameManager_Mul& gm, const WorldUI_Ctrl_Mul& ui) {
  over_ = true;
  // Without isEndGame the match was cut short, so the result is left alone and only the reason is
  // kept.
  if (!ui.isEndGame) {
    const std::string shown = ui.text_WLD[0] ? ui.text_WLD[0]->text() : "";
    ending_ = "the match was ended by a player gone (this headset shows \"" + shown + "\")";
    return;
  }
  const bool mine1 = sheet_.me == 1;
  switch (gm.DecideSetEnd()) {
    case GameManager_Mul::SetEnd::Player1Wins: sheet_.result = mine1 ? "win" : "lose"; break;
    case GameManager_Mul::SetEnd::Player2Wins: sheet_.result = mine1 ? "lose" : "win"; break;
    case GameManager_Mul::SetEnd::Draw: sheet_.result = "draw"; break;
    default:
      ending_ = "the end screen came up before the match was decided";
      engine::Log::Error("Score sheet: " + ending_);
      break;
  }
}

}  // namespace game

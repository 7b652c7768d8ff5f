/*
 * Decides which lines of text the desktop window lays over the picture. Update runs first in a
 * frame: it measures the frame rate, latches what the player has done and notes when a turn timed
 * out. Notes then only reads that state and builds the list to draw, so it can stay const and run
 * once or many times per frame, or not at all. Both enter the world's scope before they ask the
 * game's singletons for their instances, and both cope with an instance that is not there.
 */
#include "apps/archery/DesktopHints.h"

#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LocalizingManager.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"

namespace app {

namespace {

using Texts = std::array<const char*, 3>;  // English, Korean, Chinese

constexpr Texts kTakeArrow{
    "Take an arrow: move the pointer to the bottom edge (or hold Q) and press the left button",
    "화살 뽑기: 포인터를 화면 아래 끝으로 옮기거나 Q를 누른 채 왼쪽 버튼을 누르세요",
    "取箭：把指针移到画面底边（或按住 Q），再按下左键"};
constexpr Texts kDraw{"Keep the button held and raise the bow to draw; let go to shoot",
                      "버튼을 누른 채 활을 들어 올려 당기고, 놓으면 쏩니다",
                      "按住按键并举起弓来拉弓，松开即射出"};
constexpr Texts kTimedOut{"Time ran out: this arrow scores 0", "시간 초과: 이번 화살은 0점입니다",
                          "时间到：这支箭记 0 分"};
constexpr Texts kRecenter{"Hold R for a second to recenter the view (the headset's home button)",
                          "R을 1초 동안 눌러 시점을 맞추세요 (헤드셋의 홈 버튼)",
                          "按住 R 一秒来重置视角（头显的主页键）"};

// The row found for the system language is also the column in a Texts array. A negative row, a
// language without texts, falls back to column 0, English.
const char* InLanguage(engine::World& world, const Texts& texts) {
  int row = game::LocalizingManager::RowOf(
      game::LocalizingManager::StateOf(world.Service<engine::Device>().systemLanguage()));
  return texts[static_cast<size_t>(row < 0 ? 0 : row)];
}

// Along the bottom, clear of the scope picture in the lower right corner (a third of the height
// square, 12 pixels in).
engine::ScreenNote Banner(std::string name, std::string text, int width, int height, float fromBottom) {
  engine::ScreenNote note;
  note.name = std::move(name);
  note.text = std::move(text);
  // For a 1280 by 720 window this is 1280 - 240 - 24 = 1016, so the box starts at 12 and is 1004
  // wide.
  float right = static_cast<float>(width) - static_cast<float>(height) / 3 - 24;
  note.box = {12, fromBottom, right - 12, 34};
  return note;
}

}  // namespace

void DesktopHints::Update(engine::World& world, bool frameCounterKeyDown) {
  Clock::time_point now = Clock::now();
  // The first call has no earlier frame to measure from, so the rate stays 0 until the second.
  if (lastFrame_) {
    float seconds = std::chrono::duration<float>(now - *lastFrame_).count();
    // Smoothed, so the number can be read.
    if (seconds > 0) framesPerSecond_ = framesPerSecond_ <= 0 ? 1 / seconds : framesPerSecond_ * 0.9f + 0.1f / seconds;
  }
  lastFrame_ = now;
  if (frameCounterKeyDown) frameCounter_ = !frameCounter_;

  engine::World::Scope scope(world);
  if (const auto& player = game::Player_Ctrl::instance()) {
    // Both flags latch: the player's own states may drop again, but a hint once learned must not
    // come back. They live here and not in the player, so a new player object does not reset them.
    tookArrow_ = tookArrow_ || player->isHold;
    shot_ = shot_ || player->isFire;
  }
  if (const auto& gm = game::GameManager::instance()) {
    // Only a rise of the count starts the notice. The count is copied every time, so after it
    // falls back, from 3 to 0 say, the next time-out still counts as a rise.
    if (gm->timedOutEnds > timeOutsSeen_) timeOutSince_ = now;
    timeOutsSeen_ = gm->timedOutEnds;
  }
  if (timeOutSince_ && std::chrono::duration<float>(now - *timeOutSince_).count() > kTimeOutNoticeSeconds)
    timeOutSince_.reset();
}

std::vector<engine::ScreenNote> DesktopHints::Notes(engine::World& world, int width, int height) const {
  std::vector<engine::ScreenNote> notes;
  engine::World::Scope scope(world);
  const auto& player = game::Player_Ctrl::instance();
  if (player && !tookArrow_) notes.push_back(Banner("take-arrow", InLanguage(world, kTakeArrow), width, height, 24));
  else if (player && !shot_ && player->isHold) notes.push_back(Banner("draw", InLanguage(world, kDraw), width, height, 24));
  if (timeOutSince_) {
    // In a 720 pixel high window the notice sits 446 pixels up, well clear of the hints along the
    // bottom at 24.
    engine::ScreenNote notice = Banner("timed-out", InLanguage(world, kTimedOut), width, height, static_cast<float>(height) * 0.62f);
    notice.color = {1, 0.85f, 0.3f, 1};
    notes.push_back(notice);
  }
  const auto& data = game::GameDataCtrl::instance();
  if (data && !data->isResetUI && world.scenes().GetActiveScene().name() == "Lobby")
    notes.push_back(Banner("recenter", InLanguage(world, kRecenter), width, height, 24));
  if (frameCounter_) {
    engine::ScreenNote fps;
    fps.name = "fps";
    // Adding a half before the cast rounds to the nearest whole number: 71.6 shows as 72.
    fps.text = std::to_string(static_cast<int>(framesPerSecond_ + 0.5f)) + " fps";
    fps.size = 16;
    fps.alignment = engine::TextAnchor::MiddleLeft;
    fps.box = {8, static_cast<float>(height) - 30, 90, 24};
    notes.push_back(fps);
  }
  return notes;
}

}  // namespace app

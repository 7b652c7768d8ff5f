/*
 * Declares the component that drives the panels of a match scene: handles to the labels, images,
 * buttons and animator it changes, the clips and sprites it picks from, and the open, close and
 * button calls that act on them. Set results enter through OpenEndUI or pointScore, and the static
 * Decide turns set points and the arrow count into an Outcome, the type that EndMatch also takes.
 * The bool flags are public, so other code can read and change the panel state directly.
 */
#pragma once
// The range's panel board: start panel, first-turn panel, set and match result panel, exit panel.
// The result panel also decides whether the match is over.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class WorldUICtrl2 : public engine::Component {
  ENGINE_METHODS(engine::Component)
  ENGINE_FIELDS(engine::Component)
 public:
  enum class Outcome { NextSet, Won, Lost, Drawn };
  // The match-end rule, with P and C the set points after the set that ended at `arrowCount`.
  static Outcome Decide(int P, int C, int arrowCount);
  // Sizes text_Local and each row of str_Local together, so a column that exists in one exists in
  // the other.
  static constexpr size_t kLabelCount = 19;

  // Hands out the handle by reference, so a caller can rebind it as well as read it.
  static engine::Handle<WorldUICtrl2>& instance();

  int gameEndRound = 5;
  std::array<engine::Handle<engine::Text>, 3> player01_name, player02_name;
  std::array<engine::Handle<engine::Image>, 1> userImage;
  std::array<engine::Handle<engine::Image>, 5> scoreLight01_Image, scoreLight02_Image;
  std::array<engine::Handle<engine::Text>, 2> text_win, text_lose, text_draw;
  // Four sprites serve two rows of five images, so a sprite index runs from 0 to 3 while a light
  // index runs from 0 to 4; the two must not be mixed.
  std::array<std::shared_ptr<engine::Sprite>, 4> scoreLight_spriteList;
  std::array<engine::Handle<engine::Text>, 2> player01_point_score, player02_point_score;
  std::array<engine::Handle<engine::GameObject>, 3> button;
  engine::Handle<engine::Animator> worldAnim;
  bool isSetStart = false;
  bool isExitUI = false;
  bool isUseExit = false;
  bool isInviteUI = false;
  engine::Handle<engine::AudioSource> openSource;
  std::shared_ptr<engine::AudioClip> openSound_normal, openSound_win, openSound_lose;
  std::array<engine::Handle<engine::Text>, kLabelCount> text_Local;
  // Row 0 English, row 1 Korean, row 2 Chinese; column j is the text of text_Local[j].
  std::array<std::array<std::string, kLabelCount>, 3> str_Local;
  bool isOnceUI = false;
  std::shared_ptr<engine::AudioClip> enterButtonSound, clickButtonSound;
  engine::Handle<engine::AudioSource> buttonSource;

  WorldUICtrl2();

  void Awake() override;
  void Start() override;

  void SetData(std::string name_p1, std::string name_p2, int cpuNum, int rounds);
  void CloseStartUI();
  void OpenFirstUI();
  void CloseFirstUI();
  // All seven arguments are int and pointScore takes them in the same order, so the compiler
  // cannot catch a swapped pair; keep player 1 before player 2 in each.
  void OpenEndUI(int gameScore_1p, int gameScore_2p, int pointScore_1p, int pointScore_2p, int totalScore_1p,
                 int totalScore_2p, int arrowCount);
  void pointScore(int gameScore_1p, int gameScore_2p, int pointScore_1p, int pointScore_2p, int totalScore_1p,
                  int totalScore_2p, int arrowCount);
  void SetScoreLight(int scoreP, int scoreC, std::array<engine::Handle<engine::Image>, 5>& lightImageP,
                     std::array<engine::Handle<engine::Image>, 5>& lightImageC, int index);
  void CloseEndUI();
  void OpenExitUI();
  void CloseExitUI();
  void EnterStartButton();
  void ClickStartButton();
  void ClickButtonSound();
  void ClickExitButton();
  void ClickOrvekUICallButton();
  void RetryButton();
  void NextStageButton();

 private:
  void FindPanelParts();
  void Trigger(const char* name);
  void PlayOn(engine::Handle<engine::AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip);
  void ShowButton(size_t i, bool shown);
  void ShowWord(std::array<engine::Handle<engine::Text>, 2>& word, bool shown);
  void WriteWord(std::array<engine::Handle<engine::Text>, 2>& word, const std::string& text);
  void EndMatch(Outcome outcome, int P, int C, int arrowCount);
};

}  // namespace game

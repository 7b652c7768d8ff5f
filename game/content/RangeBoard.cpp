/*
 * Builds the range's main board once, as a canvas standing in the world at an offset from the
 * rig's starting place. BuildPanelBoard adds the board's controller first and hands it to
 * BoardBuilder, whose panels enter their translated labels in the controller's text_Local and bind
 * their buttons by method name. The controller it returns then goes to the builders of the other
 * displays, which add labels of their own through BoardLabel, so the board has to be built before
 * them. Four panels share the same area, and only the start panel begins active.
 */
#include "game/content/RangeBoard.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/Pictures.h"
#include "game/content/RangeLayout.h"
#include "game/content/RangeLook.h"
#include "game/content/SceneBindings.h"
#include "game/match/GameManager.h"
#include "game/match/WorldUICtrl2.h"

namespace game::content {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// The board's face in its units: 640 by 400, with its two small buttons above the top edge.
constexpr Vector2 kBoardSize{640, 400};
// The board's top edge is at 200, so a 56-unit button centred at 235 begins 7 units above it, and
// its right side at 318 stays within the board's 320. The scene's pause button stands at 222 on
// the same height and ends at 250, which leaves 12 units before this one; move the two together.
constexpr Vector2 kMenuButtonAt{290, 235};

// The board has no parent and is placed from the rig's start, so it stays at the shooting line
// when the rig travels down range.
Vector3 BoardPosition() { return range::kRigStart + range::kBoardFromEye; }

struct BoardBuilder {
  engine::World& world;
  WorldUICtrl2& ui;
  GameManager& gm;
  engine::Resources& res = world.resources();

  // The backdrop is made before anything the caller adds, so that it lies behind the contents. The
  // flag sets only the state at the start.
  Transform& Panel(const char* name, Transform& board, bool shown, engine::Color backdrop = look::kPanel) {
    Transform& panel = Box(world, name, board, {}, kBoardSize).transform();
    Picture(world, "Back", panel, {}, kBoardSize, backdrop);
    panel.gameObject().SetActive(shown);
    return panel;
  }

  // Who meets whom, and the button that starts the match.
  void StartPanel(Transform& board) {
    Transform& start = Panel("StartUI", board, true);
    Caption(world, "Text_Player01_S", start, "Player", {-190, -40}, {240, 50}, {40, engine::TextAnchor::MiddleCenter, look::kPlayer});
    Picture(world, "Image_Country01", start, {-190, 75}, {130, 130}, engine::Color::white(),
            PortraitSprite("Player", {0.2f, 0.45f, 0.7f}, {0.1f, 0.12f, 0.16f}));
    Caption(world, "Text_Versus", start, "VS", {0, 75}, {120, 80}, {56, engine::TextAnchor::MiddleCenter, look::kGold});
    Picture(world, "Image_Country02", start, {190, 75}, {130, 130});
    Caption(world, "Text_Player02_S", start, "CPU", {190, -40}, {240, 50}, {40, engine::TextAnchor::MiddleCenter, look::kCpu});
    // The button gets no symbol of its own: its word is a separate label with the same box,
    // because it must be registered for the change of language. One press reaches both the board
    // and the match controller.
    engine::Button& button = FaceButton(world, "Button_Start", start, {0, -135}, {280, 84}, look::kGo);
    BoardLabel(world, ui, 0, "Text_Title", start, {0, -135}, {280, 84}, {48});
    OnClick(button, ui, "ClickStartButton");
    OnClick(button, gm, "StartButton");
  }

  // The prompt to take the first arrow of a set.
  void FirstTurnPanel(Transform& board) {
    // This is a strip across the middle and not a full face, so it does not go through Panel.
    Transform& first = Box(world, "FirstTurnUI", board, {}, kBoardSize).transform();
    Picture(world, "Back", first, {}, {600, 150}, look::kPanel);
    // Column 2 is the shadow, 3 units right and down, made first so that the gold word of column 1
    // lies over it. Both are registered, since otherwise a change of language would leave the old
    // word showing behind the new one.
    BoardLabel(world, ui, 2, "Text_Touch_S", first, {3, -3}, {600, 100}, {52, engine::TextAnchor::MiddleCenter, {0, 0, 0, 0.75f}});
    BoardLabel(world, ui, 1, "Text_Touch", first, {}, {600, 100}, {52, engine::TextAnchor::MiddleCenter, look::kGold});
    first.gameObject().SetActive(false);
  }

  // A side of the result: its name, its five set lamps and its set points with the last set's score.
  void ResultRow(Transform& end, Transform& lamps, const char* side, float y, engine::Color color) {
    // The second character of the side tells the rows apart: "P1" is the player and "P2" the
    // computer.
    const bool player = side[1] == '1';
    Caption(world, player ? "Text_Player01_S" : "Text_Player02_S", end, player ? "Player" : "CPU", {-225, y},
            {160, 50}, {34, engine::TextAnchor::MiddleLeft, color});
    // The lamps' parent has no offset, so y means the same here as for the captions in the panel.
    // The lamps stand at -80, -40, 0, 40 and 80 and start with the off picture.
    Transform& row = Box(world, side, lamps, {0, y}, {200, 40}).transform();
    auto off = res.Load<engine::Sprite>("Images/Scoreboard_Icon_Off");
    for (int i = 0; i < 5; ++i)
      Picture(world, "Lamp" + std::to_string(i), row, {-80.0f + 40.0f * static_cast<float>(i), 0}, {32, 32},
              engine::Color::white(), off);
    ShadowedCaption(world, player ? "Text_Score01_S" : "Text_Score02_S", player ? "Text_Score01" : "Text_Score02", end,
                    "", {225, y}, {170, 70}, {60, engine::TextAnchor::MiddleRight, engine::Color::white()});
  }

  // The outcome word with its shadow; the board's pair of labels for it gives both their first
  // word, which stays for a language the board has no words for.
  void ResultWord(Transform& end, const char* outer, const char* inner, size_t column, engine::Color color) {
    engine::Text& word = ShadowedCaption(world, outer, inner, end, ui.str_Local[0][column], {0, -60}, {620, 90},
                                         {72, engine::TextAnchor::MiddleCenter, color});
    // The returned text hangs under its shadow, so its parent is the shadow. With column 4 the
    // shadow goes to entry 4 and the front word to entry 5; each call therefore takes two columns,
    // which is why the callers pass 4, 6 and 8.
    ui.text_Local[column] = word.transform().parent()->gameObject().GetComponent<engine::Text>();
    ui.text_Local[column + 1] = &word;
  }

  // A set's or the match's result: both sides' lamps and points, the word, and the ways on.
  void EndPanel(Transform& board) {
    Transform& end = Panel("EndUI", board, false);
    BoardLabel(world, ui, 3, "Text_Score", end, {0, 165}, {300, 50}, {36, engine::TextAnchor::MiddleCenter, look::kGold});
    Transform& lamps = Box(world, "SetScore", end, {}, {}).transform();
    ResultRow(end, lamps, "P1", 100, look::kPlayer);
    ResultRow(end, lamps, "P2", 35, look::kCpu);
    ResultWord(end, "Text_Win_S", "Text_Win", 4, look::kGold);
    ResultWord(end, "Text_Draw_S", "Text_Draw", 6, look::kDrawn);
    ResultWord(end, "Text_Lose_S", "Text_Lose", 8, look::kLost);
    // Retry, the next stage and back to the lobby, as symbols every language reads.
    const char* names[] = {"Button_Retry", "Button_NextStage", "Button_Exit"};
    const char* symbols[] = {"\u21BB", "\u25B6", "\u2302"};
    const engine::Color faces[] = {look::kAgain, look::kGo, look::kLeave};
    const char* controls[] = {"RetryButton", "NextStageButton", "ClickExitButton"};
    // The four arrays share one index and must keep the same order: i = 1 gives Button_NextStage
    // at x = 0, bound to NextStageButton. Each button starts hidden, so showing the panel alone
    // offers no way on until one is activated.
    for (size_t i = 0; i < 3; ++i) {
      engine::Button& b = FaceButton(world, names[i], end, {-130.0f + 130.0f * static_cast<float>(i), -152}, {110, 64},
                                     faces[i], symbols[i], 44);
      OnClick(b, ui, controls[i]);
      b.gameObject().SetActive(false);
    }
  }

  // Back to the lobby, the portal, or back to the match; the menu button above the board opens it.
  void ExitPanel(Transform& board) {
    Transform& exit = Panel("ExitUI", board, false, look::kPanelSolid);
    OnClick(FaceButton(world, "Button_Lobby", exit, {-170, 0}, {130, 110}, look::kLeave, "\u2302", 60), ui,
            "ClickExitButton");
    OnClick(FaceButton(world, "Button_Portal", exit, {0, 0}, {130, 110}, look::kAgain, "\u25CE", 60), ui,
            "ClickOrvekUICallButton");
    OnClick(FaceButton(world, "Button_Close", exit, {170, 0}, {130, 110}, look::kTool, "\u2715", 60), ui, "CloseExitUI");
    // This button belongs to the board and not to the panel: inside the inactive panel it would be
    // hidden too, and could not open it.
    OnClick(FaceButton(world, "Button_Menu", board, kMenuButtonAt, {56, 56}, look::kTool, "\u2630", 40), ui,
            "OpenExitUI");
  }
};

}  // namespace

// Shares the position and scale that the board itself is built with, so points stay on the board
// when either changes. The board is not rotated, so no rotation is passed.
engine::Vector3 OnBoard(Vector2 at) { return OnCanvas(BoardPosition(), range::kPanelMetresPerUnit, at); }

// Row 0 of str_Local supplies the first text, and the entry in text_Local is what lets the board
// replace it later. The column must exist in both, and must be used for one label only, since a
// second call would displace the first label's entry.
engine::Text& BoardLabel(engine::World& world, WorldUICtrl2& ui, size_t column, std::string name, Transform& parent,
                         Vector2 at, Vector2 size, TextStyle style) {
  engine::Text& label = Caption(world, std::move(name), parent, ui.str_Local[0][column], at, size, style);
  ui.text_Local[column] = &label;
  return label;
}

WorldUICtrl2& BuildPanelBoard(engine::World& world, GameManager& gm) {
  engine::GameObject& board =
      CanvasAt(world, "WorldUI", BoardPosition(), {}, range::kPanelMetresPerUnit);
  auto& anim = board.AddComponent<engine::Animator>();
  anim.setRuntimeAnimatorController(world.resources().Load<engine::AnimatorController>("Animators/WorldUI"));
  auto& ui = board.AddComponent<WorldUICtrl2>();

  // The builder keeps references to both controllers, so the board's controller has to be added
  // before any panel is built.
  BoardBuilder b{world, ui, gm};
  b.StartPanel(board.transform());
  b.FirstTurnPanel(board.transform());
  b.EndPanel(board.transform());
  b.ExitPanel(board.transform());
  ui.openSound_normal = b.res.Load<engine::AudioClip>("Sounds/Range/hit");
  ui.openSound_win = b.res.Load<engine::AudioClip>("Sounds/Range/cheer");
  ui.openSound_lose = b.res.Load<engine::AudioClip>("Sounds/Range/ohh");
  ui.clickButtonSound = ui.enterButtonSound = b.res.Load<engine::AudioClip>("Sounds/Range/catch");
  return ui;
}

}  // namespace game::content

/*
 * Builds the displays that stand around the shooting line and the markers and score pop-ups used
 * down range. Each builder makes its pictures and texts, stores them in the fields of a controller
 * component and returns a handle to it, while the help and the turn markers dress objects the
 * caller already made. Fixed words go through BoardLabel into columns 10 to 18 of the panel
 * board's table, following the board's own 0 to 9, so that board must exist first. The score
 * display is three canvases: a shared frame, and one row for each side.
 */
#include "game/content/RangeDisplays.h"

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/content/Pictures.h"
#include "game/content/RangeBoard.h"
#include "game/content/RangeLayout.h"
#include "game/content/RangeLook.h"
#include "game/content/Widgets.h"
#include "game/match/PointUpEffect.h"
#include "game/match/ScoreBoardCtrl.h"
#include "game/match/TimeCountCtrl.h"
#include "game/match/WindDisplayCtrl.h"
#include "game/match/WorldUICtrl2.h"

namespace game::content {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Metres to one display unit. A canvas counts 100 units to one unit of its transform, so code that
// scales a canvas object by hand uses kUnit * 100.
constexpr float kUnit = range::kPanelMetresPerUnit;

// The score board's rows, in its units from its centre: the set numbers, the player, the computer.
constexpr float kHeaderY = 60;
// Indexed by side, 0 for the player and 1 for the computer. The rows are 60 apart and the stripes
// 54 high, which leaves a gap of 6.
constexpr std::array<float, 2> kRowY{10, -50};
constexpr float kNameX = -285;
constexpr float kSetPtsX = 255;
// Cells 0 to 4 lie at -150, -80, -10, 60 and 130; at 60 wide they leave gaps of 10. The frame and
// the rows both use this, which keeps the figures on their cells.
float CellX(int cell) { return -150.0f + 70.0f * static_cast<float>(cell); }

Vector3 ScoreBoardCentre() { return range::kRigStart + range::kScoreBoardFromEye; }

// A small display with its backdrop.
GameObject& DisplayCanvas(engine::World& world, std::string name, Vector3 fromEye, Vector2 backdrop) {
  GameObject& display = CanvasAt(world, std::move(name), range::kRigStart + fromEye, {}, kUnit);
  Picture(world, "Back", display.transform(), {}, backdrop, look::kPanel);
  return display;
}

// The table behind both rows: the stripes, the empty cells and the captions of the columns.
void ScoreFrame(engine::World& world, WorldUICtrl2& ui) {
  // The frame's canvas is centred on the whole table, so rows are placed at kRowY here, while each
  // side's own canvas is already centred on its row and uses y = 0.
  GameObject& frame = CanvasAt(world, "ScoreBoard_Frame", ScoreBoardCentre(), {}, kUnit);
  // Behind the two rows, whichever of them is nearer the eye.
  frame.GetComponent<engine::Canvas>()->setSortingOrder(-1);
  Transform& t = frame.transform();
  Picture(world, "Back", t, {0, -5}, {770, 180}, look::kPanel);
  const engine::Color stripes[] = {look::kPlayerRow, look::kCpuRow};
  for (size_t row = 0; row < 2; ++row) {
    Picture(world, "Stripe" + std::to_string(row), t, {0, kRowY[row]}, {755, 54}, stripes[row]);
    for (int cell = 0; cell < 5; ++cell)
      Picture(world, "Cell", t, {CellX(cell), kRowY[row]}, {60, 46}, look::kCell);
    Picture(world, "SetPtsCell", t, {kSetPtsX, kRowY[row]}, {100, 46}, look::kCell);
  }
  for (int cell = 0; cell < 5; ++cell)
    Caption(world, "Set" + std::to_string(cell + 1), t, std::to_string(cell + 1), {CellX(cell), kHeaderY}, {60, 30},
            {24, engine::TextAnchor::MiddleCenter, look::kQuiet});
  BoardLabel(world, ui, 10, "Text_SetPts", t, {kSetPtsX, kHeaderY}, {130, 30},
             {22, engine::TextAnchor::MiddleCenter, look::kGold});
}

// The name column of both rows, on the player's board, where the board finds the names.
void Names(engine::World& world, Transform& board) {
  // These object names form the path by which the names are found, so keep them and their nesting.
  Transform& image = Box(world, "Image", board, {}, {}).transform();
  const char* sides[] = {"Player", "CPU"};
  const engine::Color colors[] = {look::kPlayer, look::kCpu};
  for (size_t row = 0; row < 2; ++row) {
    // The parent canvas is centred on the player's row, so heights are taken relative to it: 0 for
    // the player and -50 - 10 = -60 for the computer.
    Transform& side = Box(world, sides[row], image, {0, kRowY[row] - kRowY[0]}, {}).transform();
    Caption(world, "Name", side, sides[row], {kNameX, 0}, {170, 46}, {34, engine::TextAnchor::MiddleLeft, colors[row]});
  }
}

// Turns the picture and not the marker, so the position and scale the caller gives the marker are
// left alone. The triangle points down at 0 and to the right at 90.
void MarkerPicture(engine::World& world, GameObject& marker, engine::Color color, float turn) {
  marker.AddComponent<engine::Canvas>();
  engine::Image& arrow = Picture(world, "Image", marker.transform(), {}, {60, 60}, color, MarkerSprite("Turn"));
  arrow.transform().setLocalEulerAngles({0, 0, turn});
}

}  // namespace

// The index must be 0 or 1, as it picks the row. The call with 0 also makes the frame and both
// names, so the computer's row is incomplete without it; making them once also keeps column 10 to
// a single label.
engine::Handle<ScoreBoardCtrl> BuildScoreBoard(engine::World& world, WorldUICtrl2& ui, int index) {
  if (index == 0) ScoreFrame(world, ui);
  const auto row = static_cast<size_t>(index);
  const Vector3 at = OnCanvas(ScoreBoardCentre(), kUnit, {0, kRowY[row]});
  GameObject& board = CanvasAt(world, index == 0 ? "ScoreBoard_Player" : "ScoreBoard_CPU", at, {}, kUnit);
  auto& ctrl = board.AddComponent<ScoreBoardCtrl>();
  if (index == 0) Names(world, board.transform());
  // This text has the same box as the name made by Names, so it starts empty to keep the two from
  // overprinting.
  ctrl.nameText = &Caption(world, "NameText", board.transform(), "", {kNameX, 0}, {170, 46},
                           {34, engine::TextAnchor::MiddleLeft, look::kQuiet});
  // Added from left to right, so entry 0 of scoreText lies under the heading 1 and entry 4 under
  // the heading 5.
  for (int cell = 0; cell < 5; ++cell)
    ctrl.scoreText.emplace_back(
        &Caption(world, "Cell" + std::to_string(cell), board.transform(), "", {CellX(cell), 0}, {60, 46}, {40}));
  ctrl.setText = &Caption(world, "SetPts", board.transform(), "", {kSetPtsX, 0}, {100, 46},
                          {44, engine::TextAnchor::MiddleCenter, look::kGold});
  return &ctrl;
}

engine::Handle<TimeCountCtrl> BuildClock(engine::World& world, WorldUICtrl2& ui) {
  GameObject& clock = DisplayCanvas(world, "TimeCount", range::kClockFromEye, {230, 185});
  Transform& t = clock.transform();
  BoardLabel(world, ui, 12, "Text_Time", t, {0, 65}, {220, 40}, {28, engine::TextAnchor::MiddleCenter, look::kQuiet});
  engine::Text& text = Caption(world, "Text", t, "20", {0, 8}, {220, 90}, {84});
  // Three sockets, one lit at a time: red, yellow, green.
  auto lamp = LampSprite("Lamp", engine::Color::white());
  const char* names[] = {"Light_Red", "Light_Yellow", "Light_Green"};
  const engine::Color lit[] = {{1, 0.22f, 0.18f}, {1, 0.85f, 0.15f}, {0.25f, 0.9f, 0.35f}};
  std::array<engine::Handle<engine::Image>, 3> lamps;
  // Each lamp covers a dark socket of the same size, so the socket shows when the lamp is hidden.
  // Both tint one shared white sprite. The lamps stand at -60, 0 and 60, and the controller
  // receives them in the order red, yellow, green.
  for (size_t i = 0; i < 3; ++i) {
    const Vector2 at{60.0f * static_cast<float>(i) - 60.0f, -60};
    Picture(world, "Socket", t, at, {40, 40}, {0.2f, 0.2f, 0.22f}, lamp);
    lamps[i] = &Picture(world, names[i], t, at, {40, 40}, lit[i], lamp);
  }
  auto& ctrl = clock.AddComponent<TimeCountCtrl>();
  ctrl.text = &text;
  ctrl.lightImage = lamps;
  return &ctrl;
}

engine::Handle<WindDisplayCtrl> BuildWindDisplay(engine::World& world, WorldUICtrl2& ui) {
  GameObject& display = DisplayCanvas(world, "WindDisplay", range::kWindFromEye, {230, 185});
  auto& ctrl = display.AddComponent<WindDisplayCtrl>();
  Transform& t = display.transform();
  BoardLabel(world, ui, 11, "Text_Wind", t, {0, 65}, {220, 40}, {28, engine::TextAnchor::MiddleCenter, look::kQuiet});
  ctrl.windText = &Caption(world, "WindText", t, "0.0", {50, -12}, {110, 70}, {52});
  // The arrow turns about its own middle, so it stands there by its transform, not by its box.
  GameObject& arrow = world.CreateObject("WindArrow", &t);
  // This is a plain transform, so its position is in hundreds of display units: -0.55 and -0.12
  // are 55 units left and 12 down, level with the wind figure.
  arrow.transform().setLocalPosition({-0.55f, -0.12f, 0});
  Picture(world, "Image", arrow.transform(), {}, {70, 70}, {0.85f, 0.95f, 1}, ArrowSprite("WindArrow"));
  ctrl.windArrow = &arrow.transform();
  return &ctrl;
}

// The pop-up is made without a position. The controller gets the root's transform to work with,
// and the pictures hang from a child that can be hidden separately.
engine::Handle<PointUpEffect> BuildPointUp(engine::World& world, std::string name, engine::Color color) {
  GameObject& pop = world.CreateObject(std::move(name));
  pop.AddComponent<engine::Canvas>();
  auto& ctrl = pop.AddComponent<PointUpEffect>();
  ctrl.trans = &pop.transform();
  // Half a metre to the unit: a digit two metres tall still reads from the line, 55 m away.
  GameObject& view = world.CreateObject("View", &pop.transform());
  // With 100 canvas units to a transform unit, a scale of 50 makes one unit 0.5 m, so a digit of 3
  // by 4 is 1.5 m by 2 m.
  view.transform().setLocalScale(Vector3::one() * 50);
  Transform& v = view.transform();
  auto zero = world.resources().Load<engine::Sprite>("Images/Number/0");
  ctrl.viewImage[0] = &Picture(world, "Companion", v, {2.1f, -2.5f}, {1.6f, 1.6f}, engine::Color::white(),
                               TargetIconSprite("PointUp_Companion"));
  // The digit gets no sprite here, as it depends on the score. It shares its place with the Zero
  // picture, so only one of them can show at a time. The second digit is 1.7 m to the right, which
  // leaves 0.2 m between the two.
  ctrl.viewImage[1] = &Picture(world, "Digit", v, {}, {3, 4}, color);
  // A ten is the digit 1 with a 0 beside it; a miss shows a 0 of its own.
  ctrl.viewImage[2] = &Picture(world, "SecondDigit", v, {3.4f, 0}, {3, 4}, color, zero);
  ctrl.viewImage[3] = &Picture(world, "Zero", v, {}, {3, 4}, color, zero);
  // Only the view is hidden; the root stays active, and with it the controller and the animator.
  view.SetActive(false);
  auto& anim = pop.AddComponent<engine::Animator>();
  anim.setRuntimeAnimatorController(world.resources().Load<engine::AnimatorController>("Animators/PointUp"));
  ctrl.anim = &anim;
  return &ctrl;
}

// The holder is the object the match lists among those it turns off, so everything must hang from
// it to disappear with it. It becomes a canvas here, and is placed at the rig's start without
// being attached to the rig.
void BuildHelp(engine::World& world, WorldUICtrl2& ui, GameObject& holder) {
  holder.transform().setPosition(range::kRigStart + range::kHelpFromEye);
  holder.transform().setLocalScale(Vector3::one() * (kUnit * 100));
  holder.AddComponent<engine::Canvas>();
  Transform& t = holder.transform();
  Picture(world, "Back", t, {}, {620, 130}, look::kPanel);
  BoardLabel(world, ui, 13, "Text_Help", t, {-245, 12}, {100, 50}, {30, engine::TextAnchor::MiddleCenter, look::kGold});
  // The three steps of a shot, in order: take an arrow, hold to draw and aim, let go to shoot.
  const float stepX[] = {-120, 40, 195};
  // Steps 0 to 2 take columns 14 to 16, so those three must stay next to each other in the table.
  for (size_t step = 0; step < 3; ++step)
    BoardLabel(world, ui, 14 + step, "Text_Step" + std::to_string(step + 1), t, {stepX[step], 12}, {140, 50}, {34});
  // The arrows stand midway between the steps: -40 between -120 and 40, and 117 between 40 and
  // 195. Moving a step means moving them too.
  for (float x : {-40.0f, 117.0f})
    Caption(world, "Then", t, "\u2192", {x, 12}, {40, 50}, {30, engine::TextAnchor::MiddleCenter, look::kQuiet});
  // Column 18 is the shadow of column 17, 2 units right and down, and is made first to lie behind
  // it.
  BoardLabel(world, ui, 18, "Text_Release_S", t, {152, -35}, {300, 36}, {22, engine::TextAnchor::MiddleCenter, {0, 0, 0, 0.75f}});
  BoardLabel(world, ui, 17, "Text_Release", t, {150, -33}, {300, 36}, {22, engine::TextAnchor::MiddleCenter, look::kQuiet});
}

// The index picks the shooter and its colour; the other number picks the place, 0 for the score
// board and anything else for the target.
void DressTurnMarker(engine::World& world, GameObject& marker, int index, int which) {
  const engine::Color color = index == 0 ? look::kPlayer : look::kCpu;
  // At -405 the marker is left of the name column, whose centre is at -285, so the turn of 90
  // makes it point right, at the name.
  if (which == 0) {
    // Beside the shooter's row of the score board, pointing at its name.
    marker.transform().setPosition(OnCanvas(ScoreBoardCentre(), kUnit, {-405, kRowY[static_cast<size_t>(index)]}));
    marker.transform().setLocalScale(Vector3::one() * (kUnit * 100));
    MarkerPicture(world, marker, color, 90);
    return;
  }
  // Above the shooter's own face, pointing down at it: 70 cm across.
  const Vector3 face = index == 0 ? range::kPlayerTarget : range::kCpuTarget;
  // Targets face the shooter towards smaller z, so taking 0.1 off puts the marker just in front of
  // the face.
  marker.transform().setPosition({face.x, face.y + range::kTurnMarkerAboveFace, range::kFaceZ - 0.1f});
  // The picture is 60 units wide, or 0.6 m at scale 1, so 0.7 / 0.6, about 1.17, makes it 0.7 m.
  // If the picture's size in MarkerPicture changes, this divisor must follow.
  marker.transform().setLocalScale(Vector3::one() * (0.7f / 0.6f));
  MarkerPicture(world, marker, color, 0);
}

}  // namespace game::content

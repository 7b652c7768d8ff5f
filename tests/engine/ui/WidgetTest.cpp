/*
 * Checks how buttons, sliders, toggles, filled images and scroll lists keep their values, when
 * they tell their listeners, and how their looks follow. Small fixtures build a widget in a world
 * of its own and record what its events report. Most changes are expected to show at once; changes
 * to the groups above a button are looked at after the world has stepped. Two rules come back in
 * several tests: a value is brought into its range before it is compared with the old one, and a
 * quiet setter skips the listeners but still updates the looks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// A panel with one button, as the menus build them: Canvas > Panel > Button (Image + Button).
struct Menu {
  World world;
  GameObject& canvas = world.CreateObject("Canvas");
  GameObject& panel = world.CreateObject("Panel", &canvas.transform());
  GameObject& buttonObject = world.CreateObject("StartButton", &panel.transform());
  // The button is added before the image, so it cannot have found its picture at that moment; the
  // tint tests below depend on it finding the image later.
  Button& button = buttonObject.AddComponent<Button>();
  Image& image = buttonObject.AddComponent<Image>();
  int clicks = 0;
  Menu() {
    canvas.AddComponent<Canvas>();
    // The listener holds this object's address, so a Menu has to stay where it was built and must
    // not be copied.
    button.onClick.AddListener([this] { ++clicks; });
  }
};

TEST(Button, ClickFiresOnlyWhenThePlayerCouldPressIt) {
  struct Case {
    const char* name;
    std::function<void(Menu&)> setUp;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"usable", [](Menu&) {}, 1},
      {"not interactable", [](Menu& m) { m.button.setInteractable(false); }, 0},
      {"component disabled", [](Menu& m) { m.button.SetEnabled(false); }, 0},
      {"panel hidden", [](Menu& m) { m.panel.SetActive(false); }, 0},
      {"panel group locked", [](Menu& m) { m.panel.AddComponent<CanvasGroup>().setInteractable(false); }, 0},
      {"locking group disabled", [](Menu& m) {
         auto& g = m.panel.AddComponent<CanvasGroup>();
         g.setInteractable(false);
         // A disabled group locks nothing, so the click counts although the group is not
         // interactable.
         g.SetEnabled(false);
       }, 1},
      {"pop-up group ignores the locked panel", [](Menu& m) {
         // The lock on the canvas would reach the button, but the panel's group ignores the groups
         // above it and is interactable itself.
         m.canvas.AddComponent<CanvasGroup>().setInteractable(false);
         m.panel.AddComponent<CanvasGroup>().setIgnoreParentGroups(true);
       }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m;
    c.setUp(m);
    // Click() itself has to refuse when the button is not usable; nothing here checks the state
    // beforehand.
    m.button.Click();
    EXPECT_EQ(m.clicks, c.clicks);
  }
}

TEST(Button, APressClicksOnlyWhenReleasedInsideAndShowsItsState) {
  Menu m;
  // Four different colours, so that the tint alone tells which state the button is in.
  ColorBlock colors;
  colors.normalColor = Color::white();
  colors.highlightedColor = Color::yellow();
  colors.pressedColor = Color::red();
  colors.disabledColor = Color::gray();
  m.button.setColors(colors);  // the button's own image is the target: it was never set

  m.button.OnPointerEnter();
  EXPECT_EQ(m.image.tintColor(), Color::yellow());
  m.button.OnPointerDown();
  EXPECT_EQ(m.button.currentSelectionState(), SelectionState::Pressed);
  EXPECT_EQ(m.image.tintColor(), Color::red());
  // The click comes on the release, with the pointer still over the button since OnPointerEnter.
  m.button.OnPointerUp();
  EXPECT_EQ(m.clicks, 1);

  // Dragged off before letting go: no click.
  m.button.OnPointerDown();
  // The exit between press and release takes the click away, so the count stays at 1. With no
  // pointer over the button, the tint goes back to normal and not to highlighted.
  m.button.OnPointerExit();
  m.button.OnPointerUp();
  EXPECT_EQ(m.clicks, 1);
  EXPECT_EQ(m.image.tintColor(), Color::white());

  // The tint is separate from the colour game code sets.
  m.image.setColor(Color::blue());
  // The button's own setting shows at once, without a step of the world. A lock that comes from a
  // group is checked after a step in a later test.
  m.button.setInteractable(false);
  EXPECT_EQ(m.image.color(), Color::blue());
  EXPECT_EQ(m.image.tintColor(), Color::gray());
}

TEST(Button, APressInterruptedByClosingThePanelDoesNotClickLater) {
  Menu m;
  m.button.OnPointerEnter();
  m.button.OnPointerDown();
  // Hiding the panel drops the press although no exit or release was reported, and showing it
  // again does not bring the press back. The late release therefore finds nothing to complete.
  m.panel.SetActive(false);
  m.panel.SetActive(true);
  m.button.OnPointerUp();
  EXPECT_EQ(m.clicks, 0);
}

// Every way a group can lock or free a button without telling it shows by the end of the frame
// (a destroyed group is gone at the end of its frame, so it shows a frame later).
TEST(Button, AGroupLockingOrFreeingThePanelShowsOnTheButtonByTheEndOfTheFrame) {
  struct Case {
    const char* name;
    std::function<void(Menu&)> before;  // the panel as it stands for a frame first
    std::function<void(Menu&)> change;
    bool usable;
    // One frame is enough for all cases but the destroyed group, which sets 2.
    int frames = 1;
  };
  const std::vector<Case> cases = {
      {"a locking group added", [](Menu&) {}, [](Menu& m) { m.panel.AddComponent<CanvasGroup>().setInteractable(false); },
       false},
      {"the panel's group locked", [](Menu& m) { m.panel.AddComponent<CanvasGroup>(); },
       [](Menu& m) { m.panel.GetComponent<CanvasGroup>()->setInteractable(false); }, false},
      {"the locking group disabled", [](Menu& m) { m.panel.AddComponent<CanvasGroup>().setInteractable(false); },
       [](Menu& m) { m.panel.GetComponent<CanvasGroup>()->SetEnabled(false); }, true},
      {"the locking group destroyed", [](Menu& m) { m.panel.AddComponent<CanvasGroup>().setInteractable(false); },
       [](Menu& m) { m.world.Destroy(*m.panel.GetComponent<CanvasGroup>()); }, true, 2},
      {"the panel's group set to ignore the locked canvas",
       [](Menu& m) {
         // The panel starts with a group that does not ignore its parents, so the canvas's lock
         // reaches the button until the change.
         m.canvas.AddComponent<CanvasGroup>().setInteractable(false);
         m.panel.AddComponent<CanvasGroup>();
       },
       [](Menu& m) { m.panel.GetComponent<CanvasGroup>()->setIgnoreParentGroups(true); }, true},
      {"the button moved under a locked panel",
       [](Menu& m) { m.world.CreateObject("Locked", &m.canvas.transform()).AddComponent<CanvasGroup>().setInteractable(false); },
       [](Menu& m) { m.buttonObject.transform().SetParent(m.canvas.transform().Find("Locked")); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m;
    c.before(m);
    // One step lets the starting state reach the tint. The colour kept here then proves that the
    // change made a visible difference, not just that the end state is right.
    m.world.Step(0.02f);
    const Color before = m.image.tintColor();
    c.change(m);
    // The tint is read after the steps because the button gets no call when a group changes.
    for (int frame = 0; frame < c.frames; ++frame) m.world.Step(0.02f);
    const Color expected = c.usable ? m.button.colors().normalColor : m.button.colors().disabledColor;
    EXPECT_NE(before, expected);
    EXPECT_EQ(m.button.currentSelectionState(), c.usable ? SelectionState::Normal : SelectionState::Disabled);
    EXPECT_EQ(m.image.tintColor(), expected);
  }
}

struct SliderFixture {
  World world;
  // The slider is created before the constructor adds its listener, which notes each reported
  // value in order.
  Slider& slider = world.CreateObject("Power").AddComponent<Slider>();
  std::vector<float> changes;
  SliderFixture() {
    slider.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
};

TEST(Slider, ValuesAreClampedAndRoundedToWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float input, expected;
  };
  const float nan = std::nanf("");
  // Each row gives the range, whole numbers or not, the input and the value expected. With whole
  // numbers, 2.5 goes to 2 but 3.5 to 4, and -2.5 to -2. A range given as 10 to 0 works like 0 to
  // 10, so 12 becomes 10 and -3 becomes 0. A NaN comes out as 0 and must not be kept as the value.
  const Case cases[] = {
      {0, 10, false, 3.25f, 3.25f},  {0, 10, false, -1, 0},    {0, 10, false, 12, 10},
      {0, 10, true, 3.6f, 4},        {0, 10, true, 2.5f, 2},   {0, 10, true, 3.5f, 4},  // halves to even
      {0, 10, true, 10.7f, 10},      {10, 0, false, 12, 10},   {10, 0, false, -3, 0},   // reversed range
      {0, 10, false, nan, 0},        {-5, 5, true, -2.5f, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.input);
    SliderFixture f;
    f.slider.setMinValue(c.min);
    f.slider.setMaxValue(c.max);
    f.slider.setWholeNumbers(c.whole);
    // The value is set last, when the range and the rounding are in place, so the result depends
    // on this input alone.
    f.slider.setValue(c.input);
    EXPECT_EQ(f.slider.value(), c.expected);
  }
}

TEST(Slider, OnlyARealChangeFires) {
  SliderFixture f;
  f.slider.setMaxValue(20);
  f.slider.setWholeNumbers(true);
  f.slider.setValue(10);
  f.slider.setValue(10);
  f.slider.setValue(10.4f);  // rounds to what it already is
  f.slider.setValue(25);
  f.slider.setValue(30);     // clamps to what it already is
  // The first 10 is reported, the second is no change and 10.4 rounds to 10. Then 25 clamps to 20
  // and is reported, and 30 clamps to the same 20. Setting the range and whole numbers at the
  // start reported nothing, as the value did not move.
  EXPECT_EQ(f.changes, (std::vector<float>{10, 20}));

  // Narrowing the range moves the value, and says so.
  f.slider.setMaxValue(15);
  // The value was 20 and no longer fits, so it moves to the new maximum and is reported once.
  EXPECT_EQ(f.slider.value(), 15);
  // Sets the value without adding to the list, yet the normalized value below follows it: 5 of 15
  // is a third.
  f.slider.SetValueWithoutNotify(5);
  EXPECT_EQ(f.changes, (std::vector<float>{10, 20, 15}));
  EXPECT_FLOAT_EQ(f.slider.normalizedValue(), 5.0f / 15.0f);
}

TEST(Toggle, AGroupKeepsOneOnAndTellsEachToggleOfItsChange) {
  World world;
  GameObject& row = world.CreateObject("Difficulty");
  ToggleGroup& group = row.AddComponent<ToggleGroup>();
  std::vector<std::string> log;
  std::vector<Toggle*> toggles;
  for (const char* name : {"Easy", "Hard"}) {
    Toggle& t = world.CreateObject(name, &row.transform()).AddComponent<Toggle>();
    t.setGroup(group);
    // The name is captured by value because the loop variable changes with each pass; the log is
    // shared by reference and outlives the clicks.
    t.onValueChanged.AddListener([&log, name](bool on) { log.push_back(std::string(name) + (on ? " on" : " off")); });
    toggles.push_back(&t);
  }
  Toggle& easy = *toggles[0];
  Toggle& hard = *toggles[1];
  easy.Click();
  hard.Click();
  EXPECT_FALSE(easy.isOn());
  EXPECT_TRUE(hard.isOn());
  // The second click gives two reports in a fixed order: the toggle that goes off speaks before
  // the one that comes on.
  EXPECT_EQ(log, (std::vector<std::string>{"Easy on", "Easy off", "Hard on"}));

  hard.Click();  // the only one on stays on
  EXPECT_TRUE(hard.isOn());
  // With switching off allowed, the same click that had no effect before now leaves the group with
  // none on.
  group.setAllowSwitchOff(true);
  hard.Click();
  EXPECT_FALSE(group.AnyTogglesOn());
}

// A settings panel loads its saved values without notifying; the looks must show them all the same.
TEST(Slider, ItsFillShowsTheValueThroughEveryChange) {
  World world;
  Slider& volume = world.CreateObject("Volume").AddComponent<Slider>();
  Image& fill = world.CreateObject("Fill", &volume.transform()).AddComponent<Image>();
  volume.setMaxValue(10);
  volume.setValue(5);
  // Attaching the image changes its type to Filled and shows the current value at once, 5 of 10,
  // without waiting for the next change.
  volume.setFillImage(&fill);
  EXPECT_EQ(fill.type(), ImageType::Filled);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.5f);
  // No listener is called, but the fill still has to move: 2 of 10 is 0.2.
  volume.SetValueWithoutNotify(2);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.2f);
  // The value 2 still fits the new range and stays, but its share grows from 2 of 10 to 2 of 4.
  volume.setMaxValue(4);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.5f) << "a new range moves the fill though the value stays";
}

TEST(Toggle, ItsCheckmarkShowsItOnThroughEveryChange) {
  World world;
  GameObject& row = world.CreateObject("Quality");
  ToggleGroup& group = row.AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<GameObject*> marks;
  for (const char* name : {"Low", "High"}) {
    Toggle& t = world.CreateObject(name, &row.transform()).AddComponent<Toggle>();
    t.setGroup(group);
    marks.push_back(&world.CreateObject("Checkmark", &t.transform()));
    // Attaching the mark applies the toggle's state to it at once, so a mark that was active is
    // hidden when the toggle is off.
    t.setCheckmark(marks.back());
    toggles.push_back(&t);
  }
  EXPECT_FALSE(marks[0]->activeSelf()) << "a toggle that starts off hides its mark";
  toggles[0]->Click();
  EXPECT_TRUE(marks[0]->activeSelf());
  // The quiet setter still obeys the group: the second toggle goes on, the first goes off, and
  // both marks follow.
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(marks[1]->activeSelf());
  EXPECT_FALSE(marks[0]->activeSelf()) << "the group switched the other off";
}

TEST(Image, FillAmountStaysWithinZeroAndOne) {
  World world;
  Image& gauge = world.CreateObject("Gauge").AddComponent<Image>();
  gauge.setType(ImageType::Filled);
  // Each pair is an input and the amount expected. A NaN compares false with both limits, so a
  // plain clamp would let it through; it has to come out as 0.
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {1.5f, 1}, {std::nanf(""), 0}, {1, 1}};
  for (auto [input, expected] : cases) {
    gauge.setFillAmount(input);
    EXPECT_EQ(gauge.fillAmount(), expected) << input;
  }
}

TEST(ScrollRect, PositionsStayInRangeAndOnlyChangesAreReported) {
  World world;
  ScrollRect& list = world.CreateObject("Ranking").AddComponent<ScrollRect>();
  std::vector<float> seen;
  list.onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p.y); });
  EXPECT_EQ(list.verticalNormalizedPosition(), 1);  // a list opens at its top
  list.setVerticalNormalizedPosition(0.5f);
  list.setVerticalNormalizedPosition(0.5f);
  list.setVerticalNormalizedPosition(-2);
  list.setVerticalNormalizedPosition(std::nanf(""));
  // The first 0.5 is reported and its repeat is not. Then -2 clamps to 0 and is reported, and the
  // NaN after it adds no entry.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0}));
}

}  // namespace
}  // namespace engine

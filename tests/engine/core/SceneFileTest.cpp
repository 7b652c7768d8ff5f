/*
 * Writes scene and template files as JSON into a temporary folder, loads them through the engine's
 * scene file service, and checks the objects that result or the faults reported. Quiver supplies a
 * field of each kind that a file may set, and its field table ties JSON names to members for both
 * reading and writing. The fixture registers the classes, a generator and a sprite before a test
 * writes its files. Load then checks and registers a scene, and Build makes it and runs one frame.
 * The later tests feed in faulty files, which must be refused whole with an exact place and
 * message.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/FieldTable.h"
#include "engine/core/SceneClasses.h"
#include "engine/core/SceneFiles.h"
#include "engine/core/World.h"
#include "tests/support/TempFolder.h"

namespace engine {

// The enum and its names stay outside the unnamed namespace, since a template can't be specialized
// from a namespace nested inside its own. The order of the names is also their order in the error
// message "expected one of Low, High".
enum class Grip { Low, High };
template <>
struct EnumNames<Grip> {
  static constexpr std::array<std::pair<Grip, const char*>, 2> values{{{Grip::Low, "Low"}, {Grip::High, "High"}}};
};

namespace {

// Key for a count of woken Quivers kept in the World, so a new world starts again from zero.
struct Wakes : ClassWideField<int> {};

// Every kind of field a scene file may set.
class Quiver : public Component {
  ENGINE_FIELDS()
 public:
  bool full = false;
  int32_t arrows = 0;
  float weight = 0;
  std::string label;
  Vector3 offset;
  Quaternion turn;
  Color colour;
  Grip grip = Grip::Low;
  // The file gives a resource path for this field, such as "Images/Fletching", and the loader
  // looks up the sprite.
  std::shared_ptr<Sprite> picture;
  // A handle is given in the file as a scene path. The path leads to an object, and the field's
  // type decides whether the object itself, its transform or its Quiver is taken.
  Handle<GameObject> owner;
  Handle<Transform> catchPoint;
  Handle<Quiver> spare;
  std::vector<Handle<Transform>> slots;
  std::array<int32_t, 3> counts{};
  // Counts this instance's wakes. It is not in the field table, so a file can't set it and it is
  // not written back.
  int awakened = 0;
  void Awake() override {
    ++awakened;
    ++world().ClassWide<Wakes>();
  }

  int32_t capacity() const { return capacity_; }
  // Negative values become 0: -5 is stored as 0. The field table sets capacity through this
  // method, so files are held to the same rule.
  void setCapacity(int32_t c) { capacity_ = c < 0 ? 0 : c; }

 private:
  int32_t capacity_ = 12;
};

// The strings are the keys used in scene files, so changing one breaks the files that use it. The
// table is built once, on the first call. Capacity goes through its getter and setter, while the
// other entries point straight at members.
const FieldTable& Quiver::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("full", &Quiver::full)
                                      .Add("arrows", &Quiver::arrows)
                                      .Add("weight", &Quiver::weight)
                                      .Add("label", &Quiver::label)
                                      .Add("offset", &Quiver::offset)
                                      .Add("turn", &Quiver::turn)
                                      .Add("colour", &Quiver::colour)
                                      .Add("grip", &Quiver::grip)
                                      .Add("picture", &Quiver::picture)
                                      .Add("owner", &Quiver::owner)
                                      .Add("catchPoint", &Quiver::catchPoint)
                                      .Add("spare", &Quiver::spare)
                                      .Add("slots", &Quiver::slots)
                                      .Add("counts", &Quiver::counts)
                                      .Add("capacity", &Quiver::capacity, &Quiver::setCapacity);
  return table;
}

// A subclass keeps its base's fields.
class BackQuiver : public Quiver {
  ENGINE_FIELDS(Quiver)
 public:
  float strapLength = 0;
};

// InheritedFields brings in Quiver's entries, so a file can set arrows or capacity on a BackQuiver
// as well as strapLength.
const FieldTable& BackQuiver::Fields() {
  static const FieldTable table = FieldTable(InheritedFields()).Add("strapLength", &BackQuiver::strapLength);
  return table;
}

// Supplies what is needed to turn live values back into file text: the resources, to find a
// picture's path, and a scene path for an object. It keeps a reference to the world, which must
// outlive it.
class Writer final : public FieldWriter {
 public:
  explicit Writer(const World& world) : world_(world) {}
  // The cast only serves to call resources() on a const world; the result is handed out as const
  // again.
  const Resources& resources() const override { return const_cast<World&>(world_).resources(); }
  // Walks up the parents, putting each name in front: "CatchPoint", then "Quiver/CatchPoint", then
  // "Player/Quiver/CatchPoint".
  std::string PathOf(const GameObject& object) const override {
    std::string path = object.name();
    for (Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
  }

 private:
  const World& world_;
};

// Has the same name as the engine's service, so the service has to be written engine::SceneFiles
// inside these tests.
struct SceneFiles : ::testing::Test {
  // Declared before the world, so the folder is removed only after the world is gone. The scope
  // follows the world for the same reason.
  testsupport::TempFolder content;
  World world;
  World::Scope scope{world};
  std::vector<SceneFault> faults;

  SceneFiles() {
    auto& classes = world.Service<SceneClasses>();
    classes.Add<Quiver>("Quiver");
    classes.Add<BackQuiver>("BackQuiver");
    // A row of arrow slots along x, as many as asked, handed to the quiver named once it is there.
    classes.AddGenerator("ArrowSlots", [](const GeneratorCall& call) {
      // No default is given, so a file without "count" is reported as faulty; "spacing" falls back
      // to 0.1.
      const int count = call.Param<int32_t>("count");
      const float spacing = call.Param<float>("spacing", 0.1f);
      std::vector<Handle<Transform>> slots;
      for (int i = 0; i < count; ++i) {
        GameObject& slot = call.world().CreateObject("Slot" + std::to_string(i), call.parent());
        slot.transform().setLocalPosition({spacing * static_cast<float>(i), 0, 0});
        slots.emplace_back(&slot.transform());
      }
      // The holder may stand later in the file than the generator, so it is looked up only after
      // the build. The slots are captured by value because this call's local vector is gone by
      // then.
      if (call.Has("holder"))
        call.AfterBuild([slots](const GeneratorCall& later) {
          if (Handle<Quiver> holder = later.Param<Handle<Quiver>>("holder")) holder->slots = slots;
        });
    });
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "fletching";
    world.resources().Add<Sprite>("Images/Fletching", sprite);
    // Opening an output file does not create missing folders, so both levels have to exist before
    // Write is used.
    std::filesystem::create_directories(content.path() / "scenes" / "Prefab");
    world.Service<engine::SceneFiles>().setContentRoot(content.path());
  }

  void Write(const std::string& relative, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything reads it.
    std::ofstream(content.path() / "scenes" / relative) << text;
  }
  // Returns true when the file has no faults. A faulty scene is registered all the same, which
  // lets a test try to load it. Template files have to be written before this call, since
  // AddTemplates runs here.
  bool Load(const std::string& name, const std::string& text) {
    Write(name + ".json", text);
    world.Service<engine::SceneFiles>().AddTemplates();
    world.scenes().Register(name, world.Service<engine::SceneFiles>().Scene(name));
    return world.Service<engine::SceneFiles>().Check(name + ".json").empty();
  }
  void Build(const std::string& name) {
    world.scenes().LoadScene(name);
    world.Step(0.02f);
  }
  // The path must lead to an object with a Quiver; a BackQuiver also counts, being a subclass.
  Quiver& QuiverAt(const std::string& path) {
    GameObject* object = world.Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<Quiver>();
  }
};

TEST_F(SceneFiles, EveryKindOfFieldIsSetFromTheFileAndWrittenBackAsItWasGiven) {
  // Kept without the "class" key so that the written fields can be compared with it one by one at
  // the end.
  const nlohmann::ordered_json fields = {{"full", true},
                                         {"arrows", 6},
                                         {"weight", 1.5},
                                         {"label", "Hip"},
                                         {"offset", {0.3, -0.85, -0.1}},
                                         {"turn", {0, 90, 0}},
                                         {"colour", {0.45, 0.3, 0.15, 1}},
                                         {"grip", "High"},
                                         {"picture", "Images/Fletching"},
                                         {"owner", "Player"},
                                         {"catchPoint", "Player/Quiver/CatchPoint"},
                                         {"spare", "Spare"},
                                         {"slots", {"Player/Quiver/CatchPoint", "Spare"}},
                                         {"counts", {1, 2, 3}},
                                         {"capacity", 20}};
  nlohmann::ordered_json component = fields;
  component["class"] = "Quiver";
  // The references in the fields point at a parent, a child and an object that comes later in the
  // file.
  nlohmann::ordered_json scene = {
      {"objects",
       {{{"name", "Player"},
         {"children",
          {{{"name", "Quiver"}, {"components", {component}}, {"children", {{{"name", "CatchPoint"}}}}}}}},
        {{"name", "Spare"}, {"components", {{{"class", "Quiver"}}}}}}}};
  ASSERT_TRUE(Load("Range", scene.dump()));
  Build("Range");

  Quiver& quiver = QuiverAt("Player/Quiver");
  EXPECT_TRUE(quiver.full);
  EXPECT_EQ(quiver.arrows, 6);
  EXPECT_EQ(quiver.grip, Grip::High);
  EXPECT_EQ(quiver.colour, Color(0.45f, 0.3f, 0.15f));
  EXPECT_EQ(quiver.picture->name, "fletching");
  // A yaw of 90 degrees turns forward, +z, into +x.
  EXPECT_NEAR((quiver.turn * Vector3::forward()).x, 1.0f, 1e-5f);
  EXPECT_EQ(quiver.owner.get(), world.Find("Player"));
  EXPECT_EQ(quiver.catchPoint.get(), &world.Find("Player/Quiver/CatchPoint")->transform());
  EXPECT_EQ(quiver.spare.get(), world.Find("Spare")->GetComponent<Quiver>());
  ASSERT_EQ(quiver.slots.size(), 2u);
  EXPECT_EQ(quiver.slots[1].get(), &world.Find("Spare")->transform());
  EXPECT_EQ(quiver.counts, (std::array<int32_t, 3>{1, 2, 3}));
  EXPECT_EQ(quiver.capacity(), 20);

  Writer writer(world);
  nlohmann::ordered_json written = Quiver::Fields().Write(quiver, writer);
  for (const auto& [name, value] : fields.items()) {
    if (name == "turn") continue;  // through a quaternion, below
    // The members are floats while JSON numbers are doubles, so 0.3 has to be written back as 0.3;
    // a plainly widened float, about 0.3000000119, would not compare equal.
    EXPECT_EQ(written[name], value) << name;
  }
  EXPECT_NEAR(written["turn"][1].get<float>(), 90.0f, 1e-3f);
  // What the file leaves out keeps the class's default, and is written back as that.
  EXPECT_EQ(Quiver::Fields().Write(QuiverAt("Spare"), writer),
            world.Service<SceneClasses>().Defaults(*world.Service<SceneClasses>().FindClass("Quiver")));
  // Both the inherited field and its default have to reach the subclass; 12 is Quiver's starting
  // capacity.
  EXPECT_EQ(world.Service<SceneClasses>().Defaults(*world.Service<SceneClasses>().FindClass("BackQuiver"))["capacity"],
            12);
}

TEST_F(SceneFiles, ReferencesReachObjectsLaterInTheFileAndInsideTemplateCopies) {
  // Inside a template, "." means the object that holds the component, and "CatchPoint" is looked
  // up from the template's own root. Neither path can know where a copy will stand.
  Write("Prefab/Quiver.json", R"({"name": "Quiver", "components": [{"class": "BackQuiver", "strapLength": 0.7,
      "owner": ".", "catchPoint": "CatchPoint"}], "children": [{"name": "CatchPoint", "position": [0, 0.05, 0]}]})");
  Write("Prefab/Archer.json", R"({"name": "Archer", "children": [{"template": "Prefab/Quiver", "name": "Belt"}]})");
  // Watcher comes first but points into CPU, whose Belt is a copy inside another copy. Its paths
  // can be resolved only after all the objects have been built.
  ASSERT_TRUE(Load("Range", R"({"objects": [
      {"name": "Watcher", "components": [{"class": "Quiver", "catchPoint": "CPU/Belt/CatchPoint", "spare": "CPU/Belt"}]},
      {"template": "Prefab/Archer", "name": "CPU", "position": [3.6, 0, 0.5],
       "children": [{"name": "Bow"}]}]})"));
  Build("Range");

  Quiver& belt = QuiverAt("CPU/Belt");
  // QuiverAt looks for the base class, so this proves that the subclass was really made, and it
  // guards the cast below.
  ASSERT_NE(dynamic_cast<BackQuiver*>(&belt), nullptr);
  EXPECT_FLOAT_EQ(static_cast<BackQuiver&>(belt).strapLength, 0.7f);
  // The "." from the template has to mean this copy under its new name.
  EXPECT_EQ(belt.owner.get(), world.Find("CPU/Belt"));
  EXPECT_EQ(belt.catchPoint.get(), &world.Find("CPU/Belt/CatchPoint")->transform());
  Quiver& watcher = QuiverAt("Watcher");
  EXPECT_EQ(watcher.catchPoint.get(), belt.catchPoint.get());
  EXPECT_EQ(watcher.spare.get(), &belt);
  EXPECT_EQ(world.Find("CPU")->transform().position(), Vector3(3.6f, 0, 0.5f));
  EXPECT_NE(world.Find("CPU/Bow"), nullptr);
  // Copies are named as the file names them, not as clones.
  EXPECT_EQ(world.Find("CPU")->transform().childCount(), 2);
  // Being built through two levels of templates must not wake the component twice.
  EXPECT_EQ(belt.awakened, 1);
}

TEST_F(SceneFiles, ACopysFieldsCanBeSetAndAGeneratorsObjectsCanBeNamed) {
  // Two fields are set here so that changing arrows in a copy can be seen to leave label alone.
  Write("Prefab/Quiver.json", R"({"name": "Quiver", "components": [{"class": "Quiver", "arrows": 6, "label": "Hip"}]})");
  // A template that is a copy of another, with a field of its own.
  Write("Prefab/BigQuiver.json", R"({"name": "BigQuiver", "template": "Prefab/Quiver", "set": {"Quiver": {"arrows": 24}}})");
  ASSERT_TRUE(Load("Range", R"({"objects": [
      {"template": "Prefab/Quiver", "set": {"Quiver": {"arrows": 12}}},
      {"template": "Prefab/BigQuiver"},
      {"name": "Rack", "children": [{"generate": "ArrowSlots", "count": 3, "spacing": 0.2, "holder": "Holder"}]},
      {"name": "Keeper", "components": [{"class": "Quiver", "slots": ["Rack/Slot0", "Rack/Slot2"]}]},
      {"name": "Holder", "components": [{"class": "Quiver"}]}]})"));
  Build("Range");

  // This copy was given no name in the scene, so it is found under the template's name.
  EXPECT_EQ(QuiverAt("Quiver").arrows, 12);
  EXPECT_EQ(QuiverAt("Quiver").label, "Hip");
  // The value set in BigQuiver wins over the 6 of the template it copies.
  EXPECT_EQ(QuiverAt("BigQuiver").arrows, 24);
  EXPECT_EQ(QuiverAt("BigQuiver").label, "Hip");
  ASSERT_EQ(QuiverAt("Keeper").slots.size(), 2u);
  // Slot2 stands at 2 * 0.2 = 0.4. Doubling a float is exact, so the plain comparison holds.
  EXPECT_EQ(QuiverAt("Keeper").slots[1]->localPosition(), Vector3(0.4f, 0, 0));
  ASSERT_EQ(QuiverAt("Holder").slots.size(), 3u);
  // Holder is the last object in the file, so its slots can only have come from the step after the
  // build.
  EXPECT_EQ(QuiverAt("Holder").slots[2].get(), &world.Find("Rack/Slot2")->transform());
}

TEST_F(SceneFiles, AFileWithAnyFaultIsRefusedWholeAndNothingOfItWakes) {
  // Player has a Head but no Hand, so one reference fails. The Player object has no fault of its
  // own and must still not be built.
  ASSERT_FALSE(Load("Range", R"({"objects": [
      {"name": "Player", "components": [{"class": "Quiver", "arrows": 6}], "children": [{"name": "Head"}]},
      {"name": "Spare", "components": [{"class": "Quiver", "catchPoint": "Player/Hand"}]}]})"));
  world.scenes().LoadScene("Range");
  world.Step(0.02f);
  // The refused scene still becomes the active one, but it stays empty.
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Range");
  EXPECT_TRUE(world.scenes().GetActiveScene().GetRootGameObjects().empty());
  EXPECT_EQ(world.FindObjectOfType<Quiver>(true), nullptr);
  // Also catches a Quiver that was built, woken and removed again, which a search for living ones
  // would miss.
  EXPECT_EQ(world.ClassWide<Wakes>(), 0);
}

TEST_F(SceneFiles, EachFaultNamesTheFileThePlaceAndTheName) {
  struct Case {
    const char* object;
    const char* place;
    const char* message;
  };
  // Each row holds one object with a single mistake. The place is a path through the JSON with
  // indexes counted from 0, so "/objects/0/components/0/slots/1" is the second slot of the first
  // component.
  const Case cases[] = {
      {R"({"name": "A", "components": [{"class": "Bow"}]})", "/objects/0/components/0/class", "unknown class \"Bow\""},
      {R"({"name": "A", "components": [{"class": "Quiver", "arows": 6}]})", "/objects/0/components/0/arows",
       "unknown field \"arows\""},
      {R"({"name": "A", "components": [{"class": "Quiver", "arrows": "six"}]})", "/objects/0/components/0/arrows",
       "expected Int, found \"six\""},
      {R"({"name": "A", "components": [{"class": "Quiver", "grip": "Middle"}]})", "/objects/0/components/0/grip",
       "expected one of Low, High, found \"Middle\""},
      {R"({"name": "A", "components": [{"class": "Quiver", "owner": "B"}]})", "/objects/0/components/0/owner",
       "no object at \"B\""},
      {R"({"name": "A", "components": [{"class": "Quiver", "spare": "A/B"}], "children": [{"name": "B"}]})",
       "/objects/0/components/0/spare", "\"A/B\" has no component of the kind the field holds"},
      {R"({"name": "A", "components": [{"class": "Quiver", "picture": "Images/None"}]})",
       "/objects/0/components/0/picture", "no resource of that kind at \"Images/None\""},
      {R"({"name": "A", "components": [{"class": "Quiver", "slots": ["A", 3]}]})", "/objects/0/components/0/slots/1",
       "expected scene path, found 3"},
      {R"({"name": "A", "position": [0, 1]})", "/objects/0/position", "expected Vector3 [x, y, z], found [0,1]"},
      {R"({"name": "A", "colour": [1, 1, 1]})", "/objects/0/colour", "unknown member \"colour\" of an object"},
      {R"({"template": "Prefab/None"})", "/objects/0/template", "no template at \"Prefab/None\""},
      {R"({"generate": "Crowd"})", "/objects/0/generate", "unknown generator \"Crowd\""},
      {R"({"generate": "ArrowSlots"})", "/objects/0/count", "missing parameter \"count\""},
      {R"({"components": []})", "/objects/0", "an object needs a \"name\""},
      {R"({"name": "A", "set": {"Quiver": {"arrows": 6}}})", "/objects/0/set", "only a template's copy takes \"set\""},
  };
  for (const Case& c : cases) {
    Write("Faulty.json", std::string(R"({"objects": [)") + c.object + "]}");
    world.Service<engine::SceneFiles>().setContentRoot(content.path());
    std::vector<SceneFault> found = world.Service<engine::SceneFiles>().Check("Faulty.json");
    // One mistake must give one fault, with no others following from it. The assertion also guards
    // the indexing below and ends the test at the first row that fails.
    ASSERT_EQ(found.size(), 1u) << c.object;
    // The reported path starts at the content folder's own name, not at the root of the disk.
    EXPECT_EQ(found[0].file, content.path().filename().string() + "/scenes/Faulty.json");
    EXPECT_EQ(found[0].place, c.place) << c.object;
    EXPECT_EQ(found[0].message, c.message) << c.object;
  }
}

TEST_F(SceneFiles, BadJsonAndATemplateThatHoldsItselfAreRefused) {
  // The stray comma is at column 15 of the second line, and the parser stops at the brace after
  // it, in column 16.
  Write("Broken.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}");
  std::vector<SceneFault> found = world.Service<engine::SceneFiles>().Check("Broken.json");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].place, "line 2, column 16");

  // The template has a copy of itself as its child, so building it would never end. A limit on
  // nesting has to stop it, and more than one fault may be reported, so only the first is read.
  Write("Prefab/Loop.json", R"({"name": "Loop", "children": [{"template": "Prefab/Loop"}]})");
  found = world.Service<engine::SceneFiles>().Check("Prefab/Loop.json");
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found.front().message.find("nested deeper"), std::string::npos);

  // Here the root itself is the copy, so the limit has to count that step as well as the step into
  // children.
  Write("Prefab/Self.json", R"({"name": "Self", "template": "Prefab/Self"})");
  found = world.Service<engine::SceneFiles>().Check("Prefab/Self.json");
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found.front().message.find("nested deeper"), std::string::npos);
}

}  // namespace
}  // namespace engine

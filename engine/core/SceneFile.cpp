/*
 * Turns scene and template JSON into live objects in two passes. The first walks the document,
 * creates objects and components, and queues component fields, generator links and switch-offs.
 * The second, Finish, reads the queued fields once paths can be resolved, then runs the links and
 * turns things off. Faults are collected while the walk goes on, and a build that counted one
 * destroys the roots it knows. A template file is built by a nested build that shares the fault
 * list but has its own path scope and queues. The queues point into the JSON, so Finish must run
 * while that is alive.
 */
#include "engine/core/SceneFile.h"

#include <fstream>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/SceneClasses.h"
#include "engine/core/SceneFiles.h"
#include "engine/core/World.h"

namespace engine {

namespace {

using json = nlohmann::ordered_json;

// The members an object may have besides its components' fields.
const std::vector<std::string> kObjectKeys{"name",  "tag",  "layer", "static",     "active",   "position", "rotation",
                                           "scale", "rect", "look",  "components", "children", "template", "set"};

// Extends a JSON pointer by one step, so "/objects" with index 2 becomes "/objects/2", the place a
// fault reports.
std::string At(const std::string& pointer, std::string_view key) { return pointer + "/" + detail::PointerToken(key); }
std::string At(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

// A component waiting for its fields until every object of the file exists.
struct PendingFields {
  // A handle, tested again in Finish before the fields are read.
  Handle<Component> component;
  const FieldTable* table;
  // Not a copy: the JSON this points to has to live until Finish has run.
  const json* fields;
  std::string pointer;
  // Members that are not fields, such as "class" and "enabled", which Components handles itself.
  std::vector<std::string> skip;
};

}  // namespace

// One build of one file: the objects it made, the faults it met, and the lookups its references use.
class SceneBuild final : public FieldReader {
 public:
  // World, file and fault list are held by reference and must outlive the build. A depth of 0
  // marks the outermost file, and each nested template adds 1.
  SceneBuild(World& world, const SceneFile& file, std::vector<SceneFault>& faults, int depth)
      : world_(world), file_(file), faults_(faults), classes_(world.Service<SceneClasses>()), depth_(depth) {}

  // The list is shared with nested builds, but the count is this build's own. A template without
  // faults thus succeeds even when the file around it has already added two to the list.
  void Fault(const std::string& pointer, std::string message) override {
    faults_.push_back({file_.shownAs(), pointer, std::move(message)});
    ++faultCount_;
  }
  const Resources& resources() const override { return world_.resources(); }
  // In a template paths start below the root. In a scene the first part names a root and the rest
  // is looked up under it: "Player/Head" splits into "Player" and "Head".
  GameObject* Find(std::string_view path) const override {
    if (scopeRoot_) {
      if (path == ".") return scopeRoot_;
      Transform* t = scopeRoot_->transform().Find(path);
      return t ? &t->gameObject() : nullptr;
    }
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Of two roots with the same name, a bare name gives the first, while a longer path goes on to
    // the next root when the first has no such child.
    for (const Handle<GameObject>& h : roots_)
      if (GameObject* root = h.get(); root && root->name() == first) {
        if (slash == std::string_view::npos) return root;
        Transform* t = root->transform().Find(path.substr(slash + 1));
        if (t) return &t->gameObject();
      }
    return nullptr;
  }

  bool Scene() {
    // The second arm is a temporary, so the whole expression is one too: `objects` is a copy of
    // the list that lives until Scene returns. Queued fields and generator calls point into this
    // copy, so Finish has to run inside this function.
    const json& objects = file_.document_.contains("objects") ? file_.document_["objects"] : json();
    // A missing "objects" leaves a null value here, which fails the test like a wrong type.
    if (!objects.is_array()) {
      Fault("/objects", "a scene file holds a list \"objects\"");
      return false;
    }
    // A generator's call and a refused copy return null; a generator's own roots get into the list
    // through Generate.
    for (size_t i = 0; i < objects.size(); ++i)
      if (GameObject* made = Entry(objects[i], At("/objects", i), nullptr)) roots_.emplace_back(made);
    // Runs even after a fault, so that wrong fields are reported in the same go as wrong
    // structure.
    Finish();
    if (faultCount_ == 0) return true;
    // Parentless objects of a generator are reached here only if it named them with Made.
    for (const Handle<GameObject>& h : roots_)
      if (GameObject* root = h.get()) world_.Destroy(*root);
    return false;
  }

  bool Template(GameObject& root) {
    // Set before anything is built, because Find chooses between template and scene paths by it.
    scopeRoot_ = &root;
    const json& document = file_.document_;
    if (!document.is_object()) {
      Fault("", "a template file holds one object");
    } else {
      // A template may itself be a copy of another, with members and "set" of its own.
      std::string path;
      std::shared_ptr<const SceneFile> file;
      if (!document.contains("template"))
        Fill(root, document, "");
      else if (TemplateOf(document, "", path, file))
        CopyInto(root, path, file, document, "");
      Finish();
    }
    if (faultCount_ == 0) return true;
    // On a refusal the root that the caller passed in is destroyed as well, not just what was
    // built under it.
    world_.Destroy(root);
    return false;
  }

 private:
  // An object, a template's copy or a generator's call, under `parent`.
  GameObject* Entry(const json& node, const std::string& at, Transform* parent) {
    if (!node.is_object()) {
      Fault(at, "expected an object, found " + node.dump());
      return nullptr;
    }
    // Tested before the name, since a call needs none. Null is returned because a call may make
    // several objects or none.
    if (node.contains("generate")) {
      Generate(node, at, parent);
      return nullptr;
    }
    std::string name;
    if (node.contains("name")) FieldCodec<std::string>::Read(node["name"], name, *this, At(at, "name"));
    if (node.contains("template")) return Copy(node, at, parent, name);
    // The object is still made, with an empty name, so that faults further down are found too; the
    // fault count refuses the file in the end.
    if (name.empty()) Fault(at, "an object needs a \"name\"");
    if (node.contains("set")) Fault(At(at, "set"), "only a template's copy takes \"set\"");
    GameObject& made = world_.CreateObject(name, parent);
    Fill(made, node, at);
    return &made;
  }

  GameObject* Copy(const json& node, const std::string& at, Transform* parent, std::string name) {
    std::string path;
    std::shared_ptr<const SceneFile> file;
    // Resolved before the object is created, so an unknown template leaves nothing behind.
    if (!TemplateOf(node, at, path, file)) return nullptr;
    // The last part of the path: "Prefab/Door" gives "Door". Without a slash, rfind returns npos,
    // and adding 1 wraps to 0, which keeps the whole path.
    if (name.empty()) name = path.substr(path.rfind('/') + 1);
    GameObject& made = world_.CreateObject(name, parent);
    return CopyInto(made, path, file, node, at) ? &made : nullptr;
  }

  // The template `node` names: a template file, or (with `file` left empty) one made in code.
  bool TemplateOf(const json& node, const std::string& at, std::string& path, std::shared_ptr<const SceneFile>& file) {
    if (!FieldCodec<std::string>::Read(node["template"], path, *this, At(at, "template"))) return false;
    auto files = world_.FindService<SceneFiles>();
    // Files are asked first, so one hides a template made in code at the same path. It also gets
    // built by a nested build, with its depth counted and its faults in this list, instead of
    // through the resource SceneFiles registers, which starts at depth 0 and only logs its faults.
    file = files ? files->FindTemplate(path) : nullptr;
    if (file || world_.resources().Has<ObjectTemplate>(path)) return true;
    Fault(At(at, "template"), "no template at \"" + path + "\"");
    return false;
  }

  // Builds the template into `made`, then the node's own members and its "set" over it. False
  // when the template file is refused.
  bool CopyInto(GameObject& made, const std::string& path, const std::shared_ptr<const SceneFile>& file,
                const json& node, const std::string& at) {
    if (file) {
      // Stops a template that holds itself from recursing until the stack runs out. Starting from
      // depth 0, sixteen template files may open inside one another; the seventeenth is a fault.
      if (depth_ >= kMaxNesting) {
        Fault(At(at, "template"), "templates nested deeper than " + std::to_string(kMaxNesting) + " (one holds itself?)");
        // The object stays in the tree for now: the fault just counted refuses this build, and
        // each build around it is refused in turn.
        return true;
      }
      // This build runs its own Finish before the copy's members are applied below, so the
      // template's fields are set first and the copy's values win.
      SceneBuild inner(world_, *file, faults_, depth_ + 1);
      // A refused inner build has already destroyed `made`, so nothing more may be put on it, and
      // false makes Copy return no object.
      if (!inner.Template(made)) {
        Fault(At(at, "template"), "the template \"" + path + "\" is refused");
        return false;
      }
    } else {
      world_.resources().Load<ObjectTemplate>(path)->BuildInto(made);
    }
    Fill(made, node, at);
    // Queued after the fields from Fill, so where both name the same field of one component, the
    // value in "set" is read last and stays.
    if (node.contains("set")) Overrides(made, node["set"], At(at, "set"));
    return true;
  }

  // Components are looked up right away, which works because the template has already added them;
  // only their values wait for Finish.
  void Overrides(GameObject& object, const json& set, const std::string& at) {
    if (!set.is_object()) {
      Fault(at, "expected {class: {field: value}}, found " + set.dump());
      return;
    }
    for (const auto& [className, fields] : set.items()) {
      const std::string classAt = At(at, className);
      Component* target = nullptr;
      // The match is a dynamic_cast, so the name of a base class also finds a component derived
      // from it. With several that fit, the first is taken.
      if (const SceneClasses::Class* c = classes_.FindClass(className))
        for (const auto& component : object.components())
          if (!target && c->is(*component)) target = component.get();
      if (!target) {
        Fault(classAt, "the copy has no \"" + className + "\" to set");
        continue;
      }
      // Uses the component's own table rather than the named class's, so that a match through a
      // base class is still read with the table of what it really is.
      Later(*target, target->fields(), fields, classAt, {});
    }
  }

  void Generate(const json& node, const std::string& at, Transform* parent) {
    std::string name;
    if (!FieldCodec<std::string>::Read(node["generate"], name, *this, At(at, "generate"))) return;
    const SceneClasses::Generator* generator = classes_.FindGenerator(name);
    if (!generator) {
      Fault(At(at, "generate"), "unknown generator \"" + name + "\"");
      return;
    }
    // Kept in calls_ after the generator returns, because links given to AfterBuild read their
    // parameters from it in Finish.
    auto call = std::make_unique<GeneratorCall>(world_, parent, node, *this, at);
    (*generator)(*call);
    // Only parentless objects become starting points for paths; one placed under a parent is found
    // through that parent.
    for (const Handle<GameObject>& made : call->made_)
      if (made && !made->transform().parent()) roots_.push_back(made);
    calls_.push_back(std::move(call));
  }

  // Everything of an object but its name: flags, place, looks, components, children.
  void Fill(GameObject& object, const json& node, const std::string& at) {
    // Refuses misspelt members, which would otherwise be ignored without a word.
    for (const auto& [key, value] : node.items())
      if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
        Fault(At(at, key), "unknown member \"" + key + "\" of an object");
    Flags(object, node, at);
    Place(object.transform(), node, at);
    if (node.contains("rect")) Rect(object, node["rect"], At(at, "rect"));
    if (node.contains("look")) Looks(object, node["look"], At(at, "look"));
    if (node.contains("components")) Components(object, node["components"], At(at, "components"));
    if (node.contains("children")) {
      const json& children = node["children"];
      if (!children.is_array()) Fault(At(at, "children"), "expected a list of objects");
      // The list test is repeated because the fault above does not return: "active" below is still
      // read.
      for (size_t i = 0; children.is_array() && i < children.size(); ++i)
        Entry(children[i], At(At(at, "children"), i), &object.transform());
    }
    bool active = true;
    // Only false is recorded; true leaves the object as it is.
    if (node.contains("active") && FieldCodec<bool>::Read(node["active"], active, *this, At(at, "active")) && !active)
      inactive_.emplace_back(&object);
  }

  // Each flag is set only when its member is present and readable, so a copy keeps what its
  // template set.
  void Flags(GameObject& object, const json& node, const std::string& at) {
    std::string tag;
    if (node.contains("tag") && FieldCodec<std::string>::Read(node["tag"], tag, *this, At(at, "tag")))
      object.setTag(tag);
    bool isStatic = false;
    if (node.contains("static") && FieldCodec<bool>::Read(node["static"], isStatic, *this, At(at, "static")))
      object.setStatic(isStatic);
    if (node.contains("layer")) {
      const json& layer = node["layer"];
      // Wrong types become -1, as do names while no lookup is set, so the single range test below
      // covers them along with numbers such as 32.
      int number = layer.is_number_integer() ? layer.get<int>() : layer.is_string() ? classes_.LayerOf(layer.get<std::string>()) : -1;
      if (number < 0 || number > 31)
        Fault(At(at, "layer"), "expected a layer number or name, found " + layer.dump());
      else
        object.setLayer(number);
    }
  }

  // As with the flags, a missing member leaves the transform alone, so a copy keeps its template's
  // place.
  void Place(Transform& t, const json& node, const std::string& at) {
    Vector3 position;
    if (node.contains("position") && FieldCodec<Vector3>::Read(node["position"], position, *this, At(at, "position")))
      t.setLocalPosition(position);
    Quaternion rotation;
    if (node.contains("rotation") && FieldCodec<Quaternion>::Read(node["rotation"], rotation, *this, At(at, "rotation")))
      t.setLocalRotation(rotation);
    if (node.contains("scale")) {
      const json& scale = node["scale"];
      Vector3 s;
      // A single number scales all axes alike: 2 gives (2, 2, 2).
      if (scale.is_number())
        t.setLocalScale(Vector3::one() * scale.get<float>());
      else if (FieldCodec<Vector3>::Read(scale, s, *this, At(at, "scale")))
        t.setLocalScale(s);
    }
  }

  // A widget's box: "at" and "size" in its canvas's units.
  void Rect(GameObject& object, const json& rect, const std::string& at) {
    json fields = json::object();
    if (rect.is_object() && rect.contains("at")) fields["anchoredPosition"] = rect["at"];
    if (rect.is_object() && rect.contains("size")) fields["sizeDelta"] = rect["size"];
    // Only known members were carried over, so a difference in size means there was another one:
    // {"at", "width"} gives 1 against 2. An empty object passes, with 0 on both sides.
    if (!rect.is_object() || fields.size() != rect.size()) {
      Fault(at, "expected {\"at\": [x, y], \"size\": [w, h]}, found " + rect.dump());
      return;
    }
    AddNow(object, "RectTransform", fields, at);
  }

  // A plain shape as a child "Look" scaled to its size, so the object's own colliders keep scale 1.
  void Looks(GameObject& object, const json& look, const std::string& at) {
    if (look.is_array()) {
      for (size_t i = 0; i < look.size(); ++i) Looks(object, look[i], At(at, i));
      return;
    }
    if (!look.is_object()) {
      Fault(at, "expected {\"shape\", \"color\", \"size\", \"offset\"}, found " + look.dump());
      return;
    }
    GameObject& made = world_.CreateObject("Look", &object.transform());
    json fields = json::object();
    for (const auto& [key, value] : look.items()) {
      // Goes through Place so that a look's size takes the same forms as an object's scale, one
      // number or three.
      if (key == "size")
        Place(made.transform(), json{{"scale", value}}, at);
      else if (key == "offset")
        Place(made.transform(), json{{"position", value}}, at);
      else
        fields[key] = value;
    }
    AddNow(made, "MeshRenderer", fields, at);
  }

  // Reads the fields at once instead of queuing them, because both callers pass a JSON object
  // local to them; a pointer kept for Finish would dangle.
  void AddNow(GameObject& object, std::string_view className, const json& fields, const std::string& at) {
    const SceneClasses::Class* c = classes_.FindClass(className);
    if (!c) {
      Fault(at, "unknown class \"" + std::string(className) + "\"");
      return;
    }
    Component& made = c->add(object);
    c->fields->Read(made, fields, *this, at);
  }

  void Components(GameObject& object, const json& list, const std::string& at) {
    if (!list.is_array()) {
      Fault(at, "expected a list of components");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const json& node = list[i];
      const std::string itemAt = At(at, i);
      if (!node.is_object() || !node.contains("class") || !node["class"].is_string()) {
        Fault(itemAt, "a component is {\"class\": name, field: value...}");
        continue;
      }
      const std::string className = node["class"].get<std::string>();
      const SceneClasses::Class* c = classes_.FindClass(className);
      if (!c) {
        Fault(At(itemAt, "class"), "unknown class \"" + className + "\"");
        continue;
      }
      // Added now and filled later, so that references elsewhere in the file can find the
      // component whatever their order.
      Component& made = c->add(object);
      Later(made, *c->fields, node, itemAt, {"class", "enabled"});
      bool enabled = true;
      if (node.contains("enabled") &&
          FieldCodec<bool>::Read(node["enabled"], enabled, *this, At(itemAt, "enabled")) && !enabled)
        disabled_.emplace_back(&made);
    }
  }

  void Later(Component& component, const FieldTable& table, const json& fields, const std::string& at,
             std::vector<std::string> skip) {
    if (!fields.is_object()) {
      Fault(at, "expected {field: value}, found " + fields.dump());
      return;
    }
    // Stores the address of `fields`, so callers must pass a part of the file's JSON, not a local
    // value.
    pending_.push_back({&component, &table, &fields, at, std::move(skip)});
  }

  // Fields and the generators' links, once every object is there; then the switched-off
  // components and the inactive objects, which would otherwise hide from the paths read before.
  void Finish() {
    for (const PendingFields& p : pending_)
      if (Component* c = p.component.get()) p.table->Read(*c, *p.fields, *this, p.pointer, p.skip);
    // Links run after the queued fields, so they see this build's components already filled in.
    for (const auto& call : calls_)
      for (const auto& link : call->links_) link(*call);
    for (const Handle<Component>& h : disabled_)
      if (Component* c = h.get()) c->SetEnabled(false);
    for (const Handle<GameObject>& h : inactive_)
      if (GameObject* g = h.get()) g->SetActive(false);
  }

  static constexpr int kMaxNesting = 16;

  World& world_;
  const SceneFile& file_;
  std::vector<SceneFault>& faults_;
  SceneClasses& classes_;
  int depth_;
  int faultCount_ = 0;
  // Null while building a scene, the copy's root while building a template.
  GameObject* scopeRoot_ = nullptr;
  // In a scene, its top-level objects, including those that generators named; Find searches them
  // and a refusal destroys them.
  std::vector<Handle<GameObject>> roots_;
  std::vector<Handle<GameObject>> inactive_;
  std::vector<Handle<Component>> disabled_;
  std::vector<PendingFields> pending_;
  std::vector<std::unique_ptr<GeneratorCall>> calls_;
};

std::shared_ptr<const SceneFile> SceneFile::Read(const std::filesystem::path& path, std::string shownAs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // An unreadable file still gives an object, never null; the stored fault makes every build of
    // it fail and say why.
    auto file = std::make_shared<SceneFile>();
    file->shownAs_ = std::move(shownAs);
    file->readFaults_.push_back({file->shownAs_, "", "cannot be read"});
    return file;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), std::move(shownAs));
}

std::shared_ptr<const SceneFile> SceneFile::Parse(const std::string& text, std::string shownAs) {
  auto file = std::make_shared<SceneFile>();
  file->shownAs_ = std::move(shownAs);
  try {
    file->document_ = json::parse(text);
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without its code.
    std::string what = e.what();
    size_t at = what.find("at line ");
    size_t colon = what.find(": ", at == std::string::npos ? 0 : at);
    std::string place = at == std::string::npos || colon == std::string::npos ? "" : what.substr(at + 3, colon - at - 3);
    file->readFaults_.push_back({file->shownAs_, place, colon == std::string::npos ? what : what.substr(colon + 2)});
  }
  return file;
}

bool SceneFile::BuildScene(World& world, std::vector<SceneFault>& faults) const {
  // Copied, not moved, since the same parsed file may be built again.
  if (!readFaults_.empty()) {
    faults.insert(faults.end(), readFaults_.begin(), readFaults_.end());
    return false;
  }
  // Spans the whole build including the clean-up of a refused one, so that nothing wakes before it
  // is destroyed.
  World::BuildScope build(world);
  return SceneBuild(world, *this, faults, 0).Scene();
}

bool SceneFile::BuildTemplate(GameObject& root, std::vector<SceneFault>& faults) const {
  if (!readFaults_.empty()) {
    faults.insert(faults.end(), readFaults_.begin(), readFaults_.end());
    // Matches a refusal during the build: either way false means the root has been destroyed.
    root.world().Destroy(root);
    return false;
  }
  World::BuildScope build(root.world());
  return SceneBuild(root.world(), *this, faults, 0).Template(root);
}

}  // namespace engine

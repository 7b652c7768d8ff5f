#pragma once
// Everything one headset has: its scenes and objects, its clock, its services (input, physics,
// audio, the network client) and the class-wide fields of the game's classes. Two worlds in one
// process share nothing; tests step them in turn.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

// A per-world subsystem. The world creates each on first use and calls its hooks every frame,
// in the order the services were created.
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual void BeginFrame() {}       // before anything else of the frame
  virtual void AfterFixedUpdate() {} // the simulation and its contact callbacks, once per fixed step
  virtual void EndFrame() {}         // after the frame's destruction and scene loads
};

// A class-wide field of a game class: `struct InstanceSlot : ClassWideField<Handle<T>> {};`
template <class V>
struct ClassWideField {
  using Value = V;
  static V Initial() { return V{}; }
};

class World {
 public:
  explicit World(std::string name = "world");
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const std::string& name() const { return name_; }

  // The world whose code is running on this thread.
  static World& Current();
  static World* CurrentOrNull();
  // Makes `world` current on this thread and returns the one that was.
  static World* MakeCurrent(World* world);
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

  // One frame of `frameSeconds` of real time; see DESIGN.md for the order.
  void Step(float frameSeconds);

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return scenes_; }
  Resources& resources() { return resources_; }

  template <class T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    Scope scope(*this);
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    serviceOrder_.push_back(made.get());
    size_t number = TypeNumber<T>();
    if (number >= services_.size()) services_.resize(number + 1);
    services_[number] = std::move(made);
    return ref;
  }
  template <class T>
  T* FindService() const {
    size_t number = TypeNumber<T>();
    return number < services_.size() ? static_cast<T*>(services_[number].get()) : nullptr;
  }

  template <class Field>
  typename Field::Value& ClassWide() {
    size_t number = TypeNumber<Field>();
    if (number >= classWide_.size()) classWide_.resize(number + 1);
    auto& slot = classWide_[number];
    if (!slot) slot = std::make_unique<Box<typename Field::Value>>(Field::Initial());
    return static_cast<Box<typename Field::Value>&>(*slot).value;
  }

  // Objects. New objects go into the scene being built, else the parent's scene, else the active one.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  GameObject& Instantiate(const ObjectTemplate& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  GameObject& Instantiate(const ObjectTemplate& original, Transform* parent = nullptr);
  // Loads the template at `path` and instantiates it; nothing (and a logged error) when it is missing.
  GameObject* Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  // Destroys at the end of this frame, or of the first frame `delaySeconds` (scaled) from now.
  // A component or an object with its children.
  void Destroy(Object& target, float delaySeconds = 0);
  void DontDestroyOnLoad(GameObject& object);
  // The scene that holds the objects kept across scene loads.
  Scene& persistentScene() { return *persistent_; }

  // Active objects only, like a person looking at the scene; "A/B" looks for B under a root A.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : behaviours_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->destroyPending() && (includeInactive || c->isActiveAndEnabled()))
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : behaviours_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->destroyPending() && (includeInactive || c->isActiveAndEnabled()))
        out.push_back(t);
    return out;
  }

  // A message from outside scene code (a platform plug-in, a service callback) to the object of
  // that name: every component that lists the method receives it.
  bool SendMessage(std::string_view objectName, std::string_view method, const std::vector<Value>& args = {});

  // The application went to the background (true) or came back (false): every component hears it.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // Routines and scheduled calls; components reach these through their own members.
  Scheduler& scheduler() { return scheduler_; }
  const Scheduler& scheduler() const { return scheduler_; }

  // Building scenes and templates: Awake and OnEnable wait until the outermost build ends.
  class BuildScope {
   public:
    explicit BuildScope(World& world);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
    Scope current_;
  };

  // Counts changes to transforms (and to what hangs on them), so that the physics re-reads only
  // what moved since it last looked.
  uint64_t transformClock() const { return transformClock_; }
  uint64_t TickTransformClock() { return ++transformClock_; }

  size_t objectCount() const { return table_.liveCount(); }
  int64_t fixedStepCount() const { return fixedSteps_; }
  bool inEndOfFramePass() const { return inEndOfFrame_; }

 private:
  friend class Object;
  friend class Component;
  friend class GameObject;
  friend class SceneManager;
  friend class Transform;
  friend const ObjectTable& TableOf(const World& world);

  // Every service and class-wide field class gets a number once per process. Scene code asks for
  // them every frame, so finding one is an index into the world's list, not a hash of a type name.
  static size_t NextTypeNumber();
  template <class T>
  static size_t TypeNumber() {
    static const size_t number = NextTypeNumber();
    return number;
  }
  struct BoxBase {
    virtual ~BoxBase() = default;
  };
  template <class V>
  struct Box final : BoxBase {
    explicit Box(V v) : value(std::move(v)) {}
    V value;
  };
  struct DelayedDestroy {
    Handle<Object> target;
    int64_t due;
  };

  // Frame phases.
  void RunStarts();
  template <class F>
  void ForEachOverriding(FrameCallback callback, const char* phase, F&& call);
  void FixedStep();
  void DestroyPending();
  void Unlist(Component& component);
  // Closes the holes that destroyed and moved objects left in the lists.
  void CloseHoles();

  // Lifecycle plumbing.
  void Register(Component& component);
  void Awaken(Component& component);
  void ActivationChanged(GameObject& object, bool nowActive);
  void EnableChanged(Component& component, bool nowEnabled);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void MarkPending(GameObject& object);
  void UnloadScene(Scene& scene);
  void EnsureActiveScene();
  Scene& SceneForNewObject(Transform* parent);
  void MoveToScene(GameObject& object, Scene& scene);
  bool Guard(const Component& c, const char* phase, const std::function<void()>& call);

  std::string name_;
  ObjectTable table_;
  Time time_;
  Resources resources_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<Scene>> loaded_;  // the active scene first... see GetActiveScene
  Scene* active_ = nullptr;
  std::unique_ptr<Scene> persistent_;
  Scene* building_ = nullptr;
  int buildDepth_ = 0;
  std::vector<Handle<Component>> awaitingAwake_;
  std::vector<Component*> behaviours_;  // every behaviour in the order it came; null once destroyed
  std::array<std::vector<Component*>, kFrameCallbackCount> frameLists_;  // those that override each
  std::vector<Component*> awaitingStart_;  // in the order they came; null once started or destroyed
  bool startsMayBeDue_ = false;
  bool behavioursDirty_ = false;
  Scheduler scheduler_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Handle<Object>> pendingDestroy_;
  std::vector<std::unique_ptr<WorldService>> services_;  // by TypeNumber
  std::vector<WorldService*> serviceOrder_;
  std::vector<std::unique_ptr<BoxBase>> classWide_;     // by TypeNumber
  int64_t fixedSteps_ = 0;
  uint64_t transformClock_ = 0;
  bool inEndOfFrame_ = false;
  bool inFrame_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
};

// The class-wide field `Field` of the current world.
template <class Field>
typename Field::Value& ClassWide() {
  return World::Current().ClassWide<Field>();
}

}  // namespace engine

/*
 * Runs the frame of one world and the life of its objects, from creation through Awake, OnEnable
 * and Start to destruction. Register puts each behaviour into index-addressed lists; Step walks
 * these in a fixed order of phases. Destroy only marks and queues, and DestroyPending does the
 * work near the end of the frame. Removed components leave null holes, so that a pass in progress
 * keeps its indices, and CloseHoles compacts the lists once no pass is running. Entry points open
 * a Scope, so callbacks find their world through Current.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"

namespace engine {

namespace {
// One per thread, so worlds stepped on different threads don't disturb each other.
thread_local World* current = nullptr;

// Drops the holes from one of the world's lists of components and tells each one left its new place.
template <class Place>
void Compact(std::vector<Component*>& list, Place&& place) {
  // Erasing keeps the order: [a, null, b] becomes [a, b], and b is then told that its place is 1.
  std::erase(list, nullptr);
  for (size_t i = 0; i < list.size(); ++i) place(*list[i], i);
}
}  // namespace

// ---- scopes -------------------------------------------------------------------------------

World& World::Current() {
  if (!current) throw std::logic_error("no world is current on this thread");
  return *current;
}
World* World::CurrentOrNull() { return current; }

size_t World::NextTypeNumber() {
  // Atomic, because worlds on two threads may each meet a new type at the same moment.
  static std::atomic<size_t> next{0};
  return next++;
}
World* World::MakeCurrent(World* world) { return std::exchange(current, world); }

// Scopes nest: each remembers the world it displaced and puts it back, so they must end in reverse
// order of their creation, as locals do.
World::Scope::Scope(World& world) : previous_(MakeCurrent(&world)) {}
World::Scope::~Scope() { MakeCurrent(previous_); }

World::BuildScope::BuildScope(World& world) : world_(world), current_(world) { ++world_.buildDepth_; }

World::BuildScope::~BuildScope() {
  // Only the outermost build wakes anything. At this point the depth is already 0, so an object
  // added by an Awake below is awakened at once, unless it opens a build of its own.
  if (--world_.buildDepth_ > 0) return;
  std::vector<Handle<Component>> waiting;
  // Taken out first, since an Awake may start another build that fills and empties the member
  // list.
  waiting.swap(world_.awaitingAwake_);
  for (auto& h : waiting) {
    Component* c = h.get();
    // Components on inactive objects are passed over here; ActivationChanged awakens them when
    // their object becomes active.
    if (c && !c->awoken_ && !c->destroyPending() && c->gameObject().activeInHierarchy()) world_.Awaken(*c);
  }
}

// ---- construction -------------------------------------------------------------------------

World::World(std::string name) : name_(std::move(name)), scenes_(*this), scheduler_(*this) {
  Scope scope(*this);
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
  persistent_->loaded_ = true;
  // Objects made before any scene is loaded (tests, tools) live in an unnamed scene that the
  // first single load replaces.
  loaded_.push_back(std::make_unique<Scene>(*this, "", -1));
  loaded_.back()->loaded_ = true;
  active_ = loaded_.back().get();
}

World::~World() {
  Scope scope(*this);
  // Copied, because UnloadScene erases the scene from loaded_ while this loop runs.
  std::vector<Scene*> all;
  for (auto& s : loaded_) all.push_back(s.get());
  for (Scene* s : all) UnloadScene(*s);
  UnloadScene(*persistent_);
  scheduler_.Clear();
  // Services go in reverse order of creation: later ones may lean on earlier ones.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    for (auto& svc : services_)
      if (svc.get() == *it) {
        // Leaves a null slot, so FindService returns null for a service that has already gone.
        svc.reset();
        break;
      }
  }
  services_.clear();
}

Scene& World::SceneForNewObject(Transform* parent) {
  // A parent decides before the scene being built does, which keeps a child in the same scene as
  // its parent.
  if (parent) return parent->gameObject().scene();
  if (building_) return *building_;
  EnsureActiveScene();
  return *active_;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  Scope scope(*this);
  Scene& scene = SceneForNewObject(parent);
  std::unique_ptr<GameObject> made(new GameObject(std::move(name), scene));
  GameObject& go = *made;
  scene.Adopt(std::move(made));
  if (parent) go.transform().SetParent(parent, false);
  return go;
}

GameObject& World::Instantiate(const ObjectTemplate& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  // Holds Awake back until the return, so it already sees the final name and pose. A template
  // called "Door" wakes as "Door(Clone)".
  BuildScope build(*this);
  GameObject& root = CreateObject(original.name(), parent);
  original.BuildInto(root);
  root.setName(root.name() + "(Clone)");
  root.transform().SetPositionAndRotation(position, rotation);
  return root;
}

GameObject& World::Instantiate(const ObjectTemplate& original, Transform* parent) {
  BuildScope build(*this);
  GameObject& root = CreateObject(original.name(), parent);
  original.BuildInto(root);
  root.setName(root.name() + "(Clone)");
  return root;
}

GameObject* World::Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  auto t = resources_.Load<ObjectTemplate>(path);
  return t ? &Instantiate(*t, position, rotation, parent) : nullptr;
}

void World::Register(Component& c) {
  // A component that isn't a behaviour has no callbacks to wait for: it counts as awake at once
  // and stays off all the lists below, which is why Unlist must not be called on it.
  if (!c.isBehaviour()) {
    c.awoken_ = true;
    return;
  }
  c.behaviourIndex_ = behaviours_.size();
  behaviours_.push_back(&c);
  // Bit k of the mask means a place in list k: a mask of binary 101 enters lists 0 and 2. The
  // stored index lets Unlist clear the slot without a search.
  for (size_t k = 0; k < kFrameCallbackCount; ++k)
    if (c.frameCallbacks_ & (1u << k)) {
      c.callbackIndex_[k] = static_cast<uint32_t>(frameLists_[k].size());
      frameLists_[k].push_back(&c);
    }
  c.startIndex_ = static_cast<uint32_t>(awaitingStart_.size());
  awaitingStart_.push_back(&c);
  startsMayBeDue_ = true;
  // During a build the component waits for the outermost BuildScope. On an inactive object it
  // isn't awakened here at all, but on the object's first activation.
  if (buildDepth_ > 0)
    awaitingAwake_.emplace_back(&c);
  else if (c.gameObject().activeInHierarchy())
    Awaken(c);
}

// ---- activation ---------------------------------------------------------------------------

bool World::Guard(const Component& c, const char* phase, const std::function<void()>& call) {
  return SafeCall(c, phase, call);
}

void World::Awaken(Component& c) {
  // Set before the call, so that an activation change made inside Awake doesn't run Awake again.
  c.awoken_ = true;
  Guard(c, "Awake", [&] { c.Awake(); });
  // Checked after Awake, which may have disabled the component, switched its object off, or
  // already caused OnEnable through a nested change.
  if (c.enabled_ && !c.enabledCalled_ && c.gameObject().activeInHierarchy()) {
    c.enabledCalled_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void World::ActivationChanged(GameObject& object, bool nowActive) {
  Scope scope(*this);
  if (nowActive) startsMayBeDue_ = true;
  // Handles rather than pointers, because a callback may remove components while the loop runs.
  std::vector<Handle<Component>> comps;
  for (auto& c : object.components_)
    if (c->isBehaviour()) comps.emplace_back(c.get());
  for (auto& h : comps) {
    Component* c = h.get();
    // A callback may have switched the object back. That nested change has told the components
    // itself, so this pass stops telling them.
    if (!c || object.activeInHierarchy() != nowActive) break;
    if (nowActive) {
      if (!c->awoken_) {
        if (buildDepth_ == 0) Awaken(*c);
      } else if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        Guard(*c, "OnEnable", [&] { c->OnEnable(); });
      }
    } else {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guard(*c, "OnDisable", [&] { c->OnDisable(); });
      }
      // A deactivated object's routines end; a disabled component's do not.
      scheduler_.StopAllRoutines(*c);
    }
  }
  // Copied for the same reason as the components: callbacks may move or destroy children. A child
  // that is switched off itself was inactive before and stays so, hence its whole subtree is
  // skipped.
  std::vector<Handle<Transform>> children(object.transform().children().begin(), object.transform().children().end());
  for (auto& h : children)
    if (Transform* t = h.get(); t && t->gameObject().activeSelf()) ActivationChanged(t->gameObject(), nowActive);
}

void World::EnableChanged(Component& c, bool nowEnabled) {
  // On an inactive object only the flag matters; ActivationChanged reads it later and calls
  // OnEnable then.
  if (!c.gameObject().activeInHierarchy()) return;
  if (nowEnabled) startsMayBeDue_ = true;
  if (nowEnabled) {
    if (!c.awoken_) {
      if (buildDepth_ == 0) Awaken(c);
    } else if (!c.enabledCalled_) {
      c.enabledCalled_ = true;
      Guard(c, "OnEnable", [&] { c.OnEnable(); });
    }
  } else if (c.enabledCalled_) {
    // enabledCalled_ keeps the two callbacks paired: OnDisable runs only after an OnEnable, and
    // once for each.
    c.enabledCalled_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

// ---- destruction --------------------------------------------------------------------------

void World::Destroy(Object& target, float delaySeconds) {
  // With the clock at 10 s and a delay of 2.5 s the entry falls due at 12.5 s. Until then the
  // target isn't marked and goes on running. A zero or negative delay goes straight to the queue.
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({Handle<Object>(&target), time_.nowNanos() + Time::ToNanos(delaySeconds)});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(&target)) {
    MarkPending(*go);
  } else if (auto* c = dynamic_cast<Component*>(&target)) {
    if (!c->isBehaviour()) {
      Log::Errorf("The transform of \"{}\" cannot be destroyed on its own; destroy the object", c->name());
      return;
    }
    c->destroyPending_ = true;
  }
  pendingDestroy_.emplace_back(&target);
}

// Marks the whole tree at once, so that frame callbacks, Start and the component searches skip it
// for the rest of the frame, although its memory lives until DestroyPending.
void World::MarkPending(GameObject& object) {
  object.destroyPending_ = true;
  for (auto& c : object.components_) c->destroyPending_ = true;
  for (Transform* child : object.transform().children()) MarkPending(child->gameObject());
}

void World::DestroyPending() {
  for (auto& d : delayedDestroys_)
    if (d.target && time_.timeNanos_ >= d.due) {
      Destroy(*d.target.get());
      // Emptying the handle marks the entry as done, so the erase below drops it together with
      // entries whose target died earlier.
      d.target.reset();
    }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!pendingDestroy_.empty()) {
    std::vector<Handle<Object>> batch;
    // Swapped out, because OnDestroy may append to the member list, which would break a loop over
    // it.
    batch.swap(pendingDestroy_);
    for (auto& h : batch) {
      Object* o = h.get();
      // Already gone, for example queued twice or destroyed with a parent earlier in the batch.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(*go);
      else
        DestroyComponentNow(static_cast<Component&>(*o));
    }
  }
}

void World::DestroyNow(GameObject& root) {
  Scope scope(*this);
  std::vector<GameObject*> tree;
  // Collects the tree with an explicit stack, parents before children. A root with children A and
  // B gives root, B, B's descendants, then A.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    tree.push_back(g);
    g->destroyPending_ = true;
    for (Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
  }
  // The work goes in separate passes over the tree: OnDisable everywhere, then OnDestroy
  // everywhere, then unlisting, then release. While any callback runs, the rest of the tree is
  // still there to be reached.
  std::vector<Handle<GameObject>> handles(tree.begin(), tree.end());
  for (GameObject* g : tree)
    for (auto& c : g->components_) {
      c->destroyPending_ = true;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guard(*c, "OnDisable", [&] { c->OnDisable(); });
      }
      scheduler_.StopAllRoutines(*c);
      scheduler_.CancelCalls(*c, {});
    }
  for (auto& h : handles)
    if (GameObject* g = h.get())
      for (auto& c : g->components_)
        if (c->awoken_ && c->isBehaviour()) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
  for (auto& h : handles) {
    GameObject* g = h.get();
    if (!g) continue;
    for (auto& c : g->components_) {
      scheduler_.StopAllRoutines(*c);  // OnDestroy may have started one
      if (c->isBehaviour()) Unlist(*c);
    }
  }
  // Takes the root out of its surviving parent's list of children before the object goes.
  root.transform().DetachFromParent();
  for (auto& h : handles) {
    GameObject* g = h.get();
    if (!g) continue;
    g->transform().children_.clear();
    g->transform().parent_ = nullptr;
    // Nobody takes over the object that the scene hands back, so it ends here; in MoveToScene
    // another scene adopts it.
    g->scene_->Release(*g);
  }
}

void World::DestroyComponentNow(Component& c) {
  Scope scope(*this);
  Handle<Component> h(&c);
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
  scheduler_.StopAllRoutines(c);
  scheduler_.CancelCalls(c, {});
  if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  // OnDestroy may have led to the end of the component itself, for example with its whole object;
  // nothing of it may be touched then.
  if (!h) return;
  scheduler_.StopAllRoutines(c);
  Unlist(c);
  auto& comps = c.gameObject().components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
  // The object's list owns the component, so this erase frees it. It comes last, after Unlist has
  // used the stored indices.
  if (it != comps.end()) comps.erase(it);
}

void World::Unlist(Component& c) {
  // Writes null rather than erasing, because a pass may be walking these lists by index and the
  // other components' stored places must stay true.
  behaviours_[c.behaviourIndex_] = nullptr;
  for (size_t k = 0; k < kFrameCallbackCount; ++k)
    if (c.frameCallbacks_ & (1u << k)) frameLists_[k][c.callbackIndex_[k]] = nullptr;
  // A started component has already left this list, and its old index may since belong to another
  // component.
  if (!c.started_) awaitingStart_[c.startIndex_] = nullptr;
  behavioursDirty_ = true;
}

// Must not run during a pass over the lists, because it shifts entries under the loop's index.
// After it, each listed component's stored index matches its slot again.
void World::CloseHoles() {
  for (auto& s : loaded_) s->CloseHoles();
  persistent_->CloseHoles();
  if (!behavioursDirty_) return;
  Compact(behaviours_, [](Component& c, size_t i) { c.behaviourIndex_ = i; });
  for (size_t k = 0; k < kFrameCallbackCount; ++k)
    Compact(frameLists_[k], [k](Component& c, size_t i) { c.callbackIndex_[k] = static_cast<uint32_t>(i); });
  Compact(awaitingStart_, [](Component& c, size_t i) { c.startIndex_ = static_cast<uint32_t>(i); });
  behavioursDirty_ = false;
}

void World::UnloadScene(Scene& scene) {
  std::vector<Handle<GameObject>> roots;
  for (GameObject* root : scene.GetRootGameObjects()) roots.emplace_back(root);
  for (auto& h : roots)
    if (GameObject* root = h.get()) DestroyNow(*root);
  scene.objects_.clear();
  scene.holes_ = 0;
  scene.loaded_ = false;
  // The persistent scene is emptied but stays in place, as it isn't part of loaded_.
  if (&scene == persistent_.get()) return;
  std::string name = scene.name();
  // Has to come before the erase, which frees the scene. The first scene still loaded then becomes
  // active; with none left, the pointer stays null until EnsureActiveScene.
  if (active_ == &scene) active_ = nullptr;
  std::erase_if(loaded_, [&](const auto& s) { return s.get() == &scene; });
  if (!active_ && !loaded_.empty()) active_ = loaded_.front().get();
  // Within a frame a pass may be under way, so the holes wait for the end of Step.
  if (!inFrame_) CloseHoles();
}

void World::EnsureActiveScene() {
  if (active_) return;
  // Something is always active: objects made now go to a fresh unnamed scene.
  loaded_.push_back(std::make_unique<Scene>(*this, "", -1));
  loaded_.back()->loaded_ = true;
  active_ = loaded_.back().get();
}

void World::DontDestroyOnLoad(GameObject& object) {
  // Keeping a child alone would split its tree across two scenes, so the root is moved with
  // everything below it.
  GameObject& root = object.transform().root().gameObject();
  if (&root != &object) Log::Warning("DontDestroyOnLoad keeps root objects only; keeping the whole tree");
  MoveToScene(root, *persistent_);
}

void World::MoveToScene(GameObject& object, Scene& scene) {
  if (object.scene_ == &scene) return;
  // Ownership passes directly from the old scene to the new one; the object keeps its address, so
  // pointers to it stay good.
  scene.Adopt(object.scene_->Release(object));
  for (Transform* child : object.transform().children()) MoveToScene(child->gameObject(), scene);
}

// ---- lookup and messages ------------------------------------------------------------------

namespace {
template <class F>
GameObject* FirstObject(const std::vector<std::unique_ptr<Scene>>& loaded, const Scene& persistent, F&& pred) {
  // Searches the loaded scenes in order and the persistent one last. Null entries are holes left
  // by objects that went away.
  for (auto& s : loaded)
    for (auto& o : s->objects())
      if (o && pred(*o)) return o.get();
  for (auto& o : persistent.objects())
    if (o && pred(*o)) return o.get();
  return nullptr;
}
}  // namespace

GameObject* World::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos)
    return FirstObject(loaded_, *persistent_,
                       [&](const GameObject& g) { return g.name() == nameOrPath && g.activeInHierarchy(); });
  // "A/B/C" splits into "A" and "B/C"; the rest is looked up from the transform of a root object
  // named A.
  std::string_view first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
  GameObject* found = nullptr;
  // The match is kept in found, since FirstObject would return the root and not the object below
  // it. When several roots share the name, the search goes on until one has an active object at
  // that path.
  FirstObject(loaded_, *persistent_, [&](const GameObject& g) {
    if (g.transform().parent() || g.name() != first) return false;
    Transform* t = g.transform().Find(rest);
    if (t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
    return found != nullptr;
  });
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  return FirstObject(loaded_, *persistent_,
                     [&](const GameObject& g) { return g.CompareTag(tag) && g.activeInHierarchy(); });
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  // The test answers false each time, so the search never stops early and visits every object.
  FirstObject(loaded_, *persistent_, [&](const GameObject& g) {
    if (g.CompareTag(tag) && g.activeInHierarchy()) out.push_back(const_cast<GameObject*>(&g));
    return false;
  });
  return out;
}

bool World::SendMessage(std::string_view objectName, std::string_view method, const std::vector<Value>& args) {
  Scope scope(*this);
  GameObject* target = Find(objectName);
  if (!target) {
    Log::Errorf("Message \"{}\" for \"{}\": no active object of that name", method, objectName);
    return false;
  }
  target->SendMessage(method, args);
  // True means that the object was found, not that a component took the message.
  return true;
}

void World::SetApplicationPaused(bool paused) {
  Scope scope(*this);
  paused_ = paused;
  // The length is fixed beforehand, so components added by a callback aren't told. Disabled and
  // inactive ones are.
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = behaviours_[i]; c && !c->destroyPending())
      Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void World::Quit() {
  if (quitRequested_) return;
  // Set before the callbacks, so a Quit called from one of them returns at once.
  quitRequested_ = true;
  Scope scope(*this);
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = behaviours_[i]; c && !c->destroyPending())
      Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// ---- the frame ----------------------------------------------------------------------------

template <class F>
void World::ForEachOverriding(FrameCallback callback, const char* phase, F&& call) {
  // By index and up to the length it had: a callback may add components, which wait for the next pass.
  auto& list = frameLists_[static_cast<size_t>(callback)];
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Tested when the component's turn comes, so one that was disabled or marked for destruction
    // earlier in the same pass is skipped.
    if (!c || c->destroyPending() || !c->isActiveAndEnabled()) continue;
    SafeCall(*c, phase, [&] { call(*c); });
  }
}

void World::RunStarts() {
  // A waiting component becomes due only by coming in, being enabled or being activated; when
  // none of that happened since the last pass, this one would find nothing.
  if (!startsMayBeDue_) return;
  // Cleared before the loop, so that a Start which adds or enables a component raises it again for
  // the next pass.
  startsMayBeDue_ = false;
  size_t n = awaitingStart_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = awaitingStart_[i];
    // Those not ready keep their slot and wait for a later pass.
    if (!c || c->destroyPending() || !c->isActiveAndEnabled()) continue;
    // Noted before the call, so Start isn't run a second time even if it fails.
    c->started_ = true;
    awaitingStart_[i] = nullptr;
    behavioursDirty_ = true;
    SafeCall(*c, "Start", [&] { c->Start(); });
  }
}

void World::FixedStep() {
  time_.fixedNanos_ += time_.fixedDeltaNanos_;
  time_.inFixedStep_ = true;
  ++fixedSteps_;
  // A component that came in after the starts were run has no Start behind it yet, so it sits out
  // the fixed steps until it has.
  ForEachOverriding(FrameCallback::FixedUpdate, "FixedUpdate", [](Component& c) {
    if (c.started_) c.FixedUpdate();
  });
  // By index: a hook may create a new service.
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->AfterFixedUpdate();
  scheduler_.ResumeRoutines(WakeCondition::Kind::FixedStep);
  time_.inFixedStep_ = false;
}

void World::Step(float frameSeconds) {
  Scope scope(*this);
  inFrame_ = true;
  double frame = std::max(0.0f, frameSeconds);
  // The cap comes before the scale. A frame of 0.5 s with a maximum of 0.1 s and a scale of 0.5
  // advances the scaled clock by 0.05 s, while the unscaled clock takes the full 0.5 s.
  double scaled = std::min(frame, static_cast<double>(time_.maximumDeltaTime_)) * time_.timeScale_;
  int64_t scaledNanos = Time::ToNanos(scaled);
  ++time_.frameCount_;
  time_.unscaledDeltaTime_ = static_cast<float>(frame);
  // Derived from the rounded nanoseconds, so the delta agrees with what the clock really advanced.
  time_.deltaTime_ = static_cast<float>(Time::ToSeconds(scaledNanos));
  time_.timeNanos_ += scaledNanos;
  time_.unscaledNanos_ += Time::ToNanos(frame);

  scenes_.AdvanceBackgroundLoads(frame);
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->BeginFrame();
  // Comes before the fixed steps, which need started components. The loop then catches up in whole
  // steps: with a step of 20 ms, a fixed clock at 100 ms and time at 150 ms, it runs to 120 and
  // 140 and leaves 10 ms for later frames.
  RunStarts();
  while (time_.fixedNanos_ + time_.fixedDeltaNanos_ <= time_.timeNanos_) FixedStep();
  // Run again for components that came in during the fixed steps, so they get Start ahead of this
  // frame's Update.
  RunStarts();
  ForEachOverriding(FrameCallback::Update, "Update", [](Component& c) { c.Update(); });
  scheduler_.ResumeRoutines(WakeCondition::Kind::None);
  scheduler_.RunScheduledCalls();
  ForEachOverriding(FrameCallback::LateUpdate, "LateUpdate", [](Component& c) { c.LateUpdate(); });
  ForEachOverriding(FrameCallback::OnGUI, "OnGUI", [](Component& c) { c.OnGUI(); });
  inEndOfFrame_ = true;
  scheduler_.ResumeRoutines(WakeCondition::Kind::EndOfFrame);
  inEndOfFrame_ = false;
  DestroyPending();
  // Cleared before FinishFrame: the passes are over, so a scene unloaded from there may close the
  // holes at once.
  inFrame_ = false;
  scenes_.FinishFrame();
  // Takes what was queued while FinishFrame ran, so that it doesn't linger into the next frame.
  DestroyPending();
  CloseHoles();
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->EndFrame();
}

}  // namespace engine

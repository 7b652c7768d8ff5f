/*
 * Keeps the registered scene builders in build order and turns load and unload requests into
 * changes of the world's list of loaded scenes. Direct requests run at once outside a frame;
 * inside one they are queued until FinishFrame. Background loads are queued in either case, gain
 * progress in AdvanceBackgroundLoads and are activated by FinishFrame too. Both kinds of load end
 * in Perform, which tears down the old scenes if asked, then lists the new scene and runs its
 * builder.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

int SceneManager::Register(std::string name, SceneBuilder builder) {
  definitions_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(definitions_.size()) - 1;
}

// The first match wins, so a second scene registered under the same name can be reached by index
// only.
int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < definitions_.size(); ++i)
    if (definitions_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> SceneManager::sceneNamesInBuildSettings() const {
  std::vector<std::string> names;
  for (const Definition& d : definitions_) names.push_back(d.name);
  return names;
}

bool SceneManager::ValidIndex(int buildIndex) const {
  return buildIndex >= 0 && buildIndex < sceneCountInBuildSettings();
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Errorf("Scene \"{}\" cannot be loaded: it is not in the build", name);
    return;
  }
  LoadScene(index, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!ValidIndex(buildIndex)) {
    Log::Errorf("Scene with build index {} cannot be loaded: it is not in the build", buildIndex);
    return;
  }
  // Inside a frame the switch waits for the frame's end, so no callback sees a half-torn scene.
  if (world_.inFrame_)
    pendingDirect_.push_back({buildIndex, mode});
  else
    Perform(buildIndex, mode);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Errorf("Scene \"{}\" cannot be loaded: it is not in the build", name);
    return nullptr;
  }
  return LoadSceneAsync(index, mode);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (!ValidIndex(buildIndex)) {
    Log::Errorf("Scene with build index {} cannot be loaded: it is not in the build", buildIndex);
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->sceneName_ = definitions_[static_cast<size_t>(buildIndex)].name;
  load->buildIndex_ = buildIndex;
  load->mode_ = mode;
  // The queue shares ownership with the caller: dropping the returned pointer does not cancel the
  // load.
  background_.push_back(load);
  return load;
}

void SceneManager::UnloadScene(std::string_view name) {
  // Only the name is kept, so the scene is looked up when the frame ends. FinishFrame comes back
  // through this method and must run with inFrame_ cleared, or the name would just be queued
  // again.
  if (world_.inFrame_) {
    pendingUnloads_.emplace_back(name);
    return;
  }
  Scene* s = GetSceneByName(name);
  if (!s) {
    Log::Errorf("Scene \"{}\" cannot be unloaded: it is not loaded", name);
    return;
  }
  world_.UnloadScene(*s);
  world_.EnsureActiveScene();
}

// Needs an active scene, as the pointer is not checked.
Scene& SceneManager::GetActiveScene() const { return *world_.active_; }

void SceneManager::SetActiveScene(Scene& scene) { world_.active_ = &scene; }

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (auto& s : world_.loaded_)
    if (s->name() == name) return s.get();
  return nullptr;
}

int SceneManager::sceneCount() const { return static_cast<int>(world_.loaded_.size()); }

void SceneManager::AdvanceBackgroundLoads(double unscaledDelta) {
  for (auto& load : background_) {
    load->elapsed_ += unscaledDelta;
    // With 0.5 seconds set, 0.25 elapsed gives a share of 0.5 and progress 0.45. A duration of
    // zero or less reaches 0.9 on the first advance.
    double share = backgroundLoadSeconds_ > 0 ? load->elapsed_ / backgroundLoadSeconds_ : 1.0;
    load->progress_ = static_cast<float>(std::min(0.9, 0.9 * share));
  }
}

void SceneManager::FinishFrame() {
  std::vector<Request> direct;
  // Swapped out first, so a request queued while these run waits for the next call and cannot grow
  // the vector being walked.
  direct.swap(pendingDirect_);
  for (const Request& r : direct) Perform(r.buildIndex, r.mode);
  std::vector<std::string> unloads;
  unloads.swap(pendingUnloads_);
  for (const std::string& name : unloads) UnloadScene(name);
  // Background loads activate in the order they were asked for; a held one holds those behind it.
  while (!background_.empty()) {
    auto& head = background_.front();
    if (head->progress_ < 0.9f || !head->allowSceneActivation) break;
    // Copied before the erase, which would leave `head` dangling.
    auto load = head;
    background_.erase(background_.begin());
    Perform(load->buildIndex_, load->mode_);
    load->done_ = true;
  }
}

void SceneManager::Perform(int buildIndex, LoadSceneMode mode) {
  World::Scope scope(world_);
  // This reference points into definitions_, so a builder must not register scenes: growing the
  // vector could move the definition in use.
  const Definition& def = definitions_[static_cast<size_t>(buildIndex)];
  if (mode == LoadSceneMode::Single) {
    // Walks a copy, because unloading changes the list of loaded scenes.
    std::vector<Scene*> old;
    for (auto& s : world_.loaded_) old.push_back(s.get());
    for (Scene* s : old) world_.UnloadScene(*s);
  }
  auto scene = std::make_unique<Scene>(world_, def.name, buildIndex);
  Scene& ref = *scene;
  world_.loaded_.push_back(std::move(scene));
  if (mode == LoadSceneMode::Single || !world_.active_) world_.active_ = &ref;
  // Kept so that a load performed from inside a builder gives the outer scene its place back.
  Scene* previousBuilding = world_.building_;
  world_.building_ = &ref;
  {
    World::BuildScope build(world_);
    def.builder(world_, ref);
  }
  world_.building_ = previousBuilding;
  ref.loaded_ = true;
  Log::Infof("Scene \"{}\" {}", def.name, mode == LoadSceneMode::Single ? "activated" : "loaded additively");
}

}  // namespace engine

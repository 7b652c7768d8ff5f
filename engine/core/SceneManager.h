#pragma once
// The scenes of the build and their loading: direct, additive, and in the background with held
// activation. A direct load asked for during a frame happens at the end of that frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Scene;
class World;

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(World&, Scene&)>;

// A background load. Progress climbs to 0.9 while the scene "loads" (the build takes a set time,
// so bars and spinners have something to show) and stops there until activation is allowed;
// activation happens at the end of the frame, and then the load is done.
class SceneLoad final : public AsyncOperation {
 public:
  bool isDone() const override { return done_; }
  float progress() const override { return done_ ? 1.0f : progress_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  int buildIndex_ = -1;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  double elapsed_ = 0;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}

  // The order of registration is the build order: the first scene is build index 0.
  int Register(std::string name, SceneBuilder builder);
  int sceneCountInBuildSettings() const { return static_cast<int>(definitions_.size()); }
  int BuildIndexOf(std::string_view name) const;
  // The scene names in build order.
  std::vector<std::string> sceneNamesInBuildSettings() const;

  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Inside a frame this waits for the frame's end too.
  void UnloadScene(std::string_view name);

  Scene& GetActiveScene() const;
  void SetActiveScene(Scene& scene);
  Scene* GetSceneByName(std::string_view name) const;
  int sceneCount() const;
  // A load has been asked for and its scene is not active yet.
  bool isLoading() const { return !pendingDirect_.empty() || !background_.empty(); }
  // Seconds a background load takes before it reports 0.9 (unscaled time).
  void setBackgroundLoadSeconds(double seconds) { backgroundLoadSeconds_ = seconds; }

  // Called by the world.
  void AdvanceBackgroundLoads(double unscaledDelta);
  void FinishFrame();

 private:
  struct Definition {
    std::string name;
    SceneBuilder builder;
  };
  struct Request {
    int buildIndex;
    LoadSceneMode mode;
  };
  void Perform(int buildIndex, LoadSceneMode mode);
  bool ValidIndex(int buildIndex) const;

  World& world_;
  std::vector<Definition> definitions_;
  std::vector<Request> pendingDirect_;
  std::vector<std::string> pendingUnloads_;
  std::vector<std::shared_ptr<SceneLoad>> background_;
  double backgroundLoadSeconds_ = 0.5;
};

}  // namespace engine

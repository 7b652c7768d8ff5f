#pragma once
// A loaded scene: it owns its objects and destroys them when it is unloaded.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex) : world_(&world), name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // -1 for scenes that are not in the build (the kept-objects scene).
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // Every object in the order it came in. An object destroyed or moved out leaves a null hole
  // until the world's end-of-frame pass closes the holes, so that removing many is linear.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  friend class World;
  friend class SceneManager;
  void Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject& object);
  void CloseHoles();

  World* world_;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t holes_ = 0;
};

}  // namespace engine

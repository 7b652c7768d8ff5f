/*
 * Keeps a scene's object list and stores each object's index on the object itself, so that
 * releasing one takes no search and leaves a null that CloseHoles later removes.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (o && !o->transform().parent()) roots.push_back(o.get());
  return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  object->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
  ++holes_;
  return std::move(objects_[object.sceneIndex_]);
}

void Scene::CloseHoles() {
  if (holes_ == 0) return;
  std::erase(objects_, nullptr);
  // Erasing moves later objects down: with the middle of three gone, index 2 becomes 1.
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
  holes_ = 0;
}

}  // namespace engine

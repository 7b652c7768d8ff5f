#include "game/frontend/LoadingSceneManager.h"

#include "engine/core/Math.h"

namespace game {

const engine::FieldTable& LoadingSceneManager::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("progressBar", &LoadingSceneManager::progressBar)
                                              .Add("progressText", &LoadingSceneManager::progressText);
  return table;
}

void LoadingSceneManager::LoadScene(std::string sceneName) {
  nextScene() = std::move(sceneName);
  engine::World::Current().scenes().LoadScene("Loading");
}

void LoadingSceneManager::Start() { StartCoroutine("LoadScene", LoadScene()); }

engine::Routine LoadingSceneManager::LoadScene() {
  co_await engine::NextFrame();
  std::shared_ptr<engine::SceneLoad> load = world().scenes().LoadSceneAsync(nextScene());
  if (!load) co_return;
  load->allowSceneActivation = false;
  progressText->setText("Loading...");
  float timer = 0;
  while (!load->isDone()) {
    co_await engine::NextFrame();
    timer += time().deltaTime();
    EaseBar(*load, timer);
  }
}

void LoadingSceneManager::EaseBar(engine::SceneLoad& load, float& timer) {
  const float progress = load.progress();
  // A held load stops at 0.9 once the scene is ready; from there the bar runs on to full.
  if (progress >= 0.9f) {
    progressBar->setValue(engine::Mathf::Lerp(progressBar->value(), 1.0f, timer));
    if (progressBar->value() == 1.0f) load.allowSceneActivation = true;
    return;
  }
  progressBar->setValue(engine::Mathf::Lerp(progressBar->value(), progress, timer));
  // Caught up: ease again from the start towards wherever the load goes next.
  if (progressBar->value() >= progress) timer = 0;
}

}  // namespace game

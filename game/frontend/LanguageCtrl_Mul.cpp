/*
 * Picks one of two caption sets when the panel starts. All three text handles are used without a
 * test, so each must be assigned in the scene.
 */
#include "game/frontend/LanguageCtrl_Mul.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"

namespace game {

void LanguageCtrl_Mul::Start() {
  // The member named world hides the component's world() here, so the world is reached through the
  // game object.
  const engine::SystemLanguage language = gameObject().world().Service<engine::Device>().systemLanguage();
  if (std::string_view(engine::LanguageName(language)) == "Korean") {
    alone->setText("혼자하기");
    world->setText("월드대전");
    friend_->setText("친구대전");
  } else {
    alone->setText("Single");
    world->setText("Multi(World)");
    friend_->setText("Multi(Friend)");
  }
}

}  // namespace game

#pragma once
// The three game-mode captions of the panel that carries it, in Korean on a Korean device and in
// English on every other; it goes by the device alone, not by the game's language.
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/Singleton.h"

namespace game {

class LanguageCtrl_Mul : public Singleton<LanguageCtrl_Mul> {
 public:
  engine::Handle<engine::Text> alone;
  engine::Handle<engine::Text> world;
  engine::Handle<engine::Text> friend_;

  void Start() override;
};

}  // namespace game

#pragma once
// A controller test label: says which button went down or up this frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace game {

class TestTextCtrl : public engine::Component {
 public:
  engine::Handle<engine::Text> label;
  void Start() override;
  void Update() override;
};

}  // namespace game

#pragma once
// Stand-in for the crowd's vertex-animation player: a mesh whose frames are baked animations,
// played from a chosen animation, frame and speed. Nothing is drawn from it on the desktop; the
// crowd only chooses what each figure plays, and a test reads that back.
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace engine {

class VertexAnimationPlayer final : public Component {
  ENGINE_FIELDS()
 public:
  // How many baked animations the mesh carries; content sets it.
  int animationCount = 1;
  int defaultAnimation = 0;
  int startFrame = 0;
  float speed = 1;
  bool autoPlay = false;

  bool started() const { return started_; }
  // Starts the default animation at the start frame.
  void Play();

 private:
  bool started_ = false;
};

}  // namespace engine

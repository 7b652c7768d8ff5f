#include "engine/platform/VertexAnimationPlayer.h"

namespace engine {

void VertexAnimationPlayer::Play() { started_ = true; }

}  // namespace engine

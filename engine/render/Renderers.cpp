#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void TrailRenderer::LateUpdate() {
  float now = Component::time().time();
  points_.push_back({transform().position(), now});
  while (!points_.empty() && now - points_.front().at > time) points_.pop_front();
}

}  // namespace engine

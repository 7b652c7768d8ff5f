/*
 * Moves the scroll position: each axis is clamped to 0..1, a NaN keeps that axis where it was, and
 * listeners hear only of a real change.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

namespace engine {

namespace {
float Clean(float v, float keep) { return std::isnan(v) ? keep : Mathf::Clamp01(v); }
}  // namespace

void ScrollRect::Set(Vector2 p) {
  Vector2 next{Clean(p.x, position_.x), Clean(p.y, position_.y)};
  if (next == position_) return;
  position_ = next;
  onValueChanged.Invoke(position_);
}

}  // namespace engine

#pragma once
// The streak behind a moving object: the points it passed in the last `time` seconds.
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Math.h"

namespace engine {

class TrailRenderer final : public Component {
  ENGINE_FIELDS()
 public:
  float time = 0.5f;
  float width = 0.02f;
  Color color = Color::white();
  struct Point {
    Vector3 position;
    float at;
  };
  const std::deque<Point>& points() const { return points_; }
  void Clear() { points_.clear(); }
  void LateUpdate() override;

 private:
  std::deque<Point> points_;
};

}  // namespace engine

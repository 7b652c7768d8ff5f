#pragma once
// A scrolling list (the ranking board): how far it is scrolled on each axis, 0..1. The renderer
// and the pointer module read and move this; content layout is theirs.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Event.h"

namespace engine {

class ScrollRect final : public Component {
 public:
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  Handle<RectTransform> content() const { return content_; }
  void setContent(Handle<RectTransform> content) { content_ = content; }

  // 1 is the top, 0 the bottom; 0 is the left, 1 the right. A disabled axis still takes a
  // position set by code, as a list reset to its top must be even when the player cannot drag it.
  float verticalNormalizedPosition() const { return position_.y; }
  void setVerticalNormalizedPosition(float v) { Set({position_.x, v}); }
  float horizontalNormalizedPosition() const { return position_.x; }
  void setHorizontalNormalizedPosition(float v) { Set({v, position_.y}); }
  Vector2 normalizedPosition() const { return position_; }
  void setNormalizedPosition(Vector2 p) { Set(p); }

  Event<Vector2> onValueChanged;

 private:
  void Set(Vector2 p);
  Vector2 position_{0, 1};
  Handle<RectTransform> content_;
  bool vertical_ = true;
  bool horizontal_ = true;
};

}  // namespace engine

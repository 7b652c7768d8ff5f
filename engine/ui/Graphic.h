#pragma once
// Widgets that show something: the common colour and pointer settings, text labels and images.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Implemented by a component that narrows where its object may be hit, e.g. a round target face
// that ignores the corners of its square box. The point is in screen pixels.
class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;

 protected:
  RaycastFilter() = default;
  RaycastFilter(const RaycastFilter&) = default;
  RaycastFilter& operator=(const RaycastFilter&) = default;
};

class Graphic : public Component {
  ENGINE_FIELDS()
 public:
  Color color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  // A pointer may land on this widget (and so not on what lies behind it).
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  // Set by a button or toggle for its pressed/highlighted look; kept apart from color so game
  // code that recolours a widget and the widget's own state never overwrite each other.
  Color tintColor() const { return tint_; }
  void setTintColor(const Color& c) { tint_ = c; }
  // What the renderer draws with: colour times tint, alpha faded by the groups above.
  Color drawColor() const;

  // The widget's box, added the first time it is asked for.
  RectTransform& rectTransform();
  Canvas* canvas() const { return GetComponentInParent<Canvas>(); }

  // Whether a pointer at `screenPoint` may hit this widget, leaving geometry aside: a raycast
  // target, active and enabled, under no group that lets rays through, and approved by every
  // enabled RaycastFilter on its object.
  bool IsHittable(Vector2 screenPoint) const;

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text final : public Graphic {
  ENGINE_FIELDS(Graphic)
 public:
  // UTF-8; the scoreboards carry Korean labels.
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size < 0 ? 0 : size; }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a) { alignment_ = a; }
  // A font asset name the renderer resolves; empty is its default face.
  const std::string& font() const { return font_; }
  void setFont(std::string font) { font_ = std::move(font); }

 private:
  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
  ENGINE_FIELDS(Graphic)
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  ImageType type() const { return type_; }
  void setType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  // 0..1; a NaN from a gauge divided by an empty maximum reads as empty.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }

  // Reads like game code: image.anchoredPosition().
  Vector2 anchoredPosition() { return rectTransform().anchoredPosition(); }
  void setAnchoredPosition(Vector2 p) { rectTransform().setAnchoredPosition(p); }

 private:
  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace engine

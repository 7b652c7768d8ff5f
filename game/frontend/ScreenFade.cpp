#include "game/frontend/ScreenFade.h"

#include "engine/ui/Graphic.h"

namespace game {

void ScreenFade::Start(FadeWay way, float rate, FadePaint paint) {
  // Two fades at once would pull the veil both ways every frame and never finish, leaving the
  // player in the dark, so the newer one takes over.
  owner_.StopCoroutine(running_);
  if (image_) image_->SetEnabled(true);
  alpha_ = way == FadeWay::Out ? 0.0f : 1.0f;
  rate_ = rate;
  running_ = owner_.StartCoroutine(Run(*this, way, paint));
}

engine::Routine ScreenFade::Run(ScreenFade fade, FadeWay way, FadePaint paint) {
  const float direction = way == FadeWay::Out ? 1.0f : -1.0f;
  while (fade.Unfinished(way)) {
    if (paint == FadePaint::BeforeStep) fade.Paint();
    fade.alpha_ += direction * fade.rate_ * fade.owner_.time().deltaTime();
    if (paint == FadePaint::AfterStep) fade.Paint();
    co_await engine::NextFrame();
  }
  if (way == FadeWay::In && fade.image_) fade.image_->SetEnabled(false);
}

bool ScreenFade::Unfinished(FadeWay way) const {
  if (!image_) return false;
  float a = image_->color().a;
  return way == FadeWay::Out ? a < 1 : a > 0;
}

void ScreenFade::Paint() { image_->setColor({0, 0, 0, alpha_}); }

}  // namespace game

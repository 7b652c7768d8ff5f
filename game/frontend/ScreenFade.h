#pragma once
// The fade that the screen-fade components share: a full-view black picture whose opacity runs
// to 1 (out) or to 0 (in) at a rate per second, once per frame, a newer fade taking over from a
// running one. After a fade out the picture stays, black; a fade in hides it at the end. The
// components keep the picture, the opacity, the rate and the running fade in fields of their own.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace game {

enum class FadeWay { Out, In };
// When the picture takes the new opacity in a frame: after the step (the range's fades), or
// before it, so that the first frame still shows the opacity the fade started from (the camera's).
enum class FadePaint { AfterStep, BeforeStep };

class ScreenFade {
 public:
  ScreenFade(engine::Component& owner, engine::Handle<engine::Image>& image, float& alpha, float& rate,
             engine::Coroutine& running)
      : owner_(owner), image_(image), alpha_(alpha), rate_(rate), running_(running) {}

  void Start(FadeWay way, float rate, FadePaint paint);

 private:
  // Takes its own copy, whose references are fields of the owner: they last as long as the
  // routine, which dies with the owner.
  static engine::Routine Run(ScreenFade fade, FadeWay way, FadePaint paint);
  bool Unfinished(FadeWay way) const;
  void Paint();

  engine::Component& owner_;
  engine::Handle<engine::Image>& image_;
  float& alpha_;
  float& rate_;
  engine::Coroutine& running_;
};

}  // namespace game

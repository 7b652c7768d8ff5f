#pragma once
// The pictures the scenes show, painted in code: white shapes that a widget tints (digits, lamps,
// arrows, markers, the spinner) and the few pictures with colours of their own (the opponents).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace game::content {

// `paint` gets the centre of every pixel in 0..1, from the bottom-left corner; it runs when the
// picture is first read (drawn or encoded), not now.
std::shared_ptr<engine::Sprite> PaintedSprite(std::string name, int width, int height,
                                              const std::function<engine::Color(engine::Vector2)>& paint);

// A seven-segment digit with a dark rim, named "digit 0" to "digit 9".
std::shared_ptr<engine::Sprite> DigitSprite(int digit);
// A round lamp with a darker rim.
std::shared_ptr<engine::Sprite> LampSprite(std::string name, engine::Color color);
// An arrow pointing up, for a display that turns it.
std::shared_ptr<engine::Sprite> ArrowSprite(std::string name);
// A triangle pointing down, a "here" marker.
std::shared_ptr<engine::Sprite> MarkerSprite(std::string name);
// A ring with a gap, which reads as busy while it turns.
std::shared_ptr<engine::Sprite> SpinnerSprite(std::string name);
// A small target face, the pop-up's companion of the points.
std::shared_ptr<engine::Sprite> TargetIconSprite(std::string name);
// A padlock, the cover of what is not yet to be had.
std::shared_ptr<engine::Sprite> PadlockSprite(std::string name);
// A target face whose rings fill in from the middle: `filled` of 5 rings, for frames that build it.
std::shared_ptr<engine::Sprite> TargetEmblemSprite(std::string name, float filled);
// A head and shoulders on a backdrop of the given colour.
std::shared_ptr<engine::Sprite> PortraitSprite(std::string name, engine::Color backdrop, engine::Color figure);

}  // namespace game::content

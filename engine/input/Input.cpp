/*
 * Gathers presses and releases between frames and publishes them once per frame. SetButton and
 * SetKey record edges in the device arrays; BeginFrame moves those edges into the frame arrays
 * that the getters read, so answers hold until the next BeginFrame.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::SetButton(int button, bool held) {
  if (!valid(button)) return;
  auto i = index(button);
  if (held && !buttons_.held[i]) buttons_.pressed[i] = true;
  if (!held && buttons_.held[i]) buttons_.released[i] = true;
  buttons_.held[i] = held;
}

void Input::SetKey(KeyCode key, bool held) {
  auto i = key_(key);
  if (held && !keys_.held[i]) keys_.pressed[i] = true;
  if (!held && keys_.held[i]) keys_.released[i] = true;
  keys_.held[i] = held;
}

template <int N>
void Input::Latch(Device<N>& device, Edges<N>& frame) {
  for (size_t i = 0; i < static_cast<size_t>(N); ++i) {
    frame.down[i] = device.pressed[i];
    frame.up[i] = device.released[i];
    // A press released before the frame still counts as held for that frame.
    frame.held[i] = device.held[i] || device.pressed[i];
    device.pressed[i] = device.released[i] = false;
  }
}

void Input::BeginFrame() {
  // The source runs before the latching, so what it sets shows in this same frame.
  if (source_) source_(*this);
  Latch(buttons_, frame_);
  Latch(keys_, keyFrame_);
  framePointer_ = pointer_;
}

}  // namespace engine

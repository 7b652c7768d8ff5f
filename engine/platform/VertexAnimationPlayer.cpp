/*
 * Lists the player's settings in a field table and records that play was asked for.
 */
#include "engine/platform/VertexAnimationPlayer.h"

namespace engine {

const FieldTable& VertexAnimationPlayer::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("animationCount", &VertexAnimationPlayer::animationCount)
                                      .Add("defaultAnimation", &VertexAnimationPlayer::defaultAnimation)
                                      .Add("startFrame", &VertexAnimationPlayer::startFrame)
                                      .Add("speed", &VertexAnimationPlayer::speed)
                                      .Add("autoPlay", &VertexAnimationPlayer::autoPlay);
  return table;
}

// Nothing lowers the flag again, so a second call changes nothing; the chosen animation and frame
// are left for the reader to look up.
void VertexAnimationPlayer::Play() { started_ = true; }

}  // namespace engine

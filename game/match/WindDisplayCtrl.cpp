/*
 * Shows the wind by turning an arrow and writing the force as text or as two digit pictures. The
 * arrow turns in either mode; the pictures also need GameManager, which holds the digit sprites.
 */
#include "game/match/WindDisplayCtrl.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Graphic.h"
#include "game/match/GameManager.h"

namespace game {

const engine::FieldTable& WindDisplayCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("isImageText", &WindDisplayCtrl::isImageText)
                                              .Add("windText", &WindDisplayCtrl::windText)
                                              .Add("windImageText", &WindDisplayCtrl::windImageText)
                                              .Add("windArrow", &WindDisplayCtrl::windArrow);
  return table;
}

std::string WindDisplayCtrl::FormatForce(float windForce) { return fmt::format("{:.1f}", windForce); }

std::array<int, 2> WindDisplayCtrl::ForceDigits(float windForce) {
  auto whole = static_cast<int>(windForce);
  // For 3.47 this takes 34.7, leaves 4.7 and cuts it to 4. FormatForce rounds the same force to
  // 3.5, so the two modes can differ by a tenth.
  auto tenth = static_cast<int>(std::fmod(windForce * 10.0f, 10.0f));
  return {whole, tenth};
}

void WindDisplayCtrl::SetWindState(engine::Quaternion rotation, float windForce) {
  if (windArrow) windArrow->setLocalRotation(rotation);
  if (!isImageText) {
    if (windText) windText->setText(FormatForce(windForce));
    return;
  }
  auto& gm = GameManager::instance();
  if (!gm) return;
  auto digits = ForceDigits(windForce);
  for (size_t i = 0; i < 2; ++i) {
    // A negative digit becomes a huge index here, so the size test below rejects it just like one
    // past the end.
    auto d = static_cast<size_t>(digits[i]);
    if (windImageText[i] && d < gm->numSprite.size()) windImageText[i]->setSprite(gm->numSprite[d]);
  }
}

}  // namespace game

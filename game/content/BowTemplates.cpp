/*
 * Builds bows out of coloured boxes and offers them to scene files as two generators. A bow's
 * number is turned into a wood colour and a length, and BowModel makes the grip, limbs and string
 * from those. BuildBow and the "Bow" generator share that path, while "BowModel" takes colour and
 * length straight from the call.
 */
#include "game/content/BowTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneClasses.h"
#include "engine/core/World.h"
#include "game/content/ContentKit.h"

namespace game::content {

namespace {

// From plain wood for the first bow to gold for the tenth, so every bow can be told apart.
engine::Color BowColor(int number) {
  // Bow 1 gives t = 0 and bow 10 gives t = 1, the two ends of the blend.
  const float t = static_cast<float>(number - 1) / static_cast<float>(kBowCount - 1);
  return engine::Color::Lerp({0.45f, 0.3f, 0.15f}, {0.95f, 0.8f, 0.2f}, t);
}

float BowLength(int number) { return 1.1f + 0.01f * static_cast<float>(number); }

}  // namespace

void BowModel(engine::GameObject& model, engine::Color wood, float length) {
  constexpr float kGrip = 0.11f;
  // The limbs share what the grip leaves: a length of 1.2 gives (1.2 - 0.11) / 2 = 0.545 each.
  const float limb = (length - kGrip) / 2;
  const engine::Color grip{wood.r * 0.4f, wood.g * 0.4f, wood.b * 0.4f};
  Look(model, engine::MeshShape::Box, grip, {0.032f, kGrip, 0.04f});
  for (float side : {1.0f, -1.0f}) {
    engine::GameObject& part = model.world().CreateObject(side > 0 ? "UpperLimb" : "LowerLimb", &model.transform());
    part.transform().setLocalPosition({0, side * (kGrip + limb) / 2, -0.02f});
    // The angle changes sign with the side so that both tips lean towards -z, where the string is.
    part.transform().setLocalEulerAngles({-side * 8.0f, 0, 0});
    Look(part, engine::MeshShape::Box, wood, {0.022f, limb, 0.018f});
  }
  engine::GameObject& string = model.world().CreateObject("String", &model.transform());
  string.transform().setLocalPosition({0, 0, -0.045f});
  Look(string, engine::MeshShape::Box, {0.85f, 0.85f, 0.8f}, {0.003f, length, 0.003f});
}

// Moves `root` itself, which the "Bow" generator does not do to its holder.
void BuildBow(engine::GameObject& root, int number) {
  // Held upright in the hand, a little ahead of the grip.
  root.transform().setLocalPosition({0, 0.05f, 0.1f});
  BowModel(root, BowColor(number), BowLength(number));
}

void AddBowGenerators(engine::SceneClasses& classes) {
  classes.AddGenerator("BowModel", [](const engine::GeneratorCall& call) {
    const auto wood = call.Param<engine::Color>("wood");
    const auto length = call.Param<float>("length");
    if (engine::GameObject* holder = Holder(call, "a bow is")) BowModel(*holder, wood, length);
  });
  classes.AddGenerator("Bow", [](const engine::GeneratorCall& call) {
    const auto number = call.Param<int32_t>("number");
    // A number out of range is reported at its own place in the file and builds nothing.
    if (number < 1 || number > kBowCount) {
      call.reader().Fault(call.pointer() + "/number", "there are bows 1 to " + std::to_string(kBowCount));
      return;
    }
    if (engine::GameObject* holder = Holder(call, "a bow is")) BowModel(*holder, BowColor(number), BowLength(number));
  });
}

}  // namespace game::content

/*
 * Gives generators and asset code their shared helpers: a coloured mesh on a child object, the
 * lookup of the object a generator builds into, and a sprite of one flat colour.
 */
#include "game/content/ContentKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneClasses.h"
#include "engine/core/World.h"

namespace game::content {

void Look(engine::GameObject& object, engine::MeshShape shape, engine::Color color, engine::Vector3 size,
          engine::Vector3 offset) {
  // Size and offset go on the new child, so the object's own transform is untouched. Each call
  // adds another child, so one object can carry several shapes.
  engine::GameObject& look = object.world().CreateObject("Look", &object.transform());
  look.transform().setLocalScale(size);
  look.transform().setLocalPosition(offset);
  auto& renderer = look.AddComponent<engine::MeshRenderer>();
  renderer.shape = shape;
  renderer.color = color;
}

// Returns null after reporting the fault, so callers must check before building.
engine::GameObject* Holder(const engine::GeneratorCall& call, std::string_view what) {
  if (engine::Transform* parent = call.parent()) return &parent->gameObject();
  call.reader().Fault(call.pointer(), std::string(what) + " built into an object: call it from one's \"children\"");
  return nullptr;
}

std::shared_ptr<engine::Sprite> PlainSprite(std::string name, engine::Color color, int width, int height) {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = name;
  texture->width = width;
  texture->height = height;
  // Clamps first, then adds 0.5 to round to the nearest byte: 0.5 becomes 128, and 1.7 becomes
  // 255.
  auto channel = [](float v) { return static_cast<uint8_t>(engine::Mathf::Clamp01(v) * 255.0f + 0.5f); };
  for (int i = 0; i < width * height; ++i)
    texture->rgba.insert(texture->rgba.end(), {channel(color.r), channel(color.g), channel(color.b), channel(color.a)});
  auto sprite = engine::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f});
  sprite->name = std::move(name);
  return sprite;
}

}  // namespace game::content

#pragma once
// Named layers (32 per world) and masks over them. Content names its own layers at load time;
// scene code turns names into masks for ray casts.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class World;

struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  // Implicit both ways: scene code mixes masks and plain bit sets freely.
  constexpr LayerMask(int bits) : value(bits) {}  // NOLINT
  constexpr operator int() const { return value; }  // NOLINT
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  // Layers outside 0..31 are in no mask.
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
  }

  static constexpr int kLayerCount = 32;

  // The bits of the named layers; an unknown name is logged and adds nothing.
  static int GetMask(World& world, std::initializer_list<std::string_view> names);
  static int GetMask(std::initializer_list<std::string_view> names);  // the current world
  // -1 for a name no layer has.
  static int NameToLayer(World& world, std::string_view name);
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(World& world, int layer);
  static std::string LayerToName(int layer);
  // Names a content layer. The built-in layers (0, 1, 2, 4, 5) keep their names.
  static bool SetLayerName(World& world, int layer, std::string name);
};

}  // namespace engine

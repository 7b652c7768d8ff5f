/*
 * Keeps a table of 32 layer names for a world and translates between names, numbers and bit masks.
 * The table starts with the built-in names, and content names further layers through SetLayerName.
 * Lookups scan the table afresh, so a new name counts from the next call on. An empty string marks
 * a layer without a name.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct LayerNames : ClassWideField<std::array<std::string, LayerMask::kLayerCount>> {
  static Value Initial() {
    Value names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
  }
};

bool BuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

}  // namespace

int LayerMask::NameToLayer(World& world, std::string_view name) {
  // Unnamed layers hold empty strings, so without this check "" would match layer 3 in a fresh
  // table.
  if (name.empty()) return -1;
  const auto& names = world.ClassWide<LayerNames>();
  // Scans upward, so a name held by two layers gives the lower number.
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

int LayerMask::NameToLayer(std::string_view name) { return NameToLayer(World::Current(), name); }

std::string LayerMask::LayerToName(World& world, int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return world.ClassWide<LayerNames>()[static_cast<size_t>(layer)];
}

std::string LayerMask::LayerToName(int layer) { return LayerToName(World::Current(), layer); }

int LayerMask::GetMask(World& world, std::initializer_list<std::string_view> names) {
  unsigned bits = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(world, n);
    if (layer < 0) {
      Log::Warningf("LayerMask.GetMask: no layer is called \"{}\"", n);
      continue;
    }
    // Shifted as unsigned because layer 31 lands in the sign bit of an int. "Water" and "UI" give
    // 16 | 32 = 48.
    bits |= 1u << layer;
  }
  return static_cast<int>(bits);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) { return GetMask(World::Current(), names); }

bool LayerMask::SetLayerName(World& world, int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Errorf("SetLayerName: layer {} is outside 0..31", layer);
    return false;
  }
  if (BuiltIn(layer)) {
    Log::Errorf("SetLayerName: layer {} is built in (\"{}\") and keeps its name", layer, LayerToName(world, layer));
    return false;
  }
  world.ClassWide<LayerNames>()[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

}  // namespace engine

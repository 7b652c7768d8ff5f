/*
 * Cuts a type's readable name down to what follows its last "::", or keeps it whole.
 */
#include "game/frontend/Singleton.h"

#include "engine/core/SafeCall.h"

namespace game {

std::string UnqualifiedClassName(const std::type_info& type) {
  std::string name = engine::TypeName(type);
  size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace game

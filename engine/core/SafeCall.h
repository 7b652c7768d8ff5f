#pragma once
// Calling scene code from the engine: an exception thrown by one component's callback is logged
// with the component's class, the callback and the object, and the engine goes on with the next.
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

// The readable name of a type, "game::GameManager".
std::string TypeName(const std::type_info& type);

template <class F>
bool SafeCall(const Component& c, const char* phase, F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    Log::Errorf("Exception in {}.{} on \"{}\": {}", TypeName(typeid(c)), phase, c.name(), e.what());
  } catch (...) {
    Log::Errorf("Unknown exception in {}.{} on \"{}\"", TypeName(typeid(c)), phase, c.name());
  }
  return false;
}

}  // namespace engine

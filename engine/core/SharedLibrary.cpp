/*
 * Opens libraries and looks up their symbols through the system's dynamic loader, passing on its
 * error text.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& name, std::string* error) {
  // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL keeps
  // the symbols out of later libraries' lookups.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = ::dlerror();
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

void* SharedLibrary::Symbol(const char* symbol, std::string* error) const {
  ::dlerror();
  void* found = ::dlsym(handle_, symbol);
  if (!found && error) {
    const char* why = ::dlerror();
    *error = why ? why : std::string("no ") + symbol;
  }
  return found;
}

}  // namespace engine

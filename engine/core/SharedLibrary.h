#pragma once
// A shared library opened while the game runs, for what only some runs use (videos, sound, the
// web): a run that never uses it never pays for loading and relocating it and everything it
// needs. Once open it stays open, as what it made may live until the run ends.
#include <memory>
#include <string>

namespace engine {

class SharedLibrary {
 public:
  // A file name ("libcurl.so.4", looked up as the system looks up libraries) or a path. Null with
  // the reason in `error` when it cannot be opened.
  static std::unique_ptr<SharedLibrary> Open(const std::string& name, std::string* error);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The function `symbol` of the library as `F`, or null with the reason in `error`.
  template <class F>
  F Function(const char* symbol, std::string* error) const {
    return reinterpret_cast<F>(Symbol(symbol, error));
  }
  // Sets `slot` to the function `symbol`; false with the reason in `error` when there is none.
  template <class F>
  bool Bind(F& slot, const char* symbol, std::string* error) const {
    slot = Function<F>(symbol, error);
    return slot != nullptr;
  }

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* Symbol(const char* symbol, std::string* error) const;

  void* handle_;
};

// A table of calls into one library, for the whole run.
template <class Calls>
struct BoundLibrary {
  std::unique_ptr<SharedLibrary> library;
  Calls calls{};
  std::string error;

  // Null with the reason in `why` when the library could not be opened or bound.
  const Calls* Get(std::string* why) const {
    if (library) return &calls;
    if (why) *why = error;
    return nullptr;
  }
};

// Opens `name` and fills the table with `bind(library, calls, &error)`, which says whether it
// found every call.
template <class Calls, class Bind>
BoundLibrary<Calls> BindLibrary(const std::string& name, Bind bind) {
  BoundLibrary<Calls> bound;
  bound.library = SharedLibrary::Open(name, &bound.error);
  if (bound.library && !bind(*bound.library, bound.calls, &bound.error)) bound.library.reset();
  return bound;
}

}  // namespace engine

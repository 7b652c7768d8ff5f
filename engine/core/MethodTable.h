#pragma once
// The methods of a component class that may be called by name. Scheduled calls, messages sent to
// a named scene object and remote calls all go through the class's one table: a name that is not
// listed is never called, and arguments of the wrong kinds are refused, never converted.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class Component;
class Routine;
void StartRoutineByName(Component& owner, const std::string& name, Routine routine);

enum class CallResult { Called, UnknownMethod, WrongArguments };

class MethodTable {
 public:
  using Invoker = std::function<void(Component&, std::span<const Value>)>;
  struct Entry {
    std::string name;
    std::vector<ValueKind> params;
    Invoker invoke;
  };

  // A class's table looks in its base's table for the names it does not list itself.
  explicit MethodTable(const MethodTable* base = nullptr) : base_(base) {}

  // Lists a member function: `void F(Args...)`, `R F(Args...)` (the result is dropped) or a routine
  // `Routine F(Args...)`, which is started on the component under its own name.
  template <class T, class R, class... Args>
  MethodTable& Add(std::string name, R (T::*fn)(Args...)) {
    std::vector<ValueKind> params{KindFor<std::decay_t<Args>>()...};
    std::string routineName = name;
    entries_.push_back(Entry{std::move(name), std::move(params),
                             [fn, routineName](Component& c, std::span<const Value> args) {
                               CallWith<T, R, Args...>(static_cast<T&>(c), fn, routineName, args,
                                                       std::index_sequence_for<Args...>{});
                             }});
    return *this;
  }

  const Entry* Find(std::string_view name) const;
  // Checks the name and argument kinds, then calls. Refusals are logged by the caller, who knows
  // where the call came from.
  CallResult Call(Component& target, std::string_view name, std::span<const Value> args) const;

 private:
  template <class T, class R, class... Args, size_t... I>
  static void CallWith(T& obj, R (T::*fn)(Args...), const std::string& name, std::span<const Value> args,
                       std::index_sequence<I...>) {
    if constexpr (std::is_same_v<R, Routine>) {
      StartRoutineByName(obj, name, (obj.*fn)(std::get<std::decay_t<Args>>(args[I])...));
    } else {
      (obj.*fn)(std::get<std::decay_t<Args>>(args[I])...);
    }
  }

  const MethodTable* base_;
  std::vector<Entry> entries_;
};

// The first of a macro's arguments, or the last when only the fallback is given.
#define ENGINE_FIRST_OF(first, ...) first

// Declares the class's table in a component class body, naming the class it derives from (a plain
// component when none is named); define `ClassName::Methods()` in its .cpp, starting from
// `engine::MethodTable(InheritedMethods())`, so the class keeps every method its base lists.
#define ENGINE_METHODS(...)                                                                     \
 public:                                                                                        \
  static const ::engine::MethodTable& Methods();                                                \
  const ::engine::MethodTable& methods() const override { return Methods(); }                   \
                                                                                                \
 protected:                                                                                     \
  static const ::engine::MethodTable* InheritedMethods() {                                      \
    return &ENGINE_FIRST_OF(__VA_ARGS__ __VA_OPT__(, )::engine::Component)::Methods();          \
  }                                                                                             \
                                                                                                \
 public:

}  // namespace engine

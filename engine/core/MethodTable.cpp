/*
 * Finds component methods by name along a chain of tables and invokes them only when the arguments
 * fit.
 */
#include "engine/core/MethodTable.h"

namespace engine {

const MethodTable::Entry* MethodTable::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  // The class's own entries are searched first, so they hide base entries of the same name.
  return base_ ? base_->Find(name) : nullptr;
}

CallResult MethodTable::Call(Component& target, std::string_view name, std::span<const Value> args) const {
  const Entry* e = Find(name);
  if (!e) return CallResult::UnknownMethod;
  // Must precede the loop, which indexes params by argument position.
  if (args.size() != e->params.size()) return CallResult::WrongArguments;
  for (size_t i = 0; i < args.size(); ++i)
    if (KindOf(args[i]) != e->params[i]) return CallResult::WrongArguments;
  e->invoke(target, args);
  return CallResult::Called;
}

}  // namespace engine

#pragma once
// The fields of a component class that a scene file may set, beside its method table: each with
// its name and type, its default being what a new component holds. The same table sets a
// component from a scene file and writes it back, so the loader, the tests and a tool that saves
// scenes agree on the names.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"

namespace engine {

class Component;

class FieldTable {
 public:
  struct Entry {
    std::string name;
    std::string type;
    std::function<void(Component&, const nlohmann::ordered_json&, FieldReader&, const std::string& pointer)> read;
    std::function<nlohmann::ordered_json(const Component&, FieldWriter&)> write;
  };

  // A class's table hands the names it does not list itself to its base's.
  explicit FieldTable(const FieldTable* base = nullptr) : base_(base) {}

  // A public data member.
  template <class T, class V>
  FieldTable& Add(std::string name, V T::*member) {
    return Push(std::move(name), FieldCodec<V>::TypeName(),
                [member](Component& c, const nlohmann::ordered_json& j, FieldReader& r, const std::string& at) {
                  V value{};
                  if (FieldCodec<V>::Read(j, value, r, at)) static_cast<T&>(c).*member = std::move(value);
                },
                [member](const Component& c, FieldWriter& w) {
                  return FieldCodec<V>::Write(static_cast<const T&>(c).*member, w);
                });
  }

  // A value behind a getter and a setter.
  template <class T, class G, class SetArg>
  FieldTable& Add(std::string name, G (T::*get)() const, void (T::*set)(SetArg)) {
    using V = std::decay_t<G>;
    return Push(std::move(name), FieldCodec<V>::TypeName(),
                [set](Component& c, const nlohmann::ordered_json& j, FieldReader& r, const std::string& at) {
                  V value{};
                  if (FieldCodec<V>::Read(j, value, r, at)) (static_cast<T&>(c).*set)(std::move(value));
                },
                [get](const Component& c, FieldWriter& w) {
                  return FieldCodec<V>::Write((static_cast<const T&>(c).*get)(), w);
                });
  }

  const Entry* Find(std::string_view name) const;
  // Every field of the class, its base's first.
  std::vector<const Entry*> All() const;

  // Sets each field the object names; an unknown name is a fault, the others are still read.
  void Read(Component& target, const nlohmann::ordered_json& fields, FieldReader& reader, const std::string& pointer,
            const std::vector<std::string>& skip = {}) const;
  nlohmann::ordered_json Write(const Component& source, FieldWriter& writer) const;

 private:
  FieldTable& Push(std::string name, std::string type, decltype(Entry::read) read, decltype(Entry::write) write) {
    entries_.push_back(Entry{std::move(name), std::move(type), std::move(read), std::move(write)});
    return *this;
  }

  const FieldTable* base_;
  std::vector<Entry> entries_;
};

// Declares the class's field table in a component class body, naming the class it derives from
// (a plain component when none is named); define `ClassName::Fields()` in its .cpp, starting
// from `engine::FieldTable(InheritedFields())`.
#define ENGINE_FIELDS(...)                                                              \
 public:                                                                                \
  static const ::engine::FieldTable& Fields();                                          \
  const ::engine::FieldTable& fields() const override { return Fields(); }              \
                                                                                        \
 protected:                                                                             \
  static const ::engine::FieldTable* InheritedFields() {                                \
    return &ENGINE_FIRST_OF(__VA_ARGS__ __VA_OPT__(, )::engine::Component)::Fields();   \
  }                                                                                     \
                                                                                        \
 public:

}  // namespace engine

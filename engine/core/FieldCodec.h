#pragma once
// How each kind of field reads from a scene file and writes back to it. Numbers, text, vectors
// ([x, y] and [x, y, z]), rotations (Euler angles in degrees, [x, y, z]), colours ([r, g, b] or
// [r, g, b, a]), named choices, resource paths ("Images/..."), references to objects or their
// components given as scene paths ("Player/Head"), and lists of these.
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Value.h"

namespace engine {

// What reading a field needs from the file being loaded: where to report a fault, the resources
// paths name, and the objects references name. References are read once the whole file is built.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  virtual void Fault(const std::string& pointer, std::string message) = 0;
  virtual const Resources& resources() const = 0;
  virtual GameObject* Find(std::string_view path) const = 0;
};

// What writing a field back needs: the path each asset was loaded by and each object's scene path.
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  virtual const Resources& resources() const = 0;
  virtual std::string PathOf(const GameObject& object) const = 0;
};

// The names of an enumeration's values in scene files: specialise with
// `static constexpr std::array<std::pair<E, const char*>, N> values{...};`.
template <class E>
struct EnumNames;

template <class T, class = void>
struct FieldCodec;

namespace detail {

// A name as one step of a JSON pointer ("/" and "~" escaped).
inline std::string PointerToken(std::string_view name) {
  std::string out;
  for (char c : name) out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
  return out;
}

inline bool FloatsInto(const nlohmann::ordered_json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// A float as the shortest decimal that reads back as the same float, so 0.3 is written as 0.3.
inline double Decimal(float v) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::strtod(std::string(text, end).c_str(), nullptr);
}

template <class T>
std::string Described(const nlohmann::ordered_json& j) {
  return "expected " + std::string(FieldCodec<T>::TypeName()) + ", found " + j.dump();
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
  static const char* TypeName() { return "Bool"; }
  static bool Read(const nlohmann::ordered_json& j, bool& out, FieldReader& r, const std::string& at) {
    if (!j.is_boolean()) return r.Fault(at, detail::Described<bool>(j)), false;
    out = j.get<bool>();
    return true;
  }
  static nlohmann::ordered_json Write(bool v, FieldWriter&) { return v; }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static const char* TypeName() { return "Int"; }
  static bool Read(const nlohmann::ordered_json& j, I& out, FieldReader& r, const std::string& at) {
    if (!j.is_number_integer()) return r.Fault(at, detail::Described<I>(j)), false;
    out = j.get<I>();
    return true;
  }
  static nlohmann::ordered_json Write(I v, FieldWriter&) { return v; }
};

template <>
struct FieldCodec<float> {
  static const char* TypeName() { return "Float"; }
  static bool Read(const nlohmann::ordered_json& j, float& out, FieldReader& r, const std::string& at) {
    if (!j.is_number()) return r.Fault(at, detail::Described<float>(j)), false;
    out = j.get<float>();
    return true;
  }
  static nlohmann::ordered_json Write(float v, FieldWriter&) { return detail::Decimal(v); }
};

template <>
struct FieldCodec<std::string> {
  static const char* TypeName() { return "String"; }
  static bool Read(const nlohmann::ordered_json& j, std::string& out, FieldReader& r, const std::string& at) {
    if (!j.is_string()) return r.Fault(at, detail::Described<std::string>(j)), false;
    out = j.get<std::string>();
    return true;
  }
  static nlohmann::ordered_json Write(const std::string& v, FieldWriter&) { return v; }
};

template <>
struct FieldCodec<Vector2> {
  static const char* TypeName() { return "Vector2 [x, y]"; }
  static bool Read(const nlohmann::ordered_json& j, Vector2& out, FieldReader& r, const std::string& at) {
    float f[2];
    if (!detail::FloatsInto(j, f, 2, 2)) return r.Fault(at, detail::Described<Vector2>(j)), false;
    out = {f[0], f[1]};
    return true;
  }
  static nlohmann::ordered_json Write(const Vector2& v, FieldWriter&) {
    return {detail::Decimal(v.x), detail::Decimal(v.y)};
  }
};

template <>
struct FieldCodec<Vector3> {
  static const char* TypeName() { return "Vector3 [x, y, z]"; }
  static bool Read(const nlohmann::ordered_json& j, Vector3& out, FieldReader& r, const std::string& at) {
    float f[3];
    if (!detail::FloatsInto(j, f, 3, 3)) return r.Fault(at, detail::Described<Vector3>(j)), false;
    out = {f[0], f[1], f[2]};
    return true;
  }
  static nlohmann::ordered_json Write(const Vector3& v, FieldWriter&) {
    return {detail::Decimal(v.x), detail::Decimal(v.y), detail::Decimal(v.z)};
  }
};

template <>
struct FieldCodec<Quaternion> {
  static const char* TypeName() { return "rotation [x, y, z] in degrees"; }
  static bool Read(const nlohmann::ordered_json& j, Quaternion& out, FieldReader& r, const std::string& at) {
    float f[3];
    if (!detail::FloatsInto(j, f, 3, 3)) return r.Fault(at, detail::Described<Quaternion>(j)), false;
    out = Quaternion::Euler(f[0], f[1], f[2]);
    return true;
  }
  static nlohmann::ordered_json Write(const Quaternion& q, FieldWriter& w) {
    return FieldCodec<Vector3>::Write(q.eulerAngles(), w);
  }
};

template <>
struct FieldCodec<Color> {
  static const char* TypeName() { return "colour [r, g, b] or [r, g, b, a]"; }
  static bool Read(const nlohmann::ordered_json& j, Color& out, FieldReader& r, const std::string& at) {
    float f[4] = {0, 0, 0, 1};
    if (!detail::FloatsInto(j, f, 3, 4)) return r.Fault(at, detail::Described<Color>(j)), false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  static nlohmann::ordered_json Write(const Color& c, FieldWriter&) {
    return {detail::Decimal(c.r), detail::Decimal(c.g), detail::Decimal(c.b), detail::Decimal(c.a)};
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* TypeName() { return "name of a choice"; }
  static bool Read(const nlohmann::ordered_json& j, E& out, FieldReader& r, const std::string& at) {
    if (j.is_string())
      for (const auto& [value, name] : EnumNames<E>::values)
        if (j.get<std::string>() == name) {
          out = value;
          return true;
        }
    std::string names;
    for (const auto& entry : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(entry.second);
    r.Fault(at, "expected one of " + names + ", found " + j.dump());
    return false;
  }
  static nlohmann::ordered_json Write(E v, FieldWriter&) {
    for (const auto& [value, name] : EnumNames<E>::values)
      if (value == v) return name;
    return nullptr;
  }
};

// An asset by its resource path; null is no asset.
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
  static const char* TypeName() { return "resource path"; }
  static bool Read(const nlohmann::ordered_json& j, std::shared_ptr<A>& out, FieldReader& r, const std::string& at) {
    if (j.is_null()) return out = nullptr, true;
    if (!j.is_string()) return r.Fault(at, detail::Described<std::shared_ptr<A>>(j)), false;
    const std::string path = j.get<std::string>();
    if (!r.resources().Has<A>(path)) return r.Fault(at, "no resource of that kind at \"" + path + "\""), false;
    out = r.resources().Load<A>(path);
    return true;
  }
  static nlohmann::ordered_json Write(const std::shared_ptr<A>& v, FieldWriter& w) {
    if (!v) return nullptr;
    std::string path = w.resources().PathOf(v);
    return path.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(path);
  }
};

// An object, its transform or one of its components, by scene path; null is nothing.
template <class T>
struct FieldCodec<Handle<T>> {
  static const char* TypeName() { return "scene path"; }
  static bool Read(const nlohmann::ordered_json& j, Handle<T>& out, FieldReader& r, const std::string& at) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return r.Fault(at, detail::Described<Handle<T>>(j)), false;
    const std::string path = j.get<std::string>();
    GameObject* object = r.Find(path);
    if (!object) return r.Fault(at, "no object at \"" + path + "\""), false;
    T* target = Pick(*object);
    if (!target) return r.Fault(at, "\"" + path + "\" has no component of the kind the field holds"), false;
    out = target;
    return true;
  }
  static nlohmann::ordered_json Write(const Handle<T>& v, FieldWriter& w) {
    T* target = v.get();
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return w.PathOf(*target);
    else
      return w.PathOf(target->gameObject());
  }

 private:
  static T* Pick(GameObject& object) {
    if constexpr (std::is_same_v<T, GameObject>)
      return &object;
    else if constexpr (std::is_same_v<T, Transform>)
      return &object.transform();
    else
      return object.GetComponent<T>();
  }
};

namespace detail {

// A list's items read into a fresh container `items` (already sized), so a list with one bad item
// leaves the field as it was; every bad item is reported.
template <class V, class List>
bool ReadItems(const nlohmann::ordered_json& j, List& items, FieldReader& r, const std::string& at) {
  bool ok = true;
  for (size_t i = 0; i < items.size(); ++i)
    ok = FieldCodec<V>::Read(j[i], items[i], r, at + "/" + std::to_string(i)) && ok;
  return ok;
}

template <class V, class List>
nlohmann::ordered_json WriteItems(const List& list, FieldWriter& w) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const V& item : list) out.push_back(FieldCodec<V>::Write(item, w));
  return out;
}

}  // namespace detail

template <class V>
struct FieldCodec<std::vector<V>> {
  static const char* TypeName() {
    static const std::string name = std::string("list of ") + FieldCodec<V>::TypeName();
    return name.c_str();
  }
  static bool Read(const nlohmann::ordered_json& j, std::vector<V>& out, FieldReader& r, const std::string& at) {
    if (!j.is_array()) return r.Fault(at, "expected a list, found " + j.dump()), false;
    std::vector<V> items(j.size());
    if (!detail::ReadItems<V>(j, items, r, at)) return false;
    out = std::move(items);
    return true;
  }
  static nlohmann::ordered_json Write(const std::vector<V>& v, FieldWriter& w) { return detail::WriteItems<V>(v, w); }
};

template <class V, size_t N>
struct FieldCodec<std::array<V, N>> {
  static const char* TypeName() {
    static const std::string name = "list of " + std::to_string(N) + " " + FieldCodec<V>::TypeName();
    return name.c_str();
  }
  static bool Read(const nlohmann::ordered_json& j, std::array<V, N>& out, FieldReader& r, const std::string& at) {
    if (!j.is_array() || j.size() != N)
      return r.Fault(at, "expected a list of " + std::to_string(N) + ", found " + j.dump()), false;
    std::array<V, N> items{};
    if (!detail::ReadItems<V>(j, items, r, at)) return false;
    out = std::move(items);
    return true;
  }
  static nlohmann::ordered_json Write(const std::array<V, N>& v, FieldWriter& w) { return detail::WriteItems<V>(v, w); }
};

// An argument of a call by name, of the kind the method's table asks for.
bool ReadValue(const nlohmann::ordered_json& j, ValueKind kind, Value& out, FieldReader& r, const std::string& at);

}  // namespace engine

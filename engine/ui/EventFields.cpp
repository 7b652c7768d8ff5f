/*
 * Turns one JSON entry of an event list into a SceneCall that can be made later. The path is
 * resolved to an object, then the method name to a component on it, and only then can the
 * arguments be read, since their types come from the method's table entry. The first failure ends
 * the read with false.
 */
#include "engine/ui/EventFields.h"

#include "engine/core/GameObject.h"

namespace engine::detail {

namespace {

// The first component in the object's order that lists the method wins. The assignment inside the
// condition also hands its table entry to the caller.
Component* Answering(GameObject& object, const std::string& method, const MethodTable::Entry*& entry) {
  for (const auto& c : object.components())
    if ((entry = c->methods().Find(method))) return c.get();
  return nullptr;
}

}  // namespace

bool ReadSceneCall(const nlohmann::ordered_json& j, SceneCall& out, FieldReader& r, const std::string& at, bool mayBeWhenOn) {
  if (!j.is_object() || !j.contains("target") || !j.contains("method")) {
    r.Fault(at, "a call is {\"target\": path, \"method\": name, \"args\": [...]}, found " + j.dump());
    return false;
  }
  std::string path, method, when;
  if (!FieldCodec<std::string>::Read(j["target"], path, r, at + "/target") ||
      !FieldCodec<std::string>::Read(j["method"], method, r, at + "/method"))
    return false;
  GameObject* object = r.Find(path);
  if (!object) return r.Fault(at + "/target", "no object at \"" + path + "\""), false;
  const MethodTable::Entry* entry = nullptr;
  Component* target = Answering(*object, method, entry);
  if (!target) return r.Fault(at + "/method", "nothing on \"" + path + "\" lists \"" + method + "\""), false;
  const nlohmann::ordered_json args = j.contains("args") ? j["args"] : nlohmann::ordered_json::array();
  // The count must match exactly. Leaving "args" out counts as an empty list, so it suits only a
  // method without parameters.
  if (!args.is_array() || args.size() != entry->params.size())
    return r.Fault(at + "/args", "\"" + method + "\" takes " + std::to_string(entry->params.size()) + " arguments"), false;
  out.args.resize(args.size());
  for (size_t i = 0; i < args.size(); ++i)
    if (!ReadValue(args[i], entry->params[i], out.args[i], r, at + "/args/" + std::to_string(i))) return false;
  if (j.contains("when")) {
    // For a caller that passes mayBeWhenOn false, the mere presence of the key is a fault,
    // whatever its value.
    if (!mayBeWhenOn || !FieldCodec<std::string>::Read(j["when"], when, r, at + "/when") || when != "on")
      return r.Fault(at + "/when", "only a toggle's call may say \"when\": \"on\""), false;
    out.onlyWhenOn = true;
  }
  // The arguments were filled in earlier, so after a false return `out` may be half written and
  // has to be dropped.
  out.target = target;
  out.method = std::move(method);
  return true;
}

}  // namespace engine::detail

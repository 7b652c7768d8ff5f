#pragma once
// A widget's event in a scene file: the calls it makes, each a method that the target object's
// components list, with its arguments fixed in the file:
// `[{"target": "Menu", "method": "ClickAnimButton", "args": ["SettingOpen"]}]`. A toggle's call
// may say `"when": "on"` to be made only when the toggle comes on. A call to a component that has
// gone does nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/Event.h"

namespace engine {

namespace detail {

struct SceneCall {
  Handle<Component> target;
  std::string method;
  std::vector<Value> args;
  bool onlyWhenOn = false;
  void operator()() const {
    if (Component* c = target.get()) c->CallByName(method, args, "scene binding");
  }
};

bool ReadSceneCall(const nlohmann::ordered_json& j, SceneCall& out, FieldReader& r, const std::string& at, bool mayBeWhenOn);

}  // namespace detail

template <class... Args>
struct FieldCodec<Event<Args...>> {
  static const char* TypeName() { return "list of calls"; }
  static bool Read(const nlohmann::ordered_json& j, Event<Args...>& out, FieldReader& r, const std::string& at) {
    if (!j.is_array()) return r.Fault(at, "expected a list of calls, found " + j.dump()), false;
    constexpr bool kToggle = std::is_same_v<Event<Args...>, Event<bool>>;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      detail::SceneCall call;
      if (!detail::ReadSceneCall(j[i], call, r, at + "/" + std::to_string(i), kToggle)) {
        ok = false;
        continue;
      }
      out.AddListener([call](Args... args) {
        if constexpr (kToggle) {
          if (call.onlyWhenOn && !(args && ...)) return;
        }
        call();
      });
    }
    return ok;
  }
  // The calls live on as plain callbacks; a tool that saves scenes keeps its own list of them.
  static nlohmann::ordered_json Write(const Event<Args...>&, FieldWriter&) { return nlohmann::ordered_json::array(); }
};

}  // namespace engine

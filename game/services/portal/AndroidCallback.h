#pragma once
// The Java proxy handed to the portal plug-in with each asynchronous call: the plug-in answers
// through its "OnCallback"(code, errorMessage, json). Only a success with a JSON text is decoded;
// a failure code carries no data even when JSON came with it. JSON that cannot be decoded turns
// the answer into a failure, ERROR_UNKNOWN with the decoder's reason, rather than a success with
// empty data that a caller would take for the portal's word.
//
// The plug-in is outside the game, so its answers are checked: only the first answer counts, and
// one that comes once its bridge is destroyed (or on its way out) is dropped, since the caller
// went with the bridge.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/platform/android/JavaCallbackProxy.h"
#include "game/services/portal/Bridge.h"
#include "game/services/portal/Constants.h"
#include "game/services/portal/Result.h"

namespace game::OrvekMiravoGame {

template <class T>
class AndroidCallback final : public engine::JavaCallbackProxy {
 public:
  // JSON text to data; nothing, and the reason in `error`, when the text does not decode.
  using Decoder = std::function<std::optional<T>(std::string_view json, std::string& error)>;

  // `operation` names the call in the log.
  AndroidCallback(std::string interfaceName, std::string operation, engine::Handle<Bridge> bridge,
                  ResultAction<T> callerAction, Decoder decoder)
      : JavaCallbackProxy(std::move(interfaceName)),
        action(std::move(callerAction)),
        ProcessData(std::move(decoder)),
        operation_(std::move(operation)),
        bridge_(bridge) {}

  ResultAction<T> action;
  Decoder ProcessData;

 protected:
  void OnCallback(int32_t code, std::string errorMessage, std::optional<std::string> json) override {
    if (answered_) {
      engine::Log::Warningf("{}: the portal answered again (code {}); only its first answer counts", operation_, code);
      return;
    }
    answered_ = true;
    if (!bridge_ || bridge_->destroyPending()) {
      engine::Log::Warningf("{}: the portal's answer (code {}) came after the bridge was destroyed; dropped",
                            operation_, code);
      return;
    }
    std::optional<T> data;
    if (code == Constants::SUCCESS && json && !json->empty() && ProcessData) {
      std::string error;
      data = ProcessData(*json, error);
      if (!data) {
        engine::Log::Errorf("{}: the portal's answer could not be decoded: {}", operation_, error);
        code = Constants::ERROR_UNKNOWN;
        errorMessage = std::move(error);
      }
    }
    if (action) action(Result<T>(code, std::move(errorMessage), std::move(data)));
  }

 private:
  std::string operation_;
  engine::Handle<Bridge> bridge_;
  bool answered_ = false;
};

}  // namespace game::OrvekMiravoGame

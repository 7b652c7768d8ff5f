/*
 * Forwards portal operations to a Java plug-in and brings its replies back in two ways. Operations
 * with a result action go through CallWithAnswer, whose proxy decodes the reply and runs the
 * action; the others return directly, with a plain default when the call fails. Connection changes
 * come separately as JSON events, which update isConnected and then reach the listener. Nearly
 * every operation passes through Plugin, which sets up the shared plug-in object on first need.
 */
#include "game/services/portal/AndroidBridge.h"

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "game/services/portal/JsonHelper.h"

namespace game::OrvekMiravoGame {

namespace {

// One constant serves both the method table and the registration with the plug-in, so the two
// names cannot drift apart.
constexpr const char* kEventMethod = "OnOrvekGamePortalServiceCallback";

template <class T>
std::optional<T> DecodeRecord(std::string_view json, std::string& error) {
  return JsonHelper::Decode<T>(json, error);
}

// Friends arrive as a list, hence FromJson, which gives a vector, where DecodeRecord gives a
// single record.
std::optional<std::vector<User>> DecodeFriends(std::string_view json, std::string& error) {
  engine::Log::Infof("GetFriends: {}", json);
  return JsonHelper::FromJson<User>(json, error);
}

}  // namespace

const engine::MethodTable& AndroidBridge::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable().Add(kEventMethod, &AndroidBridge::OnOrvekGamePortalServiceCallback);
  return table;
}

AndroidBridge::AndroidBridge()
    : BRIDGE_CLASS_NAME(world().Service<engine::BuildConfig>().settings.portalBridgeClass),
      callbackInterfaceName_(world().Service<engine::BuildConfig>().settings.portalCallbackInterface) {}

engine::AndroidJava& AndroidBridge::java() const { return world().Service<engine::AndroidJava>(); }

const engine::JavaObject* AndroidBridge::Plugin() {
  if (_bridge) return &_bridge;
  std::optional<engine::JavaObject> instance = java().CallStatic<engine::JavaObject>(BRIDGE_CLASS_NAME, "getInstance");
  // No value means the Java call itself failed; a null object means it ran but had no instance to
  // give. Neither is stored, so the next operation tries again.
  if (!instance) return nullptr;
  if (instance->isNull()) {
    engine::Log::Errorf("{}.getInstance() gave null: no portal plug-in to talk to", BRIDGE_CLASS_NAME);
    return nullptr;
  }
  // Once stored, the object is returned at the top of this method, so init and the callback
  // registration are not repeated.
  _bridge = *instance;
  java().Call<void>(_bridge, "init", java().CurrentActivity());
  // The plug-in gets the object's name as it is now; a later rename would not be passed on.
  java().Call<void>(_bridge, "registerServiceCallback", name(), kEventMethod);
  return &_bridge;
}

template <class T, class... A>
void AndroidBridge::CallWithAnswer(const char* method, ResultAction<T> action,
                                   typename AndroidCallback<T>::Decoder decoder, A&&... args) {
  // The proxy is made before the plug-in is looked up, so the failure path below can answer
  // through it too.
  auto proxy = std::make_shared<AndroidCallback<T>>(callbackInterfaceName_, method, engine::Handle<Bridge>(this),
                                                    std::move(action), std::move(decoder));
  const engine::JavaObject* plugin = Plugin();
  if (plugin && java().Call<void>(*plugin, method, std::forward<A>(args)..., proxy)) return;
  std::string why = plugin ? "the portal plug-in refused the call: " + java().lastError()
                           : std::string("the portal plug-in is not there");
  // The failure takes the same route as a real answer. With no plug-in, the action receives
  // ERROR_SERVICE_IS_UNAVAILABLE, the text "the portal plug-in is not there" and no data.
  java().InvokeProxy(proxy, "OnCallback",
                     {engine::ToJava(Constants::ERROR_SERVICE_IS_UNAVAILABLE), engine::ToJava(std::move(why)),
                      engine::ToJava(engine::JavaNull{})});
}

void AndroidBridge::SetCallbackListener(OnBridgeCallbackListener listener) {
  // Called only for its side effect: the plug-in must be registered before it can report events. A
  // new listener replaces the previous one.
  Plugin();
  onBridgeCallbackListener = std::move(listener);
}

bool AndroidBridge::IsConnected() {
  Plugin();
  // This is the state from the last connect or disconnect event, not a fresh query, so it stays
  // false until a connect event arrives.
  return isConnected;
}

void AndroidBridge::Connect() {
  if (const engine::JavaObject* plugin = Plugin()) java().Call<void>(*plugin, "connect");
}

void AndroidBridge::Disconnect() {
  if (const engine::JavaObject* plugin = Plugin()) java().Call<void>(*plugin, "disconnect");
}

void AndroidBridge::CheckVersion(ResultAction<Version> action) {
  CallWithAnswer<Version>("checkVersion", std::move(action), DecodeRecord<Version>);
}

bool AndroidBridge::IsNetworkConnected() {
  const engine::JavaObject* plugin = Plugin();
  // A missing plug-in or a failed call reads the same as no network.
  return plugin && java().Call<bool>(*plugin, "isNetworkConnected").value_or(false);
}

void AndroidBridge::Authenticate(ResultAction<Authentication> action) {
  CallWithAnswer<Authentication>("checkAuthenticate", std::move(action), DecodeRecord<Authentication>);
}

void AndroidBridge::ReportAchievement(const std::string& code, int32_t progress, ResultAction<Achievement> action) {
  CallWithAnswer<Achievement>("reportAchievement", std::move(action), DecodeRecord<Achievement>, code, progress);
}

void AndroidBridge::SendStatistics(const std::string& type, const std::string& value,
                                   ResultAction<std::monostate> action) {
  // There is no decoder, so a success reaches the action without data.
  CallWithAnswer<std::monostate>("sendStatistics", std::move(action), nullptr, type, value);
}

void AndroidBridge::GetFriends(ResultAction<std::vector<User>> action) {
  CallWithAnswer<std::vector<User>>("getFriends", std::move(action), DecodeFriends);
}

std::string AndroidBridge::GetApplicationId() {
  const engine::JavaObject* plugin = Plugin();
  return plugin ? java().Call<std::string>(*plugin, "getApplicationId").value_or("") : std::string();
}

int64_t AndroidBridge::GetServerTime() {
  const engine::JavaObject* plugin = Plugin();
  // 0 stands for a missing plug-in or a failed call as well, so callers cannot tell these from a
  // returned 0.
  return plugin ? java().Call<int64_t>(*plugin, "getServerTime").value_or(0) : 0;
}

bool AndroidBridge::StartMiravoGame(bool finish) {
  const engine::JavaObject* plugin = Plugin();
  return plugin && java().Call<bool>(*plugin, "launchMiravoGame", finish).value_or(false);
}

void AndroidBridge::OpenWiFiSettings(bool finish) {
  if (const engine::JavaObject* plugin = Plugin()) java().Call<void>(*plugin, "openWiFiSettings", finish);
}

bool AndroidBridge::LaunchApp(const std::string& packageName, bool finish) {
  const engine::JavaObject* plugin = Plugin();
  return plugin && java().Call<bool>(*plugin, "launchApp", packageName, finish).value_or(false);
}

void AndroidBridge::OnOrvekGamePortalServiceCallback(std::string message) {
  engine::Log::Info("Callback: " + message);
  std::string error;
  // A message that does not decode is logged and dropped, leaving the connection state and the
  // listener untouched.
  std::optional<BridgeCallback> callback = JsonHelper::Decode<BridgeCallback>(message, error);
  if (!callback) {
    engine::Log::Warningf("Portal event ignored, it is not an event: {}", error);
    return;
  }
  // The flag changes before the listener runs, so a listener that calls IsConnected sees the new
  // state. Other commands leave the flag alone but are still passed on.
  if (callback->Command() == BridgeCallback::COMMAND_CONNECT) isConnected = true;
  else if (callback->Command() == BridgeCallback::COMMAND_DISCONNECT) isConnected = false;
  if (onBridgeCallbackListener) onBridgeCallbackListener(*callback);
}

void AndroidBridge::OnDestroy() { Disconnect(); }

}  // namespace game::OrvekMiravoGame

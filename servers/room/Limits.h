#pragma once
// The bounds every message is held to. They are far above what the game sends, so only a broken
// or hostile peer ever meets them.
#include <cstddef>
#include <cstdint>

namespace room {

inline constexpr uint8_t kProtocolVersion = 1;

inline constexpr size_t kMaxMessageBytes = 8 * 1024;
inline constexpr size_t kMaxStringBytes = 1024;   // any text inside a message
inline constexpr size_t kMaxNameBytes = 64;       // application id, region, lobby, room, nickname, method
inline constexpr size_t kMaxPathBytes = 128;      // a template's resource path
inline constexpr size_t kMaxListItems = 512;      // items of an array value, players, properties
inline constexpr size_t kMaxArguments = 16;       // arguments of one remote call, values of one stream tick
inline constexpr size_t kMaxProperties = 16;      // custom room properties

inline constexpr int32_t kMaxPlayersPerRoom = 16;
inline constexpr int32_t kViewsPerActor = 1000;   // actor n owns view ids n*1000 .. n*1000+999; below 1000: scene views
inline constexpr int32_t kMaxViewsPerObject = 16;
// A view placed in a scene: it belongs to the room, not to an actor.
inline constexpr bool IsSceneView(int32_t viewId) { return viewId > 0 && viewId < kViewsPerActor; }
inline constexpr int32_t kMaxActorsPerRoom = 2'000'000;  // actor numbers are never reused in a room

inline constexpr size_t kMaxBufferedCalls = 512;           // per room
inline constexpr size_t kMaxBufferedBytes = 256 * 1024;    // per room
// A peer that breaks rules this often within the window is dropped; a stray fault now and then is not.
inline constexpr int kRefusalsBeforeDrop = 8;
inline constexpr double kRefusalWindowSeconds = 10.0;

}  // namespace room

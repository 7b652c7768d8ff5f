/*
 * Turns a message into bytes and back by walking one field list in both directions: a record's
 * Fields hands its members to a visitor, and Writer and Reader are the two visitors, so their
 * overloads must mirror each other. Encode writes a four-byte header and then the fields. Decode
 * checks that header, makes an empty message of the kind it names and lets Reader fill it. Reader
 * keeps its first error and consumes nothing after it, so Decode needs to look at the error only
 * once, at the end.
 */
#include "servers/room/WireCodec.h"

#include <spdlog/fmt/fmt.h>

#include <bit>
#include <cstring>
#include <type_traits>

#include "servers/room/Limits.h"

namespace room {

namespace {

constexpr uint8_t kMagic0 = 'A', kMagic1 = 'R';

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Probes Fields with an int in place of a visitor, so a record qualifies when its Fields accepts
// an int lvalue, as a template over the visitor does.
template <class T>
concept HasFields = requires(T t, int& a) { t.Fields(a); };

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of continuation bytes; 99 marks a byte that cannot start a
    // character.
    size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 99;
    // i + extra is the index of the character's last byte, so this also refuses a text cut off
    // inside a character.
    if (extra == 99 || i + extra >= s.size()) return false;
    // Keeps the payload bits of the lead byte. For E2 82 AC, extra is 2, the mask is 0x0F and cp
    // starts at 2; the loop makes it 0x82 and then 0x20AC.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // The smallest code point that needs each length. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong; surrogates and values above 0x10FFFF are refused too.
    constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

class Writer {
 public:
  std::vector<uint8_t> out;

  template <class... T>
  void operator()(const T&... fields) {
    (Put(fields), ...);
  }

  void Put(bool v) { out.push_back(v ? 1 : 0); }
  void Put(uint8_t v) { out.push_back(v); }
  void Put(int32_t v) { PutU32(static_cast<uint32_t>(v)); }
  void Put(float v) { PutU32(std::bit_cast<uint32_t>(v)); }
  void Put(const std::string& s) {
    PutU16(s.size());
    out.insert(out.end(), s.begin(), s.end());
  }
  void Put(const engine::Vector2& v) { (*this)(v.x, v.y); }
  void Put(const engine::Vector3& v) { (*this)(v.x, v.y, v.z); }
  void Put(const engine::Quaternion& q) { (*this)(q.x, q.y, q.z, q.w); }
  template <class E>
    requires std::is_enum_v<E>
  void Put(E e) {
    // The underlying type sets the enum's width on the wire, so changing it changes the protocol.
    Put(static_cast<std::underlying_type_t<E>>(e));
  }
  void Put(const Value& v) {
    // The alternative's index is the kind byte, so reordering the alternatives of Value changes
    // the protocol.
    out.push_back(static_cast<uint8_t>(v.index()));
    std::visit([this](const auto& x) { Put(x); }, v);
  }
  template <class A, class B>
  void Put(const std::pair<A, B>& p) {
    (*this)(p.first, p.second);
  }
  template <class T>
  void Put(const std::vector<T>& list) {
    PutU16(list.size());
    for (const auto& item : list) Put(item);
  }
  template <HasFields T>
  void Put(const T& record) {
    // Fields is called on a non-const record because Reader fills records through it too; Writer
    // takes its arguments by const reference and changes nothing.
    const_cast<T&>(record).Fields(*this);
  }

 private:
  void PutU16(size_t n) {
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
  }
  void PutU32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  std::string error;
  bool ok() const { return error.empty(); }
  bool atEnd() const { return pos_ == in_.size(); }

  // A comma fold runs left to right, so the order in which Fields lists its members is their order
  // in the frame.
  template <class... T>
  void operator()(T&... fields) {
    (Get(fields), ...);
  }

  void Get(bool& v) {
    uint8_t b = 0;
    Get(b);
    // Only 0 and 1 are accepted, which leaves each bool a single encoding.
    if (b > 1) Fail(fmt::format("a bool of {}", b));
    v = b == 1;
  }
  void Get(uint8_t& v) {
    if (Need(1)) v = in_[pos_++];
  }
  void Get(int32_t& v) { v = static_cast<int32_t>(GetU32()); }
  void Get(float& v) { v = std::bit_cast<float>(GetU32()); }
  void Get(std::string& s) {
    size_t n = GetU16();
    if (n > kMaxStringBytes) return Fail(fmt::format("a text of {} bytes (at most {})", n, kMaxStringBytes));
    if (!Need(n)) return;
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    if (!ValidUtf8(s)) Fail("a text that is not UTF-8");
  }
  void Get(engine::Vector2& v) { (*this)(v.x, v.y); }
  void Get(engine::Vector3& v) { (*this)(v.x, v.y, v.z); }
  void Get(engine::Quaternion& q) { (*this)(q.x, q.y, q.z, q.w); }
  template <class E>
    requires std::is_enum_v<E>
  void Get(E& e) {
    std::underlying_type_t<E> raw{};
    Get(raw);
    e = static_cast<E>(raw);
  }
  void Get(Value& v) {
    uint8_t kind = 0;
    Get(kind);
    if (!ok()) return;
    if (kind >= std::variant_size_v<Value>) return Fail(fmt::format("a value of unknown kind {}", kind));
    GetAlternative(v, kind, std::make_index_sequence<std::variant_size_v<Value>>{});
  }
  template <class A, class B>
  void Get(std::pair<A, B>& p) {
    (*this)(p.first, p.second);
  }
  template <class T>
  void Get(std::vector<T>& list) {
    size_t n = GetU16();
    if (n > kMaxListItems) return Fail(fmt::format("a list of {} items (at most {})", n, kMaxListItems));
    list.clear();
    // The list grows item by item and stops at the first failure, so a count larger than the frame
    // can fill does not run to its end.
    for (size_t i = 0; i < n && ok(); ++i) Get(list.emplace_back());
  }
  template <HasFields T>
  void Get(T& record) {
    record.Fields(*this);
  }

  // The first reason wins, since later ones would only follow from it. Moving to the end leaves
  // nothing more to read.
  void Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    pos_ = in_.size();
  }

 private:
  // Turns the runtime kind into a compile-time index: the fold compares it with each I, and only
  // the match emplaces its alternative and reads into it. The caller has to check the range first,
  // because a kind without a match would leave v as it was.
  template <size_t... I>
  void GetAlternative(Value& v, uint8_t kind, std::index_sequence<I...>) {
    ((kind == I ? (void)Get(v.emplace<I>()) : (void)0), ...);
  }
  bool Need(size_t n) {
    if (!ok()) return false;
    // pos_ never passes the end, so the subtraction cannot wrap, whatever n is.
    if (in_.size() - pos_ < n) {
      Fail("a frame that ends early");
      return false;
    }
    return true;
  }
  size_t GetU16() {
    if (!Need(2)) return 0;
    size_t n = in_[pos_] | (in_[pos_ + 1] << 8);
    pos_ += 2;
    return n;
  }
  uint32_t GetU32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    // The cast comes before the shift because a plain byte would be promoted to a signed int, and
    // a shift by 24 could reach its sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
  }

  std::span<const uint8_t> in_;
  size_t pos_ = 0;
};

// Finds the message type by its kOp, not its position, so the order of Message's alternatives is
// free. An op that no alternative carries gives an empty optional.
template <size_t... I>
std::optional<Message> MessageOf(Op op, std::index_sequence<I...>) {
  std::optional<Message> made;
  ((std::variant_alternative_t<I, Message>::kOp == op ? (void)made.emplace(std::in_place_index<I>) : (void)0), ...);
  return made;
}

}  // namespace

const char* OpName(Op op) {
  switch (op) {
    case Op::Hello: return "Hello";
    case Op::AskRegion: return "AskRegion";
    case Op::JoinLobby: return "JoinLobby";
    case Op::JoinRandom: return "JoinRandom";
    case Op::CreateRoom: return "CreateRoom";
    case Op::JoinRoom: return "JoinRoom";
    case Op::LeaveRoom: return "LeaveRoom";
    case Op::SetNickname: return "SetNickname";
    case Op::SetRoom: return "SetRoom";
    case Op::Instantiate: return "Instantiate";
    case Op::Destroy: return "Destroy";
    case Op::Rpc: return "Rpc";
    case Op::Stream: return "Stream";
    case Op::StatusQuery: return "StatusQuery";
    case Op::Welcome: return "Welcome";
    case Op::RegionAnswer: return "RegionAnswer";
    case Op::JoinedLobby: return "JoinedLobby";
    case Op::JoinFailed: return "JoinFailed";
    case Op::JoinedRoom: return "JoinedRoom";
    case Op::LeftRoom: return "LeftRoom";
    case Op::PlayerEntered: return "PlayerEntered";
    case Op::PlayerLeft: return "PlayerLeft";
    case Op::MasterChanged: return "MasterChanged";
    case Op::RoomChanged: return "RoomChanged";
    case Op::NicknameChanged: return "NicknameChanged";
    case Op::Instantiated: return "Instantiated";
    case Op::Destroyed: return "Destroyed";
    case Op::RpcFrom: return "RpcFrom";
    case Op::StreamFrom: return "StreamFrom";
    case Op::Refused: return "Refused";
    case Op::Status: return "Status";
  }
  // The switch has no default, so a compiler can warn about an Op without a name; this line serves
  // numbers that no enumerator has.
  return "?";
}

std::vector<uint8_t> WireCodec::Encode(const Message& message) {
  Writer w;
  w.out = {kMagic0, kMagic1, kProtocolVersion, static_cast<uint8_t>(OpOf(message))};
  std::visit([&](const auto& m) { w.Put(m); }, message);
  // out is a member of w, not a local variable, so without the move it would be copied.
  return std::move(w.out);
}

Decoded WireCodec::Decode(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxMessageBytes)
    return {std::nullopt, fmt::format("a frame of {} bytes (at most {})", bytes.size(), kMaxMessageBytes)};
  if (bytes.size() < 4 || bytes[0] != kMagic0 || bytes[1] != kMagic1) return {std::nullopt, "not a room-protocol frame"};
  // Checked before the kind, so a peer with another version is told about the version and not
  // about an unknown kind.
  if (bytes[2] != kProtocolVersion)
    return {std::nullopt, fmt::format("protocol version {} (this service speaks {})", bytes[2], kProtocolVersion)};
  auto op = static_cast<Op>(bytes[3]);
  std::optional<Message> message = MessageOf(op, std::make_index_sequence<std::variant_size_v<Message>>{});
  if (!message) return {std::nullopt, fmt::format("an unknown message kind {}", bytes[3])};
  Reader r(bytes.subspan(4));
  std::visit([&](auto& m) { r.Get(m); }, *message);
  // A failed read has already moved to the end, so bytes can be left over only after a message
  // that was read in full.
  if (r.ok() && !r.atEnd()) r.Fail("bytes after the end of the message");
  if (!r.ok()) return {std::nullopt, fmt::format("{}: {}", OpName(op), r.error)};
  return {std::move(message), {}};
}

}  // namespace room

// room_load: simulated two-player rooms against archery-room-server over real UDP. Each player
// creates its rig object, streams it 20 times a second and sends one reliable remote call a second
// to the other player; every stream tick and call carries its send time, so the receiver measures
// the relay latency, and the calls sent and received in the measured window are counted.
// The server's CPU time over the measured window comes from /proc when --server-pid is given.
#include <CLI/CLI.hpp>
#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "servers/room/EnetAddress.h"
#include "servers/room/Limits.h"
#include "servers/room/WireCodec.h"

namespace {

using Clock = std::chrono::steady_clock;
using room::Message;

int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// The clock reading as eight raw bytes in this machine's own order. Sender and receiver are both
// bots of this process, so they share the byte order and the steady clock.
std::vector<uint8_t> Stamp(int64_t ns) {
  std::vector<uint8_t> b(8);
  std::memcpy(b.data(), &ns, 8);
  return b;
}
// Gives 0 for a value that is not an eight-byte blob, and Measuring turns 0 away, so an unreadable
// stamp never becomes a latency.
int64_t StampOf(const engine::Value& v) {
  int64_t ns = 0;
  if (auto* b = std::get_if<std::vector<uint8_t>>(&v); b && b->size() == 8) std::memcpy(&ns, b->data(), 8);
  return ns;
}

struct Options {
  std::vector<std::string> servers{"127.0.0.1:5055"};
  std::string appId = "archery-local-app";
  int rooms = 100;
  int threads = 2;
  double seconds = 10;
  int streamRate = 20;
  double callEvery = 1.0;
  int serverPid = 0;
};

// With 100 rooms on 2 threads, a driver has 100 bots and starts its last connect 0.1 s after the
// first.
constexpr int64_t kConnectsPerSecond = 1000;  // per driver thread

// One simulated player, used by its driver's thread alone while that runs, so its fields need no
// locks.
struct Bot {
  ENetPeer* peer = nullptr;
  ENetAddress server{};
  int64_t connectAt = 0;
  int room = 0;
  bool creator = false;
  bool inRoom = false;
  bool partnered = false;
  bool dropped = false;
  // Doubles as the guest's join state: -1 means a join may be sent once nextJoinTry has passed, 0
  // that none is due, and JoinedRoom puts the real number here.
  int32_t actor = 0;
  int32_t view = 0;
  int64_t trafficFrom = 0, nextStream = 0, nextCall = 0, nextJoinTry = 0;
  int32_t sentCalls = 0;    // sent in the measured window
  int32_t windowCalls = 0;  // received, of those the partner sent in the window
};

// What the threads share while the drivers run: drivers count up ready and dropped, and main sets
// the window and the stop flag.
struct Shared {
  std::atomic<int> ready{0};
  std::atomic<int> dropped{0};
  std::atomic<int64_t> measureFrom{0};
  std::atomic<int64_t> measureUntil{0};
  std::atomic<bool> stop{false};
};

// Latencies are in microseconds. Each driver fills its own, and main merges them after the threads
// have ended.
struct Result {
  std::vector<uint32_t> streamUs, callUs;
  int64_t streamsSent = 0, streamsReceived = 0, callsReceived = 0;
  int readyRooms = 0;
};

class Driver {
 public:
  // Both players of a room live in the same driver, hence two peers per room on one socket, with
  // two channels and no bandwidth limit.
  Driver(const Options& o, Shared& shared, int firstRoom, int rooms) : o_(o), shared_(shared) {
    host_ = enet_host_create(nullptr, static_cast<size_t>(rooms) * 2, 2, 0, 0);
    if (!host_) throw std::runtime_error("cannot open a client UDP socket");
    int64_t start = NowNs();
    for (int r = firstRoom; r < firstRoom + rooms; ++r)
      for (bool creator : {true, false}) {
        Bot& bot = bots_.emplace_back();
        bot.room = r;
        bot.creator = creator;
        // Both players of a room must reach the same server, so the room number picks it: with two
        // servers, room 5 goes to the second. The dereference relies on main having parsed every
        // address already.
        room::ToEnetAddress(*room::ParseHostPort(o.servers[static_cast<size_t>(r) % o.servers.size()]), bot.server);
        // A burst of thousands of connects overflows socket buffers; a steady stream does not.
        bot.connectAt = start + static_cast<int64_t>(bots_.size()) * 1'000'000'000LL / kConnectsPerSecond;
      }
  }
  ~Driver() { enet_host_destroy(host_); }

  // Runs on its own thread until stop is set, and is called once, since it moves the result out.
  Result Run() {
    while (!shared_.stop) {
      int64_t now = NowNs();
      for (size_t i = 0; i < bots_.size(); ++i) Tick(bots_[i], i, now);
      enet_host_flush(host_);
      ENetEvent e;
      // Waits at most 1 ms for an event, which keeps the loop from spinning yet lets the bots tick
      // on time; the inner loop then drains what is queued without waiting.
      int got = enet_host_service(host_, &e, 1);
      while (got > 0) {
        Handle(e);
        got = enet_host_check_events(host_, &e);
      }
    }
    for (Bot& bot : bots_) {
      // Only the creator counts, so a room adds one, not two. A room whose creator was dropped is
      // not held.
      if (bot.partnered && !bot.dropped) result_.readyRooms += bot.creator ? 1 : 0;
      result_.callsReceived += bot.windowCalls;
    }
    return std::move(result_);
  }

  // Reads plain counters that the driver's thread writes, so call it only after that thread is
  // joined.
  int64_t CallsSentInWindow() const {
    int64_t n = 0;
    for (const Bot& b : bots_) n += b.sentCalls;
    return n;
  }

 private:
  void Send(Bot& bot, const Message& m) {
    room::SendFrame(bot.peer, room::ChannelOf(room::OpOf(m)), room::WireCodec::Encode(m));
  }

  // The window includes its start and excludes its end; a start of 0 means it has not opened. The
  // start is read first because main stores it last: whoever sees it also sees the end.
  bool Measuring(int64_t now) const {
    int64_t from = shared_.measureFrom, until = shared_.measureUntil;
    return from > 0 && now >= from && now < until;
  }

  // Moves one bot on by whatever is due: connect first, then the guest's join, then traffic once
  // both players are in the room.
  void Tick(Bot& bot, size_t index, int64_t now) {
    if (bot.dropped) return;
    if (!bot.peer) {
      if (now < bot.connectAt) return;
      // This only starts the handshake; Handle hears of its outcome. The index stored in the peer
      // is how an event finds its bot again.
      bot.peer = enet_host_connect(host_, &bot.server, 2, 0);
      if (!bot.peer) throw std::runtime_error("no free ENet peer");
      bot.peer->data = reinterpret_cast<void*>(index);
      return;
    }
    // Clearing actor to 0 keeps one join outstanding at a time; JoinFailed sets it back to -1 for
    // another try.
    if (!bot.creator && !bot.inRoom && bot.actor == -1 && now >= bot.nextJoinTry) {
      bot.actor = 0;
      Send(bot, room::JoinRoom{"load-" + std::to_string(bot.room)});
    }
    int64_t until = shared_.measureUntil;
    // Before the window is set, until is 0 and traffic flows as a warm-up. After the window
    // nothing more is sent, so main's last wait only collects late arrivals.
    if (!bot.partnered || now < bot.trafficFrom || (until > 0 && now > until)) return;
    if (now >= bot.nextStream) {
      // Steps from the due time, not from now, so a late tick does not lower the average rate. At
      // 20 a second the step is 50 ms.
      bot.nextStream += 1'000'000'000LL / o_.streamRate;
      Send(bot, room::Stream{bot.view, {Stamp(now), 1.5f, 0.25f}});
      if (Measuring(now)) ++result_.streamsSent;
    }
    if (now >= bot.nextCall) {
      bot.nextCall += static_cast<int64_t>(o_.callEvery * 1e9);
      // One decision sets both the sender's count and the flag inside the call, so the receiver
      // counts exactly the calls the sender did, even those that land after the window closes.
      bool measured = Measuring(now);
      Send(bot, room::Rpc{bot.view, "OnLoadTick", room::Target::Others,
                          {int32_t{measured ? 1 : 0}, Stamp(now)}});
      if (measured) ++bot.sentCalls;
    }
  }

  void Handle(const ENetEvent& e) {
    Bot& bot = bots_[reinterpret_cast<size_t>(e.peer->data)];
    if (e.type == ENET_EVENT_TYPE_CONNECT) {
      Send(bot, room::Hello{o_.appId, bot.creator ? "host" : "guest"});
      return;
    }
    // ENet reports a connect that failed this way too, so it counts as dropped. The flag also
    // keeps Tick from using the dead peer again.
    if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
      if (!bot.dropped) shared_.dropped++;
      bot.dropped = true;
      return;
    }
    if (e.type != ENET_EVENT_TYPE_RECEIVE) return;
    int64_t now = NowNs();
    room::Decoded d = room::WireCodec::Decode({e.packet->data, e.packet->dataLength});
    // ENet leaves a received packet to the application to free; doing it before the check below
    // covers frames that do not decode.
    enet_packet_destroy(e.packet);
    if (!d.message) return;
    std::visit([&](const auto& m) { On(bot, m, now); }, *d.message);
  }

  // Catches the message types without a handler of their own; for the others the plain overloads
  // below win.
  template <class M>
  void On(Bot&, const M&, int64_t) {}
  void On(Bot& bot, const room::Welcome&, int64_t now) {
    if (bot.creator) {
      room::RoomOptions options;
      options.maxPlayers = 2;
      Send(bot, room::CreateRoom{"load-" + std::to_string(bot.room), options});
    } else {
      bot.actor = -1;  // join when the creator's room exists
      bot.nextJoinTry = now + 50'000'000;
    }
  }
  // The creator's room may not exist yet, so the guest tries again 100 ms later, for as long as it
  // takes.
  void On(Bot& bot, const room::JoinFailed&, int64_t now) {
    bot.actor = -1;
    bot.nextJoinTry = now + 100'000'000;
  }
  void On(Bot& bot, const room::JoinedRoom& m, int64_t now) {
    bot.inRoom = true;
    bot.actor = m.actor;
    // Spaces the ids by actor, so the two players' objects never share one.
    bot.view = m.actor * room::kViewsPerActor + 1;
    Send(bot, room::Instantiate{"Prefab/Player_Mul1", bot.view, 1, {}, {}});
    // The second to arrive finds two players listed here; the first learns of it from
    // PlayerEntered. Either way each bot gets to Partnered.
    if (m.players.size() == 2) Partnered(bot, now);
  }
  void On(Bot& bot, const room::PlayerEntered&, int64_t now) { Partnered(bot, now); }
  void Partnered(Bot& bot, int64_t now) {
    bot.partnered = true;
    // Streams travel apart from the reliable channel: give the object's creation a head start.
    bot.trafficFrom = now + 300'000'000;
    // Spreads the rooms out so that they do not all send at once: room 120 starts its streams 20
    // ms in and its calls 120 ms in.
    bot.nextStream = bot.trafficFrom + (bot.room % 50) * 1'000'000;
    bot.nextCall = bot.trafficFrom + (bot.room % 1000) * 1'000'000;
    if (bot.creator) shared_.ready++;
  }
  // The send time decides, not the arrival: a tick sent in the window counts even if it lands
  // after the end, and one sent before the start does not.
  void On(Bot&, const room::StreamFrom& m, int64_t now) {
    int64_t sent = m.values.empty() ? 0 : StampOf(m.values[0]);
    if (!Measuring(sent)) return;
    ++result_.streamsReceived;
    result_.streamUs.push_back(static_cast<uint32_t>((now - sent) / 1000));
  }
  void On(Bot& bot, const room::RpcFrom& m, int64_t now) {
    if (m.args.size() != 2) return;
    int64_t sent = StampOf(m.args[1]);
    bool measured = std::get<int32_t>(m.args[0]) == 1;
    if (measured) {
      ++bot.windowCalls;
      result_.callUs.push_back(static_cast<uint32_t>((now - sent) / 1000));
    }
  }
  void On(Bot&, const room::Refused& m, int64_t) { std::cerr << "refused: " << m.reason << "\n"; }

  const Options& o_;
  Shared& shared_;
  ENetHost* host_ = nullptr;
  std::vector<Bot> bots_;
  Result result_;
};

// User plus system time so far, or 0 if the process cannot be read.
double ServerCpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The process name stands in parentheses and may itself hold spaces or a ')', so counting starts
  // after the last one. Skipping two characters lands on field 3; fields 14 and 15 are the user
  // and system clock ticks.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) {
      stime = std::stod(field);
      break;
    }
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Takes microseconds and returns milliseconds, reordering v on the way. For five samples and p =
// 0.5, k is 2, the third smallest; the min keeps p = 1 inside the list.
double Percentile(std::vector<uint32_t>& v, double p) {
  if (v.empty()) return 0;
  size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"Simulated two-player rooms against archery-room-server over UDP: rooms held, relay latency, lost calls."};
  app.add_option("--server", o.servers, "HOST:PORT of a room server; repeat to spread rooms over several")->capture_default_str();
  app.add_option("--app-id", o.appId, "the server's --app-id")->capture_default_str();
  app.add_option("--rooms", o.rooms, "two-player rooms to run")->check(CLI::PositiveNumber)->capture_default_str();
  app.add_option("--threads", o.threads, "driver threads (each one UDP socket)")->check(CLI::Range(1, 64))->capture_default_str();
  app.add_option("--seconds", o.seconds, "length of the measured window")->capture_default_str();
  app.add_option("--server-pid", o.serverPid, "the server's process id, for its CPU time over the window");
  CLI11_PARSE(app, argc, argv);
  if (!room::StartEnet()) return 1;
  for (const std::string& s : o.servers)
    if (!room::ParseHostPort(s)) {
      std::cerr << "--server wants HOST:PORT, got " << s << "\n";
      return 2;
    }

  Shared shared;
  std::vector<std::unique_ptr<Driver>> drivers;
  // Rounded up so that no room is left over: 5 rooms on 4 threads give 2 each, so three drivers
  // take 2, 2 and 1 and the fourth is not made.
  int per = (o.rooms + o.threads - 1) / o.threads;
  for (int t = 0, first = 0; t < o.threads && first < o.rooms; ++t, first += per)
    drivers.push_back(std::make_unique<Driver>(o, shared, first, std::min(per, o.rooms - first)));
  // Sized before the threads start, so each writes its own slot and the vector never moves under
  // them.
  std::vector<Result> results(drivers.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < drivers.size(); ++i) threads.emplace_back([&, i] { results[i] = drivers[i]->Run(); });

  // After a minute the run goes on with whatever rooms have formed.
  auto deadline = Clock::now() + std::chrono::seconds(60);
  while (shared.ready < o.rooms && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::cout << shared.ready << " of " << o.rooms << " rooms formed" << std::endl;
  std::this_thread::sleep_for(std::chrono::seconds(2));  // every room's traffic under way
  double cpuBefore = o.serverPid ? ServerCpuSeconds(o.serverPid) : 0;
  int64_t from = NowNs();
  // The end must be stored before the start, since a driver takes a nonzero start to mean that
  // both are set.
  shared.measureUntil = from + static_cast<int64_t>(o.seconds * 1e9);
  shared.measureFrom = from;
  std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
  // Read before the wait below, so the quiet seconds after the window do not count.
  double cpu = o.serverPid ? ServerCpuSeconds(o.serverPid) - cpuBefore : 0;
  std::this_thread::sleep_for(std::chrono::seconds(2));  // let the last reliable calls arrive
  shared.stop = true;
  for (auto& t : threads) t.join();

  Result all;
  int64_t callsSent = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    Result& r = results[i];
    all.streamUs.insert(all.streamUs.end(), r.streamUs.begin(), r.streamUs.end());
    all.callUs.insert(all.callUs.end(), r.callUs.begin(), r.callUs.end());
    all.streamsSent += r.streamsSent;
    all.streamsReceived += r.streamsReceived;
    all.callsReceived += r.callsReceived;
    all.readyRooms += r.readyRooms;
    callsSent += drivers[i]->CallsSentInWindow();
  }
  // Pools both kinds for the overall percentiles; with 20 ticks to each call, the streams dominate
  // them.
  std::vector<uint32_t> every = all.streamUs;
  every.insert(every.end(), all.callUs.begin(), all.callUs.end());
  std::printf("rooms held         %d of %d (%d clients dropped)\n", all.readyRooms, o.rooms, shared.dropped.load());
  std::printf("window             %.1f s\n", o.seconds);
  std::printf("stream ticks       %lld sent, %lld relayed (%.3f%% not arrived, unreliable)\n",
              static_cast<long long>(all.streamsSent), static_cast<long long>(all.streamsReceived),
              all.streamsSent ? 100.0 * static_cast<double>(all.streamsSent - all.streamsReceived) / static_cast<double>(all.streamsSent) : 0.0);
  std::printf("reliable calls     %lld sent, %lld received, %lld lost\n", static_cast<long long>(callsSent),
              static_cast<long long>(all.callsReceived), static_cast<long long>(callsSent - all.callsReceived));
  std::printf("relay latency      p50 %.3f ms  p99 %.3f ms  p99.9 %.3f ms  (streams p99 %.3f ms, calls p99 %.3f ms)\n",
              Percentile(every, 0.5), Percentile(every, 0.99), Percentile(every, 0.999), Percentile(all.streamUs, 0.99),
              Percentile(all.callUs, 0.99));
  // Can pass 100% when the server runs several threads: 15 CPU seconds in a 10 s window print as
  // 150%.
  if (o.serverPid)
    std::printf("server CPU         %.1f%% of one core\n", 100.0 * cpu / o.seconds);
  return 0;
}

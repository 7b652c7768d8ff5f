// archery-room-server: the multiplayer service the game's online matches meet in. It is the name
// server, the master with its lobbies and the rooms, all in one process; given --room-server it
// is the name server of those processes instead and spreads new rooms over them.
#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>

#include "servers/room/EnetServer.h"
#include "servers/room/Limits.h"

namespace {

// Runs the server on the calling thread until it is stopped, while a second thread waits for the
// stop signal. The options must have been checked already: main does that before calling.
int Serve(room::ServiceOptions service, room::EnetServerOptions options) {
  // Block the stop signals before any thread starts, so only the waiter below ever sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Copied out first because options is moved into the server below, and both values are still
  // needed for the messages after that.
  const std::string host = options.listen.host;
  const std::vector<std::string> roomServers = options.roomServers;
  room::EnetServer server(std::move(service), std::move(options));
  // Binding comes before the "listening on" line so that the line can name the actual port, even
  // when port 0 was asked for.
  const uint16_t port = server.Bind();
  std::thread waiter([&server, &stopSignals] {
    int signal = 0;
    // Takes the blocked signal as an ordinary return value, so the logging and Stop() run in
    // normal thread context, not inside a signal handler with its tight limits.
    sigwait(&stopSignals, &signal);
    spdlog::info("stopping on signal {}", signal);
    server.Stop();
  });
  std::cout << "listening on " << host << ":" << port << std::endl;
  for (const std::string& shard : roomServers) spdlog::info("name server for room server {}", shard);
  server.Run();
  // The waiter holds references to server and stopSignals, so it has to end before either goes out
  // of scope.
  waiter.join();
  spdlog::info("stopped with {} rooms and {} peers", server.service().roomCount(), server.service().peerCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  spdlog::set_default_logger(spdlog::stderr_color_mt("room"));
  spdlog::set_pattern("%Y-%m-%dT%H:%M:%S.%e %^%l%$ %v");

  CLI::App app{"The room service of the archery game's online matches: name server, lobbies and rooms over UDP."};
  // Defaults are set before the options are added, because capture_default_str copies the current
  // value into the help text.
  std::string listen = "127.0.0.1:5055";
  room::ServiceOptions service{.appId = "archery-local-app"};
  std::vector<std::string> roomServers;
  app.add_option("--listen", listen, "HOST:PORT to listen on (UDP); port 0 picks a free one")->capture_default_str();
  app.add_option("--app-id", service.appId, "the application id clients must present (the game's multiplayer.appId)")
      ->capture_default_str();
  app.add_option("--max-rooms", service.maxRooms, "rooms held at once; past it a create is refused")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--region", service.region, "the region this service answers for")->capture_default_str();
  app.add_option("--room-server", roomServers,
                 "HOST:PORT of a room server to send clients to (repeat for several); this process then only names them");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports --help through this exception as well; exit() prints the fitting text and
    // returns 0 for help, nonzero for a real error.
    return app.exit(error);
  }
  auto address = room::ParseHostPort(listen, true);
  if (!address) {
    std::cerr << "--listen wants HOST:PORT, got " << listen << "\n";
    return 2;
  }
  // Every address is checked before any socket is opened. Bad option values end with 2 here,
  // failures while serving with 1 below.
  for (const std::string& shard : roomServers)
    if (!room::ParseHostPort(shard)) {
      std::cerr << "--room-server wants HOST:PORT, got " << shard << "\n";
      return 2;
    }
  // The limit counts bytes, not characters, so an id with non-ASCII letters reaches it sooner.
  if (service.appId.empty() || service.appId.size() > room::kMaxNameBytes) {
    std::cerr << "--app-id must be 1 to " << room::kMaxNameBytes << " bytes\n";
    return 2;
  }
  try {
    return Serve(std::move(service), {.listen = *address, .roomServers = roomServers});
  } catch (const std::exception& error) {
    spdlog::error("{}", error.what());
    return 1;
  }
}

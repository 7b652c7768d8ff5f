// archery-record-server: keeps the players' win/loss records, the score boards and the current
// game versions, answers the game's form posts about them and shows the board as a web site.
#include <CLI/CLI.hpp>
#include <spdlog/async.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <thread>

#include "servers/record/HttpServer.h"
#include "servers/record/RecordRoutes.h"
#include "servers/record/RecordService.h"
#include "servers/record/RecordStore.h"
#include "servers/record/Text.h"
#include "servers/record/VersionCachingStore.h"
#include "servers/record/web/WebSite.h"

namespace {

// How soon a set-version run against the database reaches a running server.
constexpr std::chrono::seconds kVersionRefresh{1};

// Checked like the game's own Game and Version fields, so set-version cannot store a version
// that no request could ever match.
void CheckLabel(const std::string& what, const std::string& value, std::size_t maxBytes) {
  if (value.empty() || value.size() > maxBytes || !record::IsValidUtf8(value) || record::HasForbiddenCharacters(value)) {
    throw CLI::ValidationError(what, "must be 1 to " + std::to_string(maxBytes) +
                                         " bytes of UTF-8 without control or separator characters");
  }
}

// Each connection is a file descriptor; the soft limit (often 1,024) would cap them long before
// the connection cap does.
std::size_t RaiseDescriptorLimit(std::size_t wanted) {
  constexpr std::size_t kReserve = 64;  // the database, the log, the listening socket
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  getrlimit(RLIMIT_NOFILE, &limit);
  const std::size_t room = limit.rlim_cur > kReserve ? limit.rlim_cur - kReserve : 1;
  if (wanted <= room) return wanted;
  spdlog::warn("only {} file descriptors allowed: at most {} connections", limit.rlim_cur, room);
  return room;
}

int Serve(const std::string& db, const record::StoreOptions& storeOptions, const std::string& listen,
          const std::string& writeKey, record::ServerOptions options) {
  const auto address = record::ParseListenAddress(listen);
  if (!address) {
    std::cerr << "--listen wants HOST:PORT, got " << listen << "\n";
    return 2;
  }
  options.host = address->first;
  options.port = address->second;
  options.maxConnections = RaiseDescriptorLimit(options.maxConnections);

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);

  const std::unique_ptr<record::RecordStore> database = record::OpenStore(db, storeOptions);
  record::VersionCachingStore store(*database, kVersionRefresh);
  std::optional<std::string> key;
  if (!writeKey.empty()) key = writeKey;
  const record::RecordService service(store, key);
  const record::web::WebSite site(store);
  const record::Router router = record::MakeRecordRouter(service, site);
  record::HttpServer server(router, options);
  const int port = server.Bind();

  std::thread waiter([&server, &stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    spdlog::info("stopping on signal {}", signal);
    server.Stop();
  });

  const bool v6 = address->first.find(':') != std::string::npos;
  std::cout << "listening on " << (v6 ? "[" : "") << address->first << (v6 ? "]" : "") << ":" << port << std::endl;
  spdlog::info("serving {} with {}", db.substr(0, db.find(':')), key ? "a write key" : "no write key");

  server.Run();
  // Run() can also end without a signal (the socket failed); wake the waiter either way.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return 0;
}

// An empty key would turn the check off without a word; a server meant to guard its writes must
// not start open.
bool WriteKeyGivenEmpty(const CLI::Option& option) {
  const char* fromEnvironment = std::getenv("ARCHERY_RECORD_WRITE_KEY");
  return (fromEnvironment && *fromEnvironment == '\0' && option.count() == 0) ||
         (option.count() > 0 && option.as<std::string>().empty());
}

int Main(int argc, char** argv) {

  CLI::App app{"Keeps the archery game's win/loss records, score boards and current versions, and shows the board "
               "as a read-only web site (GET /)."};
  std::string db = "sqlite:records.db";
  std::string listen = "127.0.0.1:8080";
  std::string writeKey;
  record::ServerOptions options;
  record::StoreOptions storeOptions;
  app.add_option("--db", db, "sqlite:PATH, or a postgresql:// libpq URL")->capture_default_str();
  app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
  CLI::Option* writeKeyOption = app.add_option("--write-key", writeKey,
                 "require this X-Archery-Key header on UpdateScore and RecordUpdate (the environment variable "
                 "keeps it out of the process list)")
      ->envname("ARCHERY_RECORD_WRITE_KEY");
  app.add_option("--io-threads", options.ioThreads, "threads that serve the sockets (default: one per four cores, at most 4)");
  app.add_option("--storage-threads,--threads", options.storageThreads,
                 "threads that run requests against the database (--threads: the older name)")
      ->capture_default_str();
  app.add_option("--db-connections", storeOptions.reads.size,
                 "database connections for reads at most; a read waits up to 5 s for one")
      ->check(CLI::Range(1, 10000))
      ->capture_default_str();
  app.add_option("--max-connections", options.maxConnections,
                 "open connections at most; past it the longest idle one is closed")
      ->capture_default_str();

  CLI::App* setVersion = app.add_subcommand("set-version", "store the current version of a game and exit");
  std::string game;
  std::string version;
  setVersion->add_option("GAME", game, "the Game field the game sends, e.g. Archery")->required();
  setVersion->add_option("VERSION", version, "the version text that CheckVersion answers 1 for")->required();
  setVersion->add_option("--db", db, "sqlite:PATH, or a postgresql:// libpq URL")->capture_default_str();

  try {
    app.parse(argc, argv);
    if (WriteKeyGivenEmpty(*writeKeyOption)) {
      throw CLI::ValidationError("--write-key", "is empty (ARCHERY_RECORD_WRITE_KEY too); leave it unset to run without one");
    }
    if (setVersion->parsed()) {
      CheckLabel("GAME", game, record::kMaxGameBytes);
      CheckLabel("VERSION", version, record::kMaxVersionBytes);
    }
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  }

  try {
    if (setVersion->parsed()) {
      record::OpenStore(db)->SetVersion(game, version);
      std::cout << "current version of " << game << " is now " << version << std::endl;
      return 0;
    }
    return Serve(db, storeOptions, listen, writeKey, options);
  } catch (const std::exception& error) {
    spdlog::error("{}", error.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Blocked before any thread starts (the log's own too), so that every thread inherits the mask
  // and only the server's waiter ever sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // One line per request: the lines are queued and written by a thread of their own, so a
  // request never waits on stderr. A full queue makes requests wait rather than lose lines.
  spdlog::init_thread_pool(64 * 1024, 1);
  spdlog::set_default_logger(std::make_shared<spdlog::async_logger>(
      "record", std::make_shared<spdlog::sinks::stderr_color_sink_mt>(), spdlog::thread_pool(),
      spdlog::async_overflow_policy::block));
  spdlog::set_pattern("%Y-%m-%dT%H:%M:%S.%e %^%l%$ %v");
  const int code = Main(argc, argv);
  spdlog::shutdown();
  return code;
}

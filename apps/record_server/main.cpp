// archery-record-server: keeps the players' win/loss records, the score boards and the current
// game versions, answers the game's form posts about them and shows the board as a web site.
#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <thread>

#include "servers/record/HttpServer.h"
#include "servers/record/RecordService.h"
#include "servers/record/RecordStore.h"
#include "servers/record/Text.h"

namespace {

// Checked like the game's own Game and Version fields, so set-version cannot store a version
// that no request could ever match.
void CheckLabel(const std::string& what, const std::string& value, std::size_t maxBytes) {
  if (value.empty() || value.size() > maxBytes || !record::IsValidUtf8(value) || record::HasForbiddenCharacters(value)) {
    throw CLI::ValidationError(what, "must be 1 to " + std::to_string(maxBytes) +
                                         " bytes of UTF-8 without control or separator characters");
  }
}

int Serve(const std::string& db, const std::string& listen, const std::string& writeKey, std::size_t threads) {
  const auto address = record::ParseListenAddress(listen);
  if (!address) {
    std::cerr << "--listen wants HOST:PORT, got " << listen << "\n";
    return 2;
  }

  // Block the stop signals before any thread starts, so that every thread inherits the mask and
  // only the waiter below ever sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const std::unique_ptr<record::RecordStore> store = record::OpenStore(db);
  record::ServerOptions options{.host = address->first, .port = address->second, .writeKey = std::nullopt,
                                .threads = threads};
  if (!writeKey.empty()) options.writeKey = writeKey;
  record::HttpServer server(*store, options);
  const int port = server.Bind();

  std::thread waiter([&server, &stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    spdlog::info("stopping on signal {}", signal);
    server.Stop();
  });

  const bool v6 = address->first.find(':') != std::string::npos;
  std::cout << "listening on " << (v6 ? "[" : "") << address->first << (v6 ? "]" : "") << ":" << port << std::endl;
  spdlog::info("serving {} with {}", db.substr(0, db.find(':')), options.writeKey ? "a write key" : "no write key");

  server.Run();
  // Run() can also end without a signal (the socket failed); wake the waiter either way.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  spdlog::set_default_logger(spdlog::stderr_color_mt("record"));
  spdlog::set_pattern("%Y-%m-%dT%H:%M:%S.%e %^%l%$ %v");

  CLI::App app{"Keeps the archery game's win/loss records, score boards and current versions, and shows the board "
               "as a read-only web site (GET /)."};
  std::string db = "sqlite:records.db";
  std::string listen = "127.0.0.1:8080";
  std::string writeKey;
  std::size_t threads = 0;
  app.add_option("--db", db, "sqlite:PATH, or a postgresql:// libpq URL")->capture_default_str();
  app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
  app.add_option("--write-key", writeKey,
                 "require this X-Archery-Key header on UpdateScore and RecordUpdate (the environment variable "
                 "keeps it out of the process list)")
      ->envname("ARCHERY_RECORD_WRITE_KEY");
  app.add_option("--threads", threads, "request threads, one per open connection (default: the larger of 128 and 8 per core)");

  CLI::App* setVersion = app.add_subcommand("set-version", "store the current version of a game and exit");
  std::string game;
  std::string version;
  setVersion->add_option("GAME", game, "the Game field the game sends, e.g. Archery")->required();
  setVersion->add_option("VERSION", version, "the version text that CheckVersion answers 1 for")->required();
  setVersion->add_option("--db", db, "sqlite:PATH, or a postgresql:// libpq URL")->capture_default_str();

  try {
    app.parse(argc, argv);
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
    return Serve(db, listen, writeKey, threads);
  } catch (const std::exception& error) {
    spdlog::error("{}", error.what());
    return 1;
  }
}

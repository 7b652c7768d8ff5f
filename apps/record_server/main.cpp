// archery-record-server: keeps the players' win/loss records, the score boards and the current
// game versions, and answers the game's form posts about them.
#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <thread>

#include "archery/record/http_server.hpp"
#include "archery/record/service.hpp"
#include "archery/record/store.hpp"
#include "archery/record/text.hpp"

namespace record = archery::record;

namespace {

// Checked like the game's own Game and Version fields, so set-version cannot store a version
// that no request could ever match.
void check_label(const std::string& what, const std::string& value, std::size_t max_bytes) {
  if (value.empty() || value.size() > max_bytes || !record::is_valid_utf8(value) ||
      record::has_forbidden_characters(value)) {
    throw CLI::ValidationError(what, "must be 1 to " + std::to_string(max_bytes) +
                                         " bytes of UTF-8 without control or separator characters");
  }
}

int serve(const std::string& db, const std::string& listen, const std::string& write_key, std::size_t threads) {
  const auto address = record::parse_listen_address(listen);
  if (!address) {
    std::cerr << "--listen wants HOST:PORT, got " << listen << "\n";
    return 2;
  }

  // Block the stop signals before any thread starts, so that every thread inherits the mask and
  // only the waiter below ever sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  const std::unique_ptr<record::RecordStore> store = record::open_store(db);
  record::ServerOptions options{.host = address->first, .port = address->second, .write_key = std::nullopt,
                                .threads = threads};
  if (!write_key.empty()) options.write_key = write_key;
  record::HttpServer server(*store, options);
  const int port = server.bind();

  std::thread waiter([&server, &stop_signals] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    spdlog::info("stopping on signal {}", signal);
    server.stop();
  });

  const bool v6 = address->first.find(':') != std::string::npos;
  std::cout << "listening on " << (v6 ? "[" : "") << address->first << (v6 ? "]" : "") << ":" << port << std::endl;
  spdlog::info("serving {} with {}", db.substr(0, db.find(':')), options.write_key ? "a write key" : "no write key");

  server.run();
  // run() can also end without a signal (the socket failed); wake the waiter either way.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  spdlog::set_default_logger(spdlog::stderr_color_mt("record"));
  spdlog::set_pattern("%Y-%m-%dT%H:%M:%S.%e %^%l%$ %v");

  CLI::App app{"Keeps the archery game's win/loss records, score boards and current versions."};
  std::string db = "sqlite:records.db";
  std::string listen = "127.0.0.1:8080";
  std::string write_key;
  std::size_t threads = 0;
  app.add_option("--db", db, "sqlite:PATH, or a postgresql:// libpq URL")->capture_default_str();
  app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
  app.add_option("--write-key", write_key,
                 "require this X-Archery-Key header on UpdateScore and RecordUpdate (the environment variable "
                 "keeps it out of the process list)")
      ->envname("ARCHERY_RECORD_WRITE_KEY");
  app.add_option("--threads", threads, "request threads, one per open connection (default: the larger of 128 and 8 per core)");

  CLI::App* set_version = app.add_subcommand("set-version", "store the current version of a game and exit");
  std::string game;
  std::string version;
  set_version->add_option("GAME", game, "the Game field the game sends, e.g. Archery")->required();
  set_version->add_option("VERSION", version, "the version text that CheckVersion answers 1 for")->required();
  set_version->add_option("--db", db, "sqlite:PATH, or a postgresql:// libpq URL")->capture_default_str();

  try {
    app.parse(argc, argv);
    if (set_version->parsed()) {
      check_label("GAME", game, record::max_game_bytes);
      check_label("VERSION", version, record::max_version_bytes);
    }
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  }

  try {
    if (set_version->parsed()) {
      record::open_store(db)->set_version(game, version);
      std::cout << "current version of " << game << " is now " << version << std::endl;
      return 0;
    }
    return serve(db, listen, write_key, threads);
  } catch (const std::exception& error) {
    spdlog::error("{}", error.what());
    return 1;
  }
}

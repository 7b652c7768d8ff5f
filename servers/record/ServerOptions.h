#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "servers/record/RequestParser.h"

namespace record {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0 lets the system pick a free one
  // Threads that read and write sockets; 0 picks one per four cores, at most 4. They never wait
  // on storage, so a few carry every connection.
  std::size_t ioThreads = 0;
  // Threads that run the routes, which may wait on the database: as many as requests that may
  // be under way together.
  std::size_t storageThreads = 64;
  // Open connections beyond this close the one idle the longest, or are refused when none is.
  std::size_t maxConnections = 16384;
  RequestLimits limits;
  // The head must be complete this long after its first byte, and the body this long after the
  // head: a client that trickles bytes cannot hold a connection open past them.
  std::chrono::milliseconds headTimeout{std::chrono::seconds(10)};
  std::chrono::milliseconds bodyTimeout{std::chrono::seconds(10)};
  std::chrono::milliseconds writeTimeout{std::chrono::seconds(10)};
  // A kept-alive connection with no request started.
  std::chrono::milliseconds idleTimeout{std::chrono::seconds(60)};
  // After Stop(), requests under way get this long to finish before every connection closes.
  std::chrono::milliseconds drainTimeout{std::chrono::seconds(5)};
};

}  // namespace record

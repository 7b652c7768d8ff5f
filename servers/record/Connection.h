#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "servers/record/HttpResponse.h"
#include "servers/record/RequestParser.h"
#include "servers/record/ServerOptions.h"

namespace record {

class ConnectionRegistry;
class Router;

// What every connection of one server shares.
struct ServerContext {
  const ServerOptions& options;
  const Router& router;
  boost::asio::thread_pool& storage;
  ConnectionRegistry& registry;
};

// One client connection: reads requests one after another (pipelined ones in order), hands each
// to the storage threads and writes the replies back. Everything it does runs on the one thread of its io_context;
// the socket is only waited on, never blocked on, so an open connection costs its buffers and
// nothing more.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  using Clock = std::chrono::steady_clock;

  Connection(boost::asio::ip::tcp::socket socket, ServerContext& context);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  void Start();

  // What the connection waits on the client for, if anything; the registry closes the ones
  // waiting longest when it needs room.
  enum class Waiting { No, NextRequest, Head };

  // Safe from any thread.
  [[nodiscard]] Waiting waiting() const { return waiting_.load(); }
  [[nodiscard]] Clock::time_point waitingSince() const {
    return Clock::time_point(Clock::duration(waitingSince_.load()));
  }
  [[nodiscard]] bool closing() const { return closing_.load(); }
  void Close();
  // Closes now when no request is under way, else after its reply.
  void Drain();

 private:
  enum class State { Idle, Head, Body, Busy, Closed };

  void NextRequest();
  void Read();
  void OnRead(boost::beast::error_code error, std::size_t bytes);
  void Parse();
  void SendContinue();
  void Dispatch();
  // Logs the request's line and gives the reply's bytes.
  std::string Finish(const HttpResponse& response, bool close, bool http10) const;
  void Respond(const HttpResponse& response, bool close);
  void ReplyFromStorage(const HttpResponse& response, bool close, bool http10);
  void WriteRest(std::size_t sent, bool close);
  void OnWritten(boost::beast::error_code error, bool close);
  // After a reply that ends the connection: stop sending and drop what the client still sends for
  // a moment, so that closing on unread bytes does not reset the connection before the client has
  // read the reply.
  void Linger();
  void DiscardUntilClosed(std::size_t budget);
  void Shut();
  void SetWaiting(Waiting waiting);

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  ServerContext& context_;
  std::optional<RequestParser> parser_;
  State state_ = State::Idle;
  std::atomic<bool> draining_{false};  // read by the storage threads too
  bool continueSent_ = false;
  std::string method_;
  std::string path_;
  Clock::time_point started_{};
  std::string out_;
  std::atomic<Waiting> waiting_{Waiting::NextRequest};
  std::atomic<Clock::rep> waitingSince_{0};
  std::atomic<bool> closing_{false};
  // Between closing the socket here and a storage thread writing a reply to it.
  std::mutex socketMutex_;
  bool socketClosed_ = false;
};

}  // namespace record

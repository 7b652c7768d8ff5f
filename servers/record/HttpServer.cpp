#include "servers/record/HttpServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/thread_pool.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <thread>
#include <vector>

#include "servers/record/Connection.h"
#include "servers/record/ConnectionRegistry.h"

namespace record {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr auto kDrainPoll = std::chrono::milliseconds(20);
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

std::size_t IoThreads(const ServerOptions& options) {
  if (options.ioThreads != 0) return options.ioThreads;
  // Measured: more than a few threads on the sockets only add contention.
  return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 4, 1, 4);
}

}  // namespace

// One io_context per io thread, each connection on one of them: a connection's handlers then run
// one at a time without a strand, and the threads do not contend for one shared queue.
// Declared so that what the connections refer to outlives them: the io_contexts, which hold the
// last references to connections, go first.
struct HttpServer::Impl {
  Impl(const Router& router, ServerOptions opts)
      : options(std::move(opts)),
        registry(options.maxConnections),
        storage(std::max<std::size_t>(1, options.storageThreads)),
        context{options, router, storage, registry},
        ios(MakeContexts(IoThreads(options))) {
    // Run() returns only once Stop() has stopped them, not whenever one has nothing to do.
    for (auto& io : ios) keepRunning.emplace_back(io->get_executor());
  }

  static std::vector<std::unique_ptr<asio::io_context>> MakeContexts(std::size_t count) {
    std::vector<std::unique_ptr<asio::io_context>> made;
    for (std::size_t i = 0; i < count; ++i) made.push_back(std::make_unique<asio::io_context>(1));
    return made;
  }

  void Accept();
  void OnAccept(boost::beast::error_code error, tcp::socket socket);
  void BeginDrain();
  void WaitForDrain(std::chrono::steady_clock::time_point deadline);
  void StopAll();

  ServerOptions options;
  ConnectionRegistry registry;
  asio::thread_pool storage;
  ServerContext context;
  std::vector<std::unique_ptr<asio::io_context>> ios;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
  std::size_t nextIo = 0;
  // The acceptor, the timer and the stop all live on the first io_context.
  asio::io_context& control = *ios.front();
  tcp::acceptor acceptor{control};
  asio::steady_timer timer{control};
  bool stopping = false;
};

HttpServer::HttpServer(const Router& router, ServerOptions options)
    : impl_(std::make_unique<Impl>(router, std::move(options))) {}

HttpServer::~HttpServer() = default;

int HttpServer::Bind() {
  const ServerOptions& o = impl_->options;
  boost::beast::error_code error;
  const asio::ip::address address = asio::ip::make_address(o.host, error);
  if (error) throw std::runtime_error("cannot listen on " + o.host + ": not an IP address");
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(o.port));
  tcp::acceptor& acceptor = impl_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  // A wide backlog, so that a burst of new connections is queued rather than dropped.
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) throw std::runtime_error("cannot listen on " + o.host + ":" + std::to_string(o.port) + ": " + error.message());
  return acceptor.local_endpoint().port();
}

void HttpServer::Impl::Accept() {
  asio::io_context& io = *ios[nextIo];
  nextIo = (nextIo + 1) % ios.size();
  acceptor.async_accept(io, [this](boost::beast::error_code error, tcp::socket socket) { OnAccept(error, std::move(socket)); });
}

void HttpServer::Impl::OnAccept(boost::beast::error_code error, tcp::socket socket) {
  if (stopping) return;
  if (error) {
    // Out of file descriptors, most likely: the connections already open go on, and accepting
    // resumes once some have closed.
    spdlog::warn("cannot accept a connection: {}", error.message());
    timer.expires_after(kAcceptRetry);
    timer.async_wait([this](boost::beast::error_code) {
      if (!stopping) Accept();
    });
    return;
  }
  socket.set_option(tcp::no_delay(true), error);
  auto connection = std::make_shared<Connection>(std::move(socket), context);
  if (registry.Add(connection)) {
    connection->Start();
  } else {
    spdlog::warn("refused a connection: all {} are busy", options.maxConnections);
  }
  Accept();
}

void HttpServer::Impl::BeginDrain() {
  if (stopping) return;
  stopping = true;
  boost::beast::error_code ignored;
  acceptor.close(ignored);
  timer.cancel();
  registry.DrainAll();
  WaitForDrain(std::chrono::steady_clock::now() + options.drainTimeout);
}

void HttpServer::Impl::WaitForDrain(std::chrono::steady_clock::time_point deadline) {
  if (registry.size() == 0) return StopAll();
  if (std::chrono::steady_clock::now() >= deadline) {
    spdlog::warn("closing {} connections still open after the drain time", registry.size());
    registry.CloseAll();
    // One more round for the closes to run; whatever is left then goes with the io_context.
    deadline = std::chrono::steady_clock::time_point::max();
  }
  timer.expires_after(kDrainPoll);
  timer.async_wait([this, deadline](boost::beast::error_code) {
    if (deadline == std::chrono::steady_clock::time_point::max()) return StopAll();
    WaitForDrain(deadline);
  });
}

void HttpServer::Impl::StopAll() {
  for (auto& io : ios) io->stop();
}

void HttpServer::Run() {
  Impl& impl = *impl_;
  asio::post(impl.control, [&impl] { impl.Accept(); });
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < impl.ios.size(); ++i) threads.emplace_back([io = impl.ios[i].get()] { io->run(); });
  impl.control.run();
  for (std::thread& thread : threads) thread.join();
  // Routes still running finish here; the replies they post go nowhere.
  impl.storage.join();
}

void HttpServer::Stop() {
  asio::post(impl_->control, [impl = impl_.get()] { impl->BeginDrain(); });
}

std::optional<std::pair<std::string, int>> ParseListenAddress(std::string_view text) {
  std::string_view host;
  std::string_view port;
  if (text.starts_with('[')) {
    const auto close = text.find("]:");
    if (close == std::string_view::npos) return std::nullopt;
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.find(':') != std::string_view::npos) return std::nullopt;  // IPv6 needs brackets
  }
  int number = -1;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (host.empty() || port.empty() || error != std::errc{} || end != port.data() + port.size() || number < 0 ||
      number > 65535) {
    return std::nullopt;
  }
  return std::pair{std::string(host), number};
}

}  // namespace record

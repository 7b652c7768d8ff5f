#include "servers/record/HttpServer.h"

#include <httplib.h>
#include <sys/socket.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "servers/record/RecordService.h"
#include "servers/record/web/WebSite.h"

namespace record {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";

// httplib hands no per-request state from the routing hook to the logger, but both run on the
// connection's thread, one request at a time.
thread_local std::optional<std::chrono::steady_clock::time_point> requestStarted;

// The path is the one thing from the request that reaches the log; keep it to one short line.
std::string PrintablePath(const std::string& path) {
  std::string out;
  for (const char c : path.substr(0, 128)) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte >= 0x21 && byte < 0x7F ? c : '?';
  }
  if (path.size() > 128) out += "...";
  return out.empty() ? "-" : out;
}

const char* DefaultText(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 413: return "request body too large";
    case 414: return "request line too long";
    default: return "error";
  }
}

}  // namespace

struct HttpServer::Impl {
  Impl(RecordStore& store, ServerOptions opts)
      : options(std::move(opts)), service(store, options.writeKey), site(store) {}

  ServerOptions options;
  RecordService service;
  web::WebSite site;
  httplib::Server server;
  int listenFd = -1;

  std::mutex mutex;
  std::condition_variable changed;
  bool stopRequested = false;
  std::atomic<bool> runFinished{false};
};

HttpServer::HttpServer(RecordStore& store, ServerOptions options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {
  httplib::Server& server = impl_->server;
  // httplib gives each open connection a thread for as long as it is kept alive, and a
  // connection beyond the thread count waits until one closes: seconds of latency. The threads
  // mostly sleep (on the socket or on their group commit), so many are cheap.
  const std::size_t threads = impl_->options.threads != 0
                                  ? impl_->options.threads
                                  : std::max<std::size_t>(128, 8 * std::max(1U, std::thread::hardware_concurrency()));
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_payload_max_length(kMaxBodyBytes);
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(2);
  server.set_read_timeout(5, 0);
  server.set_write_timeout(5, 0);

  // httplib listens with a backlog of 5, which a burst of new connections overflows: the kernel
  // then drops handshakes, and clients see stalls of seconds or connections closed unanswered.
  // Keep the socket so Bind() can widen the backlog.
  server.set_socket_options([this](socket_t sock) {
    httplib::default_socket_options(sock);
    impl_->listenFd = sock;
  });

  // The body limit holds only for a body sent with a Content-Length: httplib reads a chunked
  // body, and inflates a compressed one, without any bound. The game sends neither, so both
  // are refused before a byte of the body is read.
  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    requestStarted = std::chrono::steady_clock::now();
    if (req.has_header("Transfer-Encoding")) {
      res.status = 411;
      res.set_header("Connection", "close");
      res.set_content("send the body with a Content-Length", kTextType);
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.has_header("Content-Encoding") && req.get_header_value("Content-Encoding") != "identity") {
      res.status = 415;
      res.set_header("Connection", "close");
      res.set_content("compressed bodies are not accepted", kTextType);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    // Requests refused before routing (a malformed head) have no start time and log 0.
    long long micros = 0;
    if (requestStarted) {
      micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - *requestStarted)
                   .count();
      requestStarted.reset();
    }
    spdlog::info("{} {} {} {}us", PrintablePath(req.method), PrintablePath(req.path), res.status, micros);
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(DefaultText(res.status), kTextType);
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("server error", kTextType);
  });

  server.Get("/health", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", kTextType); });

  for (const Route& route : Routes()) {
    const std::string path(route.path);
    server.Post(path, [this, &route](const httplib::Request& req, httplib::Response& res) {
      Reply reply;
      if (!req.is_multipart_form_data()) {
        reply = Reply{400, "expected a multipart/form-data body"};
      } else {
        Form form;
        for (const auto& [name, part] : req.files) form.Add(name, part.content);
        std::optional<std::string> key;
        if (req.has_header("X-Archery-Key")) key = req.get_header_value("X-Archery-Key");
        reply = impl_->service.Serve(route, form, key ? std::optional<std::string_view>(*key) : std::nullopt);
      }
      res.status = reply.status;
      res.set_content(reply.body, kTextType);
    });
    server.Get(path, [](const httplib::Request&, httplib::Response& res) {
      res.status = 405;
      res.set_header("Allow", "POST");
      res.set_content("use POST with a multipart form", kTextType);
    });
  }

  // Every other GET is the web site's. It gets the target as sent: httplib's own path is
  // already percent-decoded, and decoding a name twice would find the wrong player.
  server.Get(R"([\s\S]*)", [this](const httplib::Request& req, httplib::Response& res) {
    const std::size_t query = req.target.find('?');
    web::WebRequest request{req.method, req.target.substr(0, query),
                            query == std::string::npos ? std::string{} : req.target.substr(query + 1),
                            {req.headers.begin(), req.headers.end()}};
    const web::WebResponse page = impl_->site.Handle(request);
    res.status = page.status;
    for (const auto& [name, value] : page.headers) res.set_header(name, value);
    res.set_content(page.body, page.contentType);
  });
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind() {
  const ServerOptions& o = impl_->options;
  int port = o.port;
  if (port == 0) {
    port = impl_->server.bind_to_any_port(o.host);
    if (port < 0) throw std::runtime_error("cannot listen on " + o.host);
  } else if (!impl_->server.bind_to_port(o.host, o.port)) {
    throw std::runtime_error("cannot listen on " + o.host + ":" + std::to_string(o.port));
  }
  // listen() again on a listening socket only changes its backlog.
  if (impl_->listenFd < 0 || ::listen(impl_->listenFd, SOMAXCONN) != 0) {
    throw std::runtime_error("cannot widen the listen backlog");
  }
  return port;
}

void HttpServer::Run() {
  Impl& impl = *impl_;
  // httplib's stop() does nothing until its accept loop is running, so a stop that comes just
  // before that would be lost; this thread makes sure it lands.
  std::thread stopper([&impl] {
    std::unique_lock lock(impl.mutex);
    impl.changed.wait(lock, [&impl] { return impl.stopRequested || impl.runFinished.load(); });
    lock.unlock();
    while (!impl.runFinished.load() && !impl.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl.server.stop();
  });
  impl.server.listen_after_bind();
  {
    const std::lock_guard lock(impl.mutex);
    impl.runFinished = true;
  }
  impl.changed.notify_all();
  stopper.join();
}

void HttpServer::Stop() {
  {
    const std::lock_guard lock(impl_->mutex);
    impl_->stopRequested = true;
  }
  impl_->changed.notify_all();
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

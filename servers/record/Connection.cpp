/*
 * Drives one HTTP connection as a chain of callbacks: NextRequest, Read, OnRead, Parse, Dispatch,
 * then a reply through WriteRest and OnWritten, which starts over or lingers. Each pending
 * callback holds a shared pointer to the connection, so it lives until the last one has run. The
 * state is changed on the socket's thread alone, while storage threads run handlers and may send
 * the first bytes of a reply. The socket mutex keeps that send and the closing of the socket
 * apart.
 */
#include "servers/record/Connection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/status.hpp>
#include <spdlog/spdlog.h>
#include <sys/socket.h>

#include "servers/record/ConnectionRegistry.h"
#include "servers/record/HttpText.h"
#include "servers/record/Router.h"

namespace record {

namespace {

constexpr std::size_t kReadChunk = 4 * 1024;
constexpr auto kLinger = std::chrono::seconds(2);
// At 4 KiB a read, this budget of 1 MiB lasts for 256 full reads; the linger deadline usually ends
// the wait earlier if the client goes on sending slowly.
constexpr std::size_t kLingerBytes = 1024 * 1024;

std::string Serialize(const HttpResponse& response, bool close, bool http10KeepAlive, bool headOnly) {
  const auto reason = boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(response.status));
  std::string out;
  out.reserve(160 + response.body.size());
  out += "HTTP/1.1 ";
  out += std::to_string(response.status);
  out += ' ';
  out += reason.empty() ? "Unknown" : std::string(reason);
  out += "\r\nContent-Type: ";
  out += response.contentType;
  out += "\r\nContent-Length: ";
  // The length is that of the full body even for a HEAD request, whose reply leaves the body out
  // below.
  out += std::to_string(response.body.size());
  out += "\r\n";
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  if (close) out += "Connection: close\r\n";
  // HTTP/1.0 closes by default, so such a client must be told that the connection stays open.
  if (!close && http10KeepAlive) out += "Connection: keep-alive\r\n";
  out += "\r\n";
  if (!headOnly) out += response.body;
  return out;
}

}  // namespace

Connection::Connection(boost::asio::ip::tcp::socket socket, ServerContext& context)
    : stream_(std::move(socket)), context_(context) {
  SetWaiting(Waiting::NextRequest);
}

Connection::~Connection() { context_.registry.Remove(this); }

// Separate from the constructor because shared_from_this needs a shared pointer that already owns
// the object.
void Connection::Start() {
  boost::asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->NextRequest(); });
}

void Connection::Close() {
  // Set at once, before the posted Shut runs, so the registry does not pick this connection again
  // as one to evict.
  closing_ = true;
  boost::asio::post(stream_.get_executor(), [self = shared_from_this()] { self->Shut(); });
}

void Connection::Drain() {
  boost::asio::post(stream_.get_executor(), [self = shared_from_this()] {
    self->draining_ = true;
    // A head not yet complete has been promised nothing.
    if (self->state_ == State::Idle || self->state_ == State::Head) self->Shut();
  });
}

void Connection::SetWaiting(Waiting waiting) {
  // The time is stored before the kind, so a thread that sees the new kind does not pair it with
  // the older time.
  waitingSince_ = Clock::now().time_since_epoch().count();
  waiting_ = waiting;
}

void Connection::NextRequest() {
  // Catches a drain that came too late to mark the last reply with "Connection: close"; pipelined
  // requests still in the buffer are dropped.
  if (draining_) return Shut();
  parser_.emplace(context_.options.limits);
  state_ = State::Idle;
  continueSent_ = false;
  SetWaiting(Waiting::NextRequest);
  if (buffer_.size() > 0) return Parse();  // the next of pipelined requests is already here
  stream_.expires_after(context_.options.idleTimeout);
  Read();
}

void Connection::Read() {
  stream_.async_read_some(buffer_.prepare(kReadChunk),
                          [self = shared_from_this()](boost::beast::error_code error, std::size_t bytes) {
                            self->OnRead(error, bytes);
                          });
}

void Connection::OnRead(boost::beast::error_code error, std::size_t bytes) {
  if (error) {
    // A deadline, the client leaving or a close from the registry: nothing to answer.
    if (error == boost::beast::error::timeout && state_ != State::Idle) {
      spdlog::info("{} {} closed: the request did not arrive in time", Printable(method_), Printable(path_));
    }
    return Shut();
  }
  buffer_.commit(bytes);
  Parse();
}

void Connection::Parse() {
  if (state_ == State::Idle) {
    state_ = State::Head;
    SetWaiting(Waiting::Head);
    started_ = Clock::now();
    // An absolute deadline, set once per request: later reads do not extend it, so sending the
    // head a byte at a time gains no time.
    stream_.expires_at(started_ + context_.options.headTimeout);
  }
  const auto* data = static_cast<const char*>(buffer_.data().data());
  buffer_.consume(parser_->Feed(std::string_view(data, buffer_.size())));
  // Copied after every feed, so that the log lines have them even when the head is refused or
  // times out, and after TakeRequest has handed the request away.
  method_ = parser_->request().method;
  path_ = parser_->request().path;
  if (const auto& refusal = parser_->refusal()) {
    state_ = State::Busy;
    return Respond(ErrorResponse(refusal->status, refusal->text), true);
  }
  if (parser_->done()) return Dispatch();
  if (parser_->headDone() && state_ == State::Head) {
    state_ = State::Body;
    SetWaiting(Waiting::No);
    // Set once on entering the body, so it covers the rest of the body rather than each read.
    stream_.expires_after(context_.options.bodyTimeout);
    if (parser_->expectsContinue()) return SendContinue();
  }
  // Beast keeps at most a head's worth of unparsed bytes; anything more is a head over the limit.
  if (buffer_.size() > context_.options.limits.headBytes + kReadChunk) {
    state_ = State::Busy;
    return Respond(ErrorResponse(431), true);
  }
  Read();
}

void Connection::SendContinue() {
  continueSent_ = true;
  static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  boost::asio::async_write(stream_, boost::asio::buffer(kContinue.data(), kContinue.size()),
                           [self = shared_from_this()](boost::beast::error_code error, std::size_t) {
                             if (error) return self->Shut();
                             // The body's time starts again here, since the client may have held
                             // the body back until this answer.
                             self->stream_.expires_after(self->context_.options.bodyTimeout);
                             self->Read();
                           });
}

void Connection::Dispatch() {
  state_ = State::Busy;
  // The deadlines for reading end here; WriteRest sets a new one if the reply needs an
  // asynchronous write.
  stream_.expires_never();
  const bool close = !parser_->keep_alive();
  if (context_.router.RunsInPlace(parser_->request())) {
    return Respond(context_.router.Handle(parser_->request()), close || draining_);
  }
  const bool http10 = parser_->version() == 10;
  // The storage thread gets its own shared request, which does not depend on the parser that
  // NextRequest replaces.
  auto request = std::make_shared<HttpRequest>(parser_->TakeRequest());
  boost::asio::post(context_.storage, [self = shared_from_this(), request, close, http10] {
    self->ReplyFromStorage(self->context_.router.Handle(*request), close || self->draining_, http10);
  });
}

std::string Connection::Finish(const HttpResponse& response, bool close, bool http10) const {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_).count();
  spdlog::info("{} {} {} {}us", Printable(method_), Printable(path_), response.status, micros);
  return Serialize(response, close, !close && http10, method_ == "HEAD");
}

void Connection::Respond(const HttpResponse& response, bool close) {
  if (state_ == State::Closed) return;
  out_ = Finish(response, close, parser_ && parser_->version() == 10);
  WriteRest(0, close);
}

// On a storage thread, while the connection waits for it with nothing under way on its socket: a
// reply that fits the socket's buffer (nearly every one) goes out from here at once, rather than
// after a wake of the socket's thread; that thread then takes up the rest and the next request.
void Connection::ReplyFromStorage(const HttpResponse& response, bool close, bool http10) {
  std::string out = Finish(response, close, http10);
  std::size_t sent = 0;
  {
    // Held across the send, so Shut cannot close the descriptor, and the system cannot give its
    // number to another socket, in between.
    const std::lock_guard lock(socketMutex_);
    if (socketClosed_) return;
    const ssize_t n = ::send(stream_.socket().native_handle(), out.data(), out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    // A full socket buffer or an error leaves sent at 0; the asynchronous write then sends the
    // whole reply or meets the error itself.
    if (n > 0) sent = static_cast<std::size_t>(n);
  }
  boost::asio::post(stream_.get_executor(), [self = shared_from_this(), out = std::move(out), sent, close]() mutable {
    if (self->state_ == State::Closed) return;
    // The bytes move into a member because the asynchronous write only refers to them and they
    // must outlast this callback.
    self->out_ = std::move(out);
    self->WriteRest(sent, close);
  });
}

void Connection::WriteRest(std::size_t sent, bool close) {
  // With a reply of 300 bytes, 300 sent goes straight on to OnWritten, while 100 sent writes the
  // last 200 from offset 100.
  if (sent == out_.size()) return OnWritten({}, close);
  stream_.expires_after(context_.options.writeTimeout);
  boost::asio::async_write(stream_, boost::asio::buffer(out_.data() + sent, out_.size() - sent),
                           [self = shared_from_this(), close](boost::beast::error_code error, std::size_t) {
                             self->OnWritten(error, close);
                           });
}

void Connection::OnWritten(boost::beast::error_code error, bool close) {
  if (error) return Shut();
  if (close) return Linger();
  NextRequest();
}

void Connection::Linger() {
  boost::beast::error_code ignored;
  stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  // One deadline for all the discarding: DiscardUntilClosed does not renew it between reads.
  stream_.expires_after(kLinger);
  DiscardUntilClosed(kLingerBytes);
}

void Connection::DiscardUntilClosed(std::size_t budget) {
  // The bytes read are never committed, so each round reuses the same space and the buffer does
  // not grow.
  buffer_.clear();
  stream_.async_read_some(buffer_.prepare(kReadChunk),
                          [self = shared_from_this(), budget](boost::beast::error_code error, std::size_t bytes) {
                            if (error || bytes >= budget) return self->Shut();
                            self->DiscardUntilClosed(budget - bytes);
                          });
}

void Connection::Shut() {
  // Several paths can end here, such as a posted Close and the aborted read it causes; only the
  // first does the work.
  if (state_ == State::Closed) return;
  state_ = State::Closed;
  closing_ = true;
  SetWaiting(Waiting::No);
  const std::lock_guard lock(socketMutex_);
  socketClosed_ = true;
  stream_.close();
}

}  // namespace record

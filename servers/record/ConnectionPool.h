#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "servers/record/RecordStore.h"

namespace record {

// Read connections, at most `limits.size` of them, opened on demand and kept for the next
// caller. A caller finding them all in use waits up to `limits.wait`, then fails with StoreError
// rather than opening another: a database has a fixed number of connection slots, and other
// servers on it need theirs. A connection unused for `limits.idle` is closed.
//
// A connection in use when an exception passes is closed rather than kept, since whatever failed
// may have left it unusable (a broken socket, a transaction still open).
template <class Connection>
class ConnectionPool {
 public:
  using Clock = std::chrono::steady_clock;

  ConnectionPool(std::function<std::unique_ptr<Connection>()> open, PoolLimits limits)
      : opener_(std::move(open)), limits_(limits), reaper_([this] { Reap(); }) {}
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;
  ~ConnectionPool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    reaperWake_.notify_all();
    reaper_.join();
  }

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : pool_(pool), connection_(std::move(connection)), exceptions_(std::uncaught_exceptions()) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.GiveBack(std::move(connection_), std::uncaught_exceptions() == exceptions_); }
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
    int exceptions_;
  };

  Lease Acquire() {
    std::unique_lock lock(mutex_);
    const auto deadline = Clock::now() + limits_.wait;
    for (;;) {
      if (!idle_.empty()) {
        // The most recently used, so that the others age and close when the load drops.
        std::unique_ptr<Connection> connection = std::move(idle_.back().connection);
        idle_.pop_back();
        return Lease(*this, std::move(connection));
      }
      if (count_ < limits_.size) break;
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty() && count_ >= limits_.size) {
        throw StoreError("all " + std::to_string(limits_.size) + " database connections stayed busy for " +
                         std::to_string(limits_.wait.count()) + " ms");
      }
    }
    ++count_;
    lock.unlock();
    try {
      return Lease(*this, opener_());
    } catch (...) {
      Forget();
      throw;
    }
  }

  [[nodiscard]] std::size_t open() const {
    const std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  struct Idle {
    std::unique_ptr<Connection> connection;
    Clock::time_point since;
  };

  void GiveBack(std::unique_ptr<Connection> connection, bool reusable) {
    if (!reusable) {
      connection.reset();
      return Forget();
    }
    {
      const std::lock_guard lock(mutex_);
      idle_.push_back(Idle{std::move(connection), Clock::now()});
    }
    changed_.notify_one();
  }

  void Forget() {
    {
      const std::lock_guard lock(mutex_);
      --count_;
    }
    changed_.notify_one();
  }

  void Reap() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      reaperWake_.wait_for(lock, limits_.idle / 2 + std::chrono::milliseconds(1));
      std::vector<std::unique_ptr<Connection>> closing;
      const auto cutoff = Clock::now() - limits_.idle;
      while (!idle_.empty() && idle_.front().since <= cutoff) {
        closing.push_back(std::move(idle_.front().connection));
        idle_.pop_front();
        --count_;
      }
      // Closed outside the lock: saying goodbye to the server takes a round trip.
      lock.unlock();
      closing.clear();
      lock.lock();
    }
  }

  std::function<std::unique_ptr<Connection>()> opener_;
  const PoolLimits limits_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;     // a connection came back or a slot came free
  std::condition_variable reaperWake_;  // only to stop
  std::deque<Idle> idle_;  // oldest first
  std::size_t count_ = 0;  // idle and leased
  bool stopping_ = false;
  std::thread reaper_;
};

}  // namespace record

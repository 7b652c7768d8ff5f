/*
 * Exercises the connection pool with dummy connections that only count themselves, so no database
 * is needed. The pool's factory makes Counted objects that share one live counter per test, and a
 * static high-water mark records how many existed at once. The tests check the size limit under
 * many threads, the time-out on a full pool, the closing of a connection whose lease ends in an
 * exception, and idle expiry.
 */
#include "servers/record/ConnectionPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct Counted {
  explicit Counted(std::atomic<int>& live) : live_(live) {
    const int now = ++live_;
    int seen = most.load();
    // A failed exchange reloads `seen` with the current peak, so the loop ends once this count is
    // stored or another thread has recorded one at least as high.
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
  }
  ~Counted() { --live_; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  static inline std::atomic<int> most{0};
  std::atomic<int>& live_;
};

TEST(ConnectionPoolTest, ManyCallersShareABoundedNumberOfConnections) {
  // Declared before the pool, so it is still there when connections destroyed with the pool
  // decrement it.
  std::atomic<int> live{0};
  Counted::most = 0;
  record::ConnectionPool<Counted> pool([&] { return std::make_unique<Counted>(live); }, {.size = 4, .wait = 10s, .idle = 60s});
  std::vector<std::thread> callers;
  std::atomic<int> served{0};
  for (int i = 0; i < 32; ++i) {
    callers.emplace_back([&] {
      for (int j = 0; j < 5; ++j) {
        auto lease = pool.Acquire();
        std::this_thread::sleep_for(2ms);
        ++served;
      }
    });
  }
  for (auto& caller : callers) caller.join();
  // 32 callers with 5 leases each make 160.
  EXPECT_EQ(served.load(), 160);
  EXPECT_LE(Counted::most.load(), 4);
  EXPECT_LE(pool.open(), 4U);
}

TEST(ConnectionPoolTest, AWaitPastTheTimeOutFailsAndFailedConnectionsFreeTheirSlot) {
  std::atomic<int> live{0};
  record::ConnectionPool<Counted> pool([&] { return std::make_unique<Counted>(live); }, {.size = 1, .wait = 200ms, .idle = 60s});
  {
    auto held = pool.Acquire();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW((void)pool.Acquire(), record::StoreError);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
  }
  // A connection in use when an exception passes is closed, and its slot is free again.
  try {
    auto lease = pool.Acquire();
    throw std::runtime_error("the query failed");
  } catch (const std::runtime_error&) {
  }
  // Zero means the connection was destroyed during unwinding, not handed back for reuse.
  EXPECT_EQ(live.load(), 0);
  // With size 1, a slot that was not given back would make this throw after 200 ms.
  EXPECT_NO_THROW((void)pool.Acquire());
}

TEST(ConnectionPoolTest, IdleConnectionsAreClosed) {
  std::atomic<int> live{0};
  record::ConnectionPool<Counted> pool([&] { return std::make_unique<Counted>(live); }, {.size = 8, .wait = 1s, .idle = 100ms});
  {
    // Two leases held together force two connections; one after the other could share one.
    auto a = pool.Acquire();
    auto b = pool.Acquire();
  }
  EXPECT_EQ(live.load(), 2);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (live.load() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(live.load(), 0);
  EXPECT_EQ(pool.open(), 0U);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "servers/record/BatchWriter.h"

using namespace std::chrono_literals;

namespace {

// A transaction log in memory: writes are staged until commit, dropped by rollback. The first
// commit can be held back, which lets a test pile writes up behind it.
class FakeSession final : public record::WriteSession {
 public:
  void Begin() override {
    const std::lock_guard lock(mutex_);
    ++begins_;
  }
  void Commit() override {
    std::unique_lock lock(mutex_);
    ++commitCalls_;
    if (commitCalls_ == 1) released_.wait(lock, [this] { return !holding_; });
    if (failCommits_ > 0) {
      --failCommits_;
      staged_.clear();
      throw std::runtime_error("disk full");
    }
    committed_.insert(committed_.end(), staged_.begin(), staged_.end());
    staged_.clear();
  }
  void Rollback() noexcept override {
    const std::lock_guard lock(mutex_);
    staged_.clear();
  }

  void Stage(int value) {
    const std::lock_guard lock(mutex_);
    staged_.push_back(value);
  }
  void HoldFirstCommit() { holding_ = true; }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      holding_ = false;
    }
    released_.notify_all();
  }
  void FailNextCommits(int n) {
    const std::lock_guard lock(mutex_);
    failCommits_ = n;
  }
  bool firstCommitReached() {
    const std::lock_guard lock(mutex_);
    return commitCalls_ >= 1;
  }
  // Sorted: writes queued from several threads at once have no order among themselves.
  std::vector<int> committed() {
    const std::lock_guard lock(mutex_);
    std::vector<int> sorted = committed_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  int begins() {
    const std::lock_guard lock(mutex_);
    return begins_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool holding_ = false;
  int failCommits_ = 0;
  int begins_ = 0;
  int commitCalls_ = 0;
  std::vector<int> staged_;
  std::vector<int> committed_;
};

template <class Predicate>
bool Eventually(Predicate done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// Starts one write and holds its commit, then queues `values` behind it; returns their futures.
// Each write stages its value and throws when the value is negative.
std::vector<std::future<int>> QueueBehindHeldCommit(record::BatchWriter& writer, FakeSession& session,
                                                       std::future<int>& first, const std::vector<int>& values) {
  session.HoldFirstCommit();
  first = std::async(std::launch::async, [w = &writer, s = &session] { return w->Run([s] { s->Stage(0); return 0; }); });
  EXPECT_TRUE(Eventually([&] { return session.firstCommitReached(); }));
  std::vector<std::future<int>> results;
  for (const int v : values) {
    results.push_back(std::async(std::launch::async, [w = &writer, s = &session, v] {
      return w->Run([s, v] {
        if (v < 0) throw std::invalid_argument("bad write");
        s->Stage(v);
        return v * 10;
      });
    }));
  }
  EXPECT_TRUE(Eventually([&] { return writer.pending() == values.size(); }));
  return results;
}

TEST(RecordBatchWriter, WritesThatArriveTogetherShareOneCommit) {
  FakeSession session;
  record::BatchWriter writer(session);
  std::future<int> first;
  auto results = QueueBehindHeldCommit(writer, session, first, {1, 2, 3, 4, 5, 6, 7, 8});
  // Nobody hears back while the commit is still under way.
  EXPECT_EQ(results.front().wait_for(50ms), std::future_status::timeout);
  session.Release();

  EXPECT_EQ(first.get(), 0);
  for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].get(), static_cast<int>(i + 1) * 10);
  EXPECT_EQ(writer.batchesCommitted(), 2U);
  EXPECT_EQ(session.committed(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(RecordBatchWriter, AFailingWriteFailsAloneAndIsNotCommitted) {
  FakeSession session;
  record::BatchWriter writer(session);
  std::future<int> first;
  auto results = QueueBehindHeldCommit(writer, session, first, {1, -1, 2});
  session.Release();

  EXPECT_EQ(first.get(), 0);
  EXPECT_EQ(results[0].get(), 10);
  EXPECT_THROW(results[1].get(), std::invalid_argument);
  EXPECT_EQ(results[2].get(), 20);
  // The good writes land exactly once, though the batch ran them before it was rolled back.
  EXPECT_EQ(session.committed(), (std::vector<int>{0, 1, 2}));
}

TEST(RecordBatchWriter, AFailedCommitFailsTheBatchWithoutRunningItAgain) {
  FakeSession session;
  record::BatchWriter writer(session);
  std::future<int> first;
  auto results = QueueBehindHeldCommit(writer, session, first, {1, 2});
  const int beginsBefore = session.begins();
  session.FailNextCommits(2);  // the held one, then the batch behind it
  session.Release();

  EXPECT_THROW(first.get(), std::runtime_error);
  for (auto& r : results) EXPECT_THROW(r.get(), std::runtime_error);
  EXPECT_EQ(session.begins(), beginsBefore + 1);
  EXPECT_TRUE(session.committed().empty());
  // The writer goes on after a failed commit.
  EXPECT_EQ(writer.Run([&] { session.Stage(3); return 3; }), 3);
  EXPECT_EQ(session.committed(), std::vector<int>{3});
}

TEST(RecordBatchWriter, ClosingFinishesQueuedWrites) {
  FakeSession session;
  std::future<int> first;
  std::vector<std::future<int>> results;
  std::thread release;
  {
    record::BatchWriter writer(session);
    results = QueueBehindHeldCommit(writer, session, first, {1, 2, 3});
    release = std::thread([&] {
      std::this_thread::sleep_for(20ms);
      session.Release();
    });
  }  // the destructor runs while the writes are still queued
  release.join();
  EXPECT_EQ(first.get(), 0);
  for (auto& r : results) EXPECT_GT(r.get(), 0);
  EXPECT_EQ(session.committed(), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace

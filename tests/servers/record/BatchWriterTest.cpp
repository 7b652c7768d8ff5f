#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "archery/record/batch_writer.hpp"

namespace record = archery::record;
using namespace std::chrono_literals;

namespace {

// A transaction log in memory: writes are staged until commit, dropped by rollback. The first
// commit can be held back, which lets a test pile writes up behind it.
class FakeSession final : public record::WriteSession {
 public:
  void begin() override {
    const std::lock_guard lock(mutex_);
    ++begins_;
  }
  void commit() override {
    std::unique_lock lock(mutex_);
    ++commit_calls_;
    if (commit_calls_ == 1) released_.wait(lock, [this] { return !holding_; });
    if (fail_commits_ > 0) {
      --fail_commits_;
      staged_.clear();
      throw std::runtime_error("disk full");
    }
    committed_.insert(committed_.end(), staged_.begin(), staged_.end());
    staged_.clear();
  }
  void rollback() noexcept override {
    const std::lock_guard lock(mutex_);
    staged_.clear();
  }

  void stage(int value) {
    const std::lock_guard lock(mutex_);
    staged_.push_back(value);
  }
  void hold_first_commit() { holding_ = true; }
  void release() {
    {
      const std::lock_guard lock(mutex_);
      holding_ = false;
    }
    released_.notify_all();
  }
  void fail_next_commits(int n) {
    const std::lock_guard lock(mutex_);
    fail_commits_ = n;
  }
  bool first_commit_reached() {
    const std::lock_guard lock(mutex_);
    return commit_calls_ >= 1;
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
  int fail_commits_ = 0;
  int begins_ = 0;
  int commit_calls_ = 0;
  std::vector<int> staged_;
  std::vector<int> committed_;
};

template <class Predicate>
bool eventually(Predicate done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// Starts one write and holds its commit, then queues `values` behind it; returns their futures.
// Each write stages its value and throws when the value is negative.
std::vector<std::future<int>> queue_behind_held_commit(record::BatchWriter& writer, FakeSession& session,
                                                       std::future<int>& first, const std::vector<int>& values) {
  session.hold_first_commit();
  first = std::async(std::launch::async, [w = &writer, s = &session] { return w->run([s] { s->stage(0); return 0; }); });
  EXPECT_TRUE(eventually([&] { return session.first_commit_reached(); }));
  std::vector<std::future<int>> results;
  for (const int v : values) {
    results.push_back(std::async(std::launch::async, [w = &writer, s = &session, v] {
      return w->run([s, v] {
        if (v < 0) throw std::invalid_argument("bad write");
        s->stage(v);
        return v * 10;
      });
    }));
  }
  EXPECT_TRUE(eventually([&] { return writer.pending() == values.size(); }));
  return results;
}

TEST(RecordBatchWriter, WritesThatArriveTogetherShareOneCommit) {
  FakeSession session;
  record::BatchWriter writer(session);
  std::future<int> first;
  auto results = queue_behind_held_commit(writer, session, first, {1, 2, 3, 4, 5, 6, 7, 8});
  // Nobody hears back while the commit is still under way.
  EXPECT_EQ(results.front().wait_for(50ms), std::future_status::timeout);
  session.release();

  EXPECT_EQ(first.get(), 0);
  for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].get(), static_cast<int>(i + 1) * 10);
  EXPECT_EQ(writer.batches_committed(), 2U);
  EXPECT_EQ(session.committed(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(RecordBatchWriter, AFailingWriteFailsAloneAndIsNotCommitted) {
  FakeSession session;
  record::BatchWriter writer(session);
  std::future<int> first;
  auto results = queue_behind_held_commit(writer, session, first, {1, -1, 2});
  session.release();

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
  auto results = queue_behind_held_commit(writer, session, first, {1, 2});
  const int begins_before = session.begins();
  session.fail_next_commits(2);  // the held one, then the batch behind it
  session.release();

  EXPECT_THROW(first.get(), std::runtime_error);
  for (auto& r : results) EXPECT_THROW(r.get(), std::runtime_error);
  EXPECT_EQ(session.begins(), begins_before + 1);
  EXPECT_TRUE(session.committed().empty());
  // The writer goes on after a failed commit.
  EXPECT_EQ(writer.run([&] { session.stage(3); return 3; }), 3);
  EXPECT_EQ(session.committed(), std::vector<int>{3});
}

TEST(RecordBatchWriter, ClosingFinishesQueuedWrites) {
  FakeSession session;
  std::future<int> first;
  std::vector<std::future<int>> results;
  std::thread release;
  {
    record::BatchWriter writer(session);
    results = queue_behind_held_commit(writer, session, first, {1, 2, 3});
    release = std::thread([&] {
      std::this_thread::sleep_for(20ms);
      session.release();
    });
  }  // the destructor runs while the writes are still queued
  release.join();
  EXPECT_EQ(first.get(), 0);
  for (auto& r : results) EXPECT_GT(r.get(), 0);
  EXPECT_EQ(session.committed(), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace

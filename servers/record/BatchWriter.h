#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "servers/record/WriteSession.h"

namespace record {

// Group commit. Callers hand in writes from any thread; one thread runs every write queued at
// that moment inside a single transaction and answers all of them after its one commit, so a
// burst of N writes costs one sync instead of N, and no caller hears back before its write is
// durable.
//
// A write may come in two steps, for a session that pipelines: `send` puts its statements on the
// wire inside the transaction, and `collect` reads what they gave once the commit is through.
//
// A write that throws (or whose statement the commit reports as failed) rolls its batch back; the
// others of that batch are then run again one by one, so one bad write fails alone. A failing begin or commit fails the whole batch: after a
// failed commit the outcome is unknown, and running the writes again could count them twice.
class BatchWriter {
 public:
  explicit BatchWriter(WriteSession& session, std::size_t maxBatch = 512);
  BatchWriter(const BatchWriter&) = delete;
  BatchWriter& operator=(const BatchWriter&) = delete;
  // Writes already queued are still carried out.
  ~BatchWriter();

  // Runs `work` on the writer thread within a transaction and returns its result once that
  // transaction has committed; rethrows what `work`, the begin or the commit threw.
  template <class F>
  std::invoke_result_t<F&> Run(F&& work);

  // `send` runs on the writer thread within the transaction, `collect` after its commit; returns
  // what `collect` returns.
  template <class Send, class Collect>
  std::invoke_result_t<Collect&> Run(Send&& send, Collect&& collect);

  [[nodiscard]] std::uint64_t batchesCommitted() const noexcept { return batchesCommitted_.load(); }
  [[nodiscard]] std::size_t pending() const;

 private:
  struct Job {
    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    virtual ~Job() = default;
    virtual void Execute() = 0;
    // After the commit: what the write's statements gave.
    virtual void Finish() = 0;
    // Both hand the outcome to the waiting caller, who may then destroy the job at once.
    virtual void Deliver() noexcept = 0;
    virtual void Fail(std::exception_ptr error) noexcept = 0;
  };

  template <class Send, class Collect, class R>
  struct TypedJob final : Job {
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

    TypedJob(Send& s, Collect& c) : send(s), collect(c) {}

    void Execute() override { send(); }
    void Finish() override {
      if constexpr (std::is_void_v<R>) {
        collect();
        result.emplace();
      } else {
        result.emplace(collect());
      }
    }
    void Deliver() noexcept override {
      std::promise<R> local = std::move(promise);
      if constexpr (std::is_void_v<R>) {
        local.set_value();
      } else {
        local.set_value(std::move(*result));
      }
    }
    void Fail(std::exception_ptr error) noexcept override {
      std::promise<R> local = std::move(promise);
      local.set_exception(std::move(error));
    }

    Send& send;
    Collect& collect;
    std::optional<Stored> result;
    std::promise<R> promise;
  };

  void Enqueue(Job& job);
  void Loop();
  void CarryOut(const std::vector<Job*>& batch);
  static void Finish(Job& job);
  bool Attempt(const std::vector<Job*>& jobs, std::exception_ptr& error, bool& workFailed);

  WriteSession& session_;
  const std::size_t maxBatch_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  std::atomic<std::uint64_t> batchesCommitted_{0};
  std::thread thread_;
};

template <class F>
std::invoke_result_t<F&> BatchWriter::Run(F&& work) {
  using R = std::invoke_result_t<F&>;
  if constexpr (std::is_void_v<R>) {
    return Run(work, [] {});
  } else {
    // Run again from the start when its batch is retried, so the last run's result is the one.
    std::optional<R> ran;
    return Run([&] { ran.emplace(work()); }, [&] { return std::move(*ran); });
  }
}

template <class Send, class Collect>
std::invoke_result_t<Collect&> BatchWriter::Run(Send&& send, Collect&& collect) {
  using R = std::invoke_result_t<Collect&>;
  TypedJob<std::remove_reference_t<Send>, std::remove_reference_t<Collect>, R> job(send, collect);
  std::future<R> done = job.promise.get_future();
  Enqueue(job);
  return done.get();
}

}  // namespace record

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
// A write that throws rolls its batch back; the others of that batch are then run again one by
// one, so one bad write fails alone. A failing begin or commit fails the whole batch: after a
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

  [[nodiscard]] std::uint64_t batchesCommitted() const noexcept { return batchesCommitted_.load(); }
  [[nodiscard]] std::size_t pending() const;

 private:
  struct Job {
    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    virtual ~Job() = default;
    virtual void Execute() = 0;
    // Both hand the outcome to the waiting caller, who may then destroy the job at once.
    virtual void Deliver() noexcept = 0;
    virtual void Fail(std::exception_ptr error) noexcept = 0;
  };

  template <class F, class R>
  struct TypedJob final : Job {
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

    explicit TypedJob(F& w) : work(w) {}

    void Execute() override {
      if constexpr (std::is_void_v<R>) {
        work();
        result.emplace();
      } else {
        result.emplace(work());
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

    F& work;
    std::optional<Stored> result;
    std::promise<R> promise;
  };

  void Enqueue(Job& job);
  void Loop();
  void CarryOut(const std::vector<Job*>& batch);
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
  TypedJob<std::remove_reference_t<F>, R> job(work);
  std::future<R> done = job.promise.get_future();
  Enqueue(job);
  return done.get();
}

}  // namespace record

/*
 * Runs queued writes in groups on one thread, each group inside one transaction of the session.
 * Loop takes a batch from the queue, CarryOut decides who succeeds or fails, and Attempt does one
 * begin, execute and commit round. The mutex guards the queue and the stop flag, and is not held
 * while the session works, so callers keep queueing during a commit.
 */
#include "servers/record/BatchWriter.h"

#include "servers/record/RecordStore.h"

namespace record {

// A limit of 0 becomes 1, since Loop would otherwise take nothing from a full queue and never
// empty it. The thread is the last member, so the mutex and queue exist before Loop uses them.
BatchWriter::BatchWriter(WriteSession& session, std::size_t maxBatch)
    : session_(session), maxBatch_(maxBatch == 0 ? 1 : maxBatch), thread_([this] { Loop(); }) {}

BatchWriter::~BatchWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

std::size_t BatchWriter::pending() const {
  const std::lock_guard lock(mutex_);
  return queue_.size();
}

void BatchWriter::Enqueue(Job& job) {
  {
    const std::lock_guard lock(mutex_);
    // Thrown before the pointer is stored, so a refused caller may destroy its job.
    if (stopping_) throw StoreError("the store is closing");
    queue_.push_back(&job);
  }
  wake_.notify_one();
}

void BatchWriter::Loop() {
  std::vector<Job*> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to do
      // With a limit of 512 and 600 writes queued, this round takes 512 and the next takes the
      // other 88.
      while (!queue_.empty() && batch.size() < maxBatch_) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    CarryOut(batch);
    batch.clear();
  }
}

void BatchWriter::CarryOut(const std::vector<Job*>& batch) {
  std::exception_ptr error;
  bool workFailed = false;
  if (Attempt(batch, error, workFailed)) {
    for (Job* job : batch) Finish(*job);
    return;
  }
  // A batch of one has already failed by itself, so a second run would tell nothing new.
  if (!workFailed || batch.size() == 1) {
    for (Job* job : batch) job->Fail(error);
    return;
  }
  // If the second of three writes failed, the first and third now commit in their own transactions
  // and only the second gets an error. Work from the first try runs again here, so it must bear
  // repeating.
  for (Job* job : batch) {
    const std::vector<Job*> alone{job};
    std::exception_ptr ownError;
    bool ownWorkFailed = false;
    if (Attempt(alone, ownError, ownWorkFailed)) {
      Finish(*job);
    } else {
      job->Fail(ownError);
    }
  }
}

// The write is durable by now; a failure to read what it gave fails that write alone.
void BatchWriter::Finish(Job& job) {
  try {
    job.Finish();
  } catch (...) {
    job.Fail(std::current_exception());
    // Fail has released the caller, who may have destroyed the job, so it must not be touched
    // again.
    return;
  }
  job.Deliver();
}

bool BatchWriter::Attempt(const std::vector<Job*>& jobs, std::exception_ptr& error, bool& workFailed) {
  try {
    session_.Begin();
  } catch (...) {
    error = std::current_exception();
    return false;
  }
  try {
    for (Job* job : jobs) job->Execute();
  } catch (...) {
    error = std::current_exception();
    workFailed = true;
    session_.Rollback();
    return false;
  }
  try {
    session_.Commit();
  } catch (const StatementFailed&) {
    error = std::current_exception();
    workFailed = true;
    session_.Rollback();
    return false;
  } catch (...) {
    error = std::current_exception();
    session_.Rollback();
    return false;
  }
  // Counts single retries too: three writes retried with one bad add 2.
  batchesCommitted_.fetch_add(1);
  return true;
}

}  // namespace record

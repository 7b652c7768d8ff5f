#include "archery/record/batch_writer.hpp"

#include "archery/record/store.hpp"

namespace archery::record {

BatchWriter::BatchWriter(WriteSession& session, std::size_t max_batch)
    : session_(session), max_batch_(max_batch == 0 ? 1 : max_batch), thread_([this] { loop(); }) {}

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

void BatchWriter::enqueue(Job& job) {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) throw StoreError("the store is closing");
    queue_.push_back(&job);
  }
  wake_.notify_one();
}

void BatchWriter::loop() {
  std::vector<Job*> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to do
      while (!queue_.empty() && batch.size() < max_batch_) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    carry_out(batch);
    batch.clear();
  }
}

void BatchWriter::carry_out(const std::vector<Job*>& batch) {
  std::exception_ptr error;
  bool work_failed = false;
  if (attempt(batch, error, work_failed)) {
    for (Job* job : batch) job->deliver();
    return;
  }
  if (!work_failed || batch.size() == 1) {
    for (Job* job : batch) job->fail(error);
    return;
  }
  for (Job* job : batch) {
    const std::vector<Job*> alone{job};
    std::exception_ptr own_error;
    bool own_work_failed = false;
    if (attempt(alone, own_error, own_work_failed)) {
      job->deliver();
    } else {
      job->fail(own_error);
    }
  }
}

bool BatchWriter::attempt(const std::vector<Job*>& jobs, std::exception_ptr& error, bool& work_failed) {
  try {
    session_.begin();
  } catch (...) {
    error = std::current_exception();
    return false;
  }
  try {
    for (Job* job : jobs) job->execute();
  } catch (...) {
    error = std::current_exception();
    work_failed = true;
    session_.rollback();
    return false;
  }
  try {
    session_.commit();
  } catch (...) {
    error = std::current_exception();
    session_.rollback();
    return false;
  }
  batches_committed_.fetch_add(1);
  return true;
}

}  // namespace archery::record

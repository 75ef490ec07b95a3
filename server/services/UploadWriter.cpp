/*
 * Passes uploads from the submitting threads to one writer thread through a queue under the mutex.
 * Submit appends and wakes Run, which takes up to kMaxBatch entries, releases the lock and lets
 * Store commit them and run their callbacks. Stop sets a flag that turns new uploads away while
 * Run drains the rest.
 */
#include "server/services/UploadWriter.h"

#include <utility>

#include "platform/base/Log.h"

namespace server::services {

UploadWriter::UploadWriter(ScoreStore& store) : store(store) {
  thread = std::thread([this] { Run(); });
}

UploadWriter::~UploadWriter() { Stop(); }

void UploadWriter::Submit(PlayerUpload upload, Done done) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!stopping) {
      queue.push_back({std::move(upload), std::move(done)});
      arrived.notify_one();
      return;
    }
  }
  // After Stop the callback runs on the caller's thread, with the mutex already released.
  done({false, "the writer has stopped"});
}

// Must not be called from a callback on the writer thread, which would then try to join itself.
void UploadWriter::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  arrived.notify_one();
  if (thread.joinable()) thread.join();
}

std::size_t UploadWriter::BatchesStored() const {
  std::lock_guard<std::mutex> lock(mutex);
  return batches;
}

void UploadWriter::Run() {
  std::vector<Pending> batch;
  std::vector<PlayerUpload> uploads;
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    arrived.wait(lock, [this] { return stopping || !queue.empty(); });
    if (queue.empty()) return;  // stopping, and everything queued has been answered
    // batch is empty here, so the swap also gives its buffer back to the queue. 2500 waiting
    // uploads go out as 1024, 1024 and 452.
    if (queue.size() <= kMaxBatch) {
      batch.swap(queue);
    } else {
      batch.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.begin() + kMaxBatch));
      queue.erase(queue.begin(), queue.begin() + kMaxBatch);
    }
    lock.unlock();
    Store(batch, uploads);
    batch.clear();
    lock.lock();
  }
}

void UploadWriter::Store(std::vector<Pending>& batch, std::vector<PlayerUpload>& uploads) {
  uploads.clear();
  // Keeps the order, so that uploads[i] still belongs to batch[i] in the retry below.
  for (Pending& pending : batch) uploads.push_back(std::move(pending.upload));
  StoreResult result = store.UpsertBatch(uploads);
  // The lock ends before the callbacks run, because one that calls Submit or BatchesStored takes
  // the same mutex.
  if (result.ok) {
    std::lock_guard<std::mutex> lock(mutex);
    ++batches;
  }
  const auto answer = [](Pending& pending, const StoreResult& outcome) {
    try {
      pending.done(outcome);
    } catch (const std::exception& e) {
      // An exception that left the thread's function would terminate the process.
      platform::base::LogF(platform::base::LogLevel::Error, "answering an upload failed: %s", e.what());
    }
  };
  // A failed batch of one is answered straight away: storing it singly would repeat the same call.
  if (result.ok || batch.size() == 1) {
    for (Pending& pending : batch) answer(pending, result);
    return;
  }
  // The whole transaction was rolled back. One by one, so that an upload the database refuses does
  // not take the others of its batch down with it.
  platform::base::LogF(platform::base::LogLevel::Warning, "a batch of %zu uploads failed (%s); storing them one by one",
                 batch.size(), result.error.c_str());
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const StoreResult single = store.UpsertBatch({&uploads[i], 1});
    if (single.ok) {
      std::lock_guard<std::mutex> lock(mutex);
      ++batches;
    }
    answer(batch[i], single);
  }
}

}  // namespace server::services

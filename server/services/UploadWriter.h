#pragma once
// The one thread that stores uploads. Uploads that arrive while a commit is under way wait for it and
// then go together in the next transaction (group commit), so a burst costs a few commits instead of
// one per upload, and the I/O threads never wait on the database. Each upload is answered only after
// the commit that holds it.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/services/ScoreStore.h"

namespace server::services {

class UploadWriter {
 public:
  using Done = std::function<void(const StoreResult& result)>;  // runs on the writer thread

  static constexpr std::size_t kMaxBatch = 1024;  // uploads in one transaction at most

  explicit UploadWriter(ScoreStore& store);
  ~UploadWriter();  // Stop()

  UploadWriter(const UploadWriter&) = delete;
  UploadWriter& operator=(const UploadWriter&) = delete;

  // Queues one upload; `done` learns whether it is stored. After Stop it fails at once.
  void Submit(PlayerUpload upload, Done done);

  // Stores and answers what is queued, then ends the thread. Safe to call more than once.
  void Stop();

  std::size_t BatchesStored() const;  // transactions committed so far (tests and logs)

 private:
  struct Pending {
    PlayerUpload upload;  // what to store
    Done done;            // whom to tell
  };

  void Run();
  void Store(std::vector<Pending>& batch, std::vector<PlayerUpload>& uploads);

  ScoreStore& store;                 // where the rows go
  mutable std::mutex mutex;          // guards queue, stopping and batches
  std::condition_variable arrived;   // the queue has work or Stop was called
  std::vector<Pending> queue;        // waiting for the next transaction
  bool stopping = false;             // no more uploads taken
  std::size_t batches = 0;           // committed transactions
  std::thread thread;                // runs Run
};

}  // namespace server::services

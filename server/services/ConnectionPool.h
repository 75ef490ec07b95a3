#pragma once
// A fixed set of database connections shared by the worker threads. A worker borrows one for the
// length of a request and gives it back; a connection found broken is dropped and made again later.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server::services {

template <typename Connection>
class ConnectionPool {
 public:
  using Factory = std::function<std::unique_ptr<Connection>(std::string& error)>;

  class Lease {
   public:
    Lease(ConnectionPool* pool, std::unique_ptr<Connection> connection)
        : pool(pool), connection(std::move(connection)) {}
    Lease(Lease&& other) noexcept : pool(other.pool), connection(std::move(other.connection)) { other.pool = nullptr; }
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (pool) pool->GiveBack(std::move(connection));
    }
    Connection* get() const { return connection.get(); }
    Connection* operator->() const { return connection.get(); }
    void Discard() { connection.reset(); }  // the connection is broken: do not reuse it

   private:
    ConnectionPool* pool = nullptr;             // owner to return the connection to
    std::unique_ptr<Connection> connection;     // null when it could not be made or was discarded
  };

  ConnectionPool(int size, Factory factory) : capacity(size > 0 ? size : 1), factory(std::move(factory)) {}

  // Opens one connection up front so that a bad URL is reported at start-up.
  bool Prime(std::string& error) {
    auto connection = factory(error);
    if (!connection) return false;
    std::lock_guard<std::mutex> lock(mutex);
    idle.push_back(std::move(connection));
    ++made;
    return true;
  }

  // Waits for a free slot; the lease holds null (and `error` says why) when a new connection fails.
  Lease Borrow(std::string& error) {
    std::unique_lock<std::mutex> lock(mutex);
    freed.wait(lock, [&] { return !idle.empty() || made < capacity; });
    if (!idle.empty()) {
      auto connection = std::move(idle.back());
      idle.pop_back();
      return Lease(this, std::move(connection));
    }
    ++made;
    lock.unlock();
    auto connection = factory(error);
    return Lease(this, std::move(connection));
  }

 private:
  void GiveBack(std::unique_ptr<Connection> connection) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (connection) {
        idle.push_back(std::move(connection));
      } else {
        --made;
      }
    }
    freed.notify_one();
  }

  const int capacity;                                // most connections open at once
  Factory factory;                                   // opens one connection
  std::mutex mutex;                                  // guards idle and made
  std::condition_variable freed;                     // a connection or a slot came back
  std::vector<std::unique_ptr<Connection>> idle;     // open and free
  int made = 0;                                      // open connections, lent or idle
};

}  // namespace server::services

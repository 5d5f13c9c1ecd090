// Running numbered tasks on a pool of threads that lives as long as the
// analysis, so that a search of many small layers does not start threads
// for each. Between rounds that follow closely, as a search's do, the
// threads wait a moment awake before they sleep, so that a round starts
// without waking anyone. Each thread is a worker with a fixed number, so that it can keep
// state of its own (a game, its caches) from one call to the next; which
// worker takes which task varies, so a task's result must not depend on it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class JobPool {
  public:
    // `threads` workers: the caller of run() and threads - 1 others (fewer
    // when the system gives no more).
    explicit JobPool(unsigned threads);
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    unsigned size() const { return static_cast<unsigned>(helpers_.size()) + 1; }

    // Calls task(worker, index) for every index below `count`, on at most
    // `most` workers, and returns when all are done. An exception thrown by a
    // task is rethrown here, after the others have stopped taking tasks.
    void run(std::size_t count, const std::function<void(unsigned, std::size_t)>& task,
             unsigned most = ~0u);

  private:
    void serve(unsigned worker);
    void work(unsigned worker);

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(unsigned, std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    unsigned taking_ = 0;            // helpers that may take tasks of this round
    std::atomic<unsigned> busy_{0};  // helpers still in this round
    std::atomic<std::size_t> round_{0};
    std::atomic<bool> stop_{false};
    std::exception_ptr failure_;
    std::vector<std::thread> helpers_;
};

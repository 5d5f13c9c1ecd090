// Running numbered tasks on a number of threads. Each thread is a worker
// with a fixed number, so that it can keep state of its own (a game, its
// caches) from one call to the next; which worker takes which task varies,
// so a task's result must not depend on it.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Calls task(worker, index) for every index below `count` on up to `jobs`
// threads (fewer when the system gives no more), and returns when all are
// done. An exception thrown by a task is rethrown here, after the other
// threads have stopped taking tasks.
template <typename Task>
void run_jobs(unsigned jobs, std::size_t count, Task&& task) {
    const unsigned threads = static_cast<unsigned>(std::min<std::size_t>(jobs, count));
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            task(0u, i);
        }
        return;
    }
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    const auto work = [&](unsigned worker) {
        try {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) {
                task(worker, i);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failure_lock);
            failure = std::current_exception();
            next.store(count);
        }
    };
    std::vector<std::thread> pool;
    try {
        for (unsigned w = 1; w < threads; ++w) {
            pool.emplace_back(work, w);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the ones there take every task.
    }
    work(0);
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

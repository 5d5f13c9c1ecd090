// The pool's rounds: run() publishes a task and its count, wakes the helpers
// that may take part, works on it itself, and waits for them to finish.
#include "search/jobs.hpp"

#include <chrono>
#include <system_error>

JobPool::JobPool(unsigned threads) {
    for (unsigned w = 1; w < threads; ++w) {
        try {
            helpers_.emplace_back(&JobPool::serve, this, w);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones there take every task
        }
    }
}

JobPool::~JobPool() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) {
        helper.join();
    }
}

void JobPool::work(unsigned worker) {
    try {
        for (std::size_t i; (i = next_.fetch_add(1)) < count_;) {
            (*task_)(worker, i);
        }
    } catch (...) {
        const std::lock_guard<std::mutex> guard(lock_);
        if (!failure_) {
            failure_ = std::current_exception();
        }
        next_.store(count_);
    }
}

namespace {

// How long a thread waits awake for what it waits for before it sleeps.
constexpr std::chrono::microseconds kWaitAwake{100};

// Tells the processor that this is a wait loop, so that it spends less on it.
void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Whether `ready` came true within kWaitAwake.
template <typename Ready>
bool came_soon(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kWaitAwake;
    for (unsigned spins = 0; !ready(); ++spins) {
        relax();
        if (spins % 64 == 63 && std::chrono::steady_clock::now() > until) {
            return false;
        }
    }
    return true;
}

}  // namespace

void JobPool::serve(unsigned worker) {
    std::size_t seen = 0;
    for (;;) {
        came_soon([&] { return stop_.load() || round_.load() != seen; });
        {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [&] { return stop_.load() || round_.load() != seen; });
            if (stop_) {
                return;
            }
            seen = round_;
            if (worker >= taking_ + 1) {
                continue;
            }
        }
        work(worker);
        {
            const std::lock_guard<std::mutex> guard(lock_);
            --busy_;
        }
        done_.notify_one();
    }
}

void JobPool::run(std::size_t count, const std::function<void(unsigned, std::size_t)>& task,
                  unsigned most) {
    const unsigned helpers = static_cast<unsigned>(std::min<std::size_t>(
        {helpers_.size(), most > 0 ? most - 1 : 0, count > 0 ? count - 1 : 0}));
    if (helpers == 0) {
        for (std::size_t i = 0; i < count; ++i) {
            task(0, i);
        }
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(lock_);
        task_ = &task;
        count_ = count;
        next_.store(0);
        taking_ = helpers;
        busy_ = helpers;
        failure_ = nullptr;
        ++round_;
    }
    wake_.notify_all();
    work(0);
    came_soon([&] { return busy_.load() == 0; });
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> guard(lock_);
        done_.wait(guard, [&] { return busy_.load() == 0; });
        failure = failure_;
        task_ = nullptr;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

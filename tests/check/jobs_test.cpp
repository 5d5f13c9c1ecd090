// The thread pool: every task of a round runs once, on no more workers than
// allowed, whether the round follows the last at once or after the threads
// have gone to sleep; a task's exception reaches the caller and the pool
// goes on working.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "search/jobs.hpp"

namespace {

using namespace std::chrono_literals;

TEST(JobPoolTest, EveryTaskRunsOnceOnTheWorkersAllowed) {
    JobPool pool(4);
    ASSERT_EQ(pool.size(), 4u);
    struct Round {
        std::size_t count;
        unsigned most;
        std::chrono::milliseconds pause_before;  // long enough for the threads to sleep
    };
    const std::vector<Round> rounds{{0, ~0u, {}},     {1, ~0u, {}},  {1000, ~0u, {}},
                                    {1000, 2, {}},    {1000, 1, {}}, {7, 3, 5ms},
                                    {5000, ~0u, 5ms}, {3, ~0u, {}},  {20000, ~0u, {}}};
    for (int repeat = 0; repeat < 50; ++repeat) {
        for (const Round& round : rounds) {
            std::this_thread::sleep_for(round.pause_before);
            std::vector<std::atomic<int>> runs(round.count);
            std::mutex lock;
            std::set<unsigned> workers;
            pool.run(
                round.count,
                [&](unsigned worker, std::size_t i) {
                    runs[i].fetch_add(1);
                    const std::lock_guard<std::mutex> guard(lock);
                    workers.insert(worker);
                },
                round.most);
            for (std::size_t i = 0; i < round.count; ++i) {
                ASSERT_EQ(runs[i].load(), 1) << "task " << i << " of " << round.count;
            }
            ASSERT_LE(workers.size(), std::min<std::size_t>(round.most, pool.size()));
            for (const unsigned worker : workers) {
                ASSERT_LT(worker, pool.size());
            }
        }
    }
}

TEST(JobPoolTest, ATasksExceptionReachesTheCallerAndThePoolGoesOn) {
    JobPool pool(3);
    for (int repeat = 0; repeat < 20; ++repeat) {
        std::atomic<int> ran{0};
        EXPECT_THROW(pool.run(1000,
                              [&](unsigned, std::size_t i) {
                                  ran.fetch_add(1);
                                  if (i == 10) {
                                      throw std::runtime_error("task 10");
                                  }
                              }),
                     std::runtime_error);
        EXPECT_LE(ran.load(), 1000);
        std::atomic<std::size_t> sum{0};
        pool.run(100, [&](unsigned, std::size_t i) { sum.fetch_add(i); });
        EXPECT_EQ(sum.load(), 4950u);
    }
}

}  // namespace

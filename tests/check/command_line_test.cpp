// greenhold-check's command line as a user meets it: options that need a
// value or another option, output that cannot be written, and memory that
// runs out.
#include "check_runner.hpp"

namespace check_test {
namespace {

struct UsageCase {
    const char* arguments;
    const char* message;  // the first line on standard error
};

const UsageCase kUsageCases[] = {
    {"--tables ''", "greenhold-check: --tables needs a folder, not an empty argument"},
    {"--tables", "greenhold-check: --tables needs a folder"},
    {"--explore", "greenhold-check: --explore needs a number of commands"},
    {"--solve --goal-room", "greenhold-check: --goal-room needs a room name"},
    {"--seed 3", "greenhold-check: --seed needs --explore"},
    {"--goal-room GARDEN",
     "greenhold-check: --goal-room needs --solve, --dead-ends, --explore, --dead-states or "
     "--count"},
    {"--all-drops", "greenhold-check: --all-drops needs --solve or --dead-ends"},
    {"--budget 5", "greenhold-check: --budget needs --solve, --dead-ends or --explore"},
    {"--memory 1G",
     "greenhold-check: --memory needs --solve, --dead-ends, --explore, --dead-states or --count"},
    {"--explore 10 --jobs 2", "greenhold-check: --jobs needs --solve or --dead-ends"},
    {"--solve --memory 12Q", "greenhold-check: bad value '12Q' for --memory"},
    {"--solve --jobs 0", "greenhold-check: bad value '0' for --jobs"},
    {"--solve --budget -1", "greenhold-check: bad value '-1' for --budget"},
    {"--max-depth 3", "greenhold-check: --max-depth needs --count"},
    {"--count --max-depth -1", "greenhold-check: bad value '-1' for --max-depth"},
    {"--explicit", "greenhold-check: --explicit needs --solve or --dead-ends"},
    {"--frobnicate", "greenhold-check: unknown argument '--frobnicate'"},
};

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, IsStatusTwoNamingTheOption) {
    const Outcome run = run_check(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), GetParam().message);
    EXPECT_TRUE(run.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageTest, ::testing::ValuesIn(kUsageCases));

// A memory bound above what the machine has cannot be kept: refused.
TEST(UsageTest, AMemoryBoundAboveTheMachinesIsRefused) {
    const Outcome run = run_check("--solve --memory 1000000000G");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors.rfind("greenhold-check: --memory 1000000000G is more than the ", 0), 0u)
        << run.errors;
}

// Threads the memory bound cannot hold are not started, and the peak counts
// everything the process held, so it stays within the bound.
TEST(UsageTest, JobsAreCappedToTheMemoryBound) {
    const Outcome run = run_check("--solve --explicit --jobs 1024 --memory 50M");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("search: --jobs 1024 capped to "), std::string::npos) << run.errors;
    const std::string peak = "; peak ";
    const std::size_t at = run.errors.find(peak);
    ASSERT_NE(at, std::string::npos) << run.errors;
#ifndef GREENHOLD_SANITIZED
    // (The sanitizers' own memory alone comes near the bound, and counts.)
    EXPECT_LE(std::stod(run.errors.substr(at + peak.size())), 50.0) << run.errors;
#endif
    EXPECT_NE(run.errors.find(" of 50.0 MB, everything the process held counted"),
              std::string::npos)
        << run.errors;
}

TEST(UsageTest, HelpPointsToTheGuideAndNamesEveryOption) {
    const Outcome run = run_check("--help");
    EXPECT_EQ(run.status, 0);
    std::string help;
    for (const std::string& line : run.lines) {
        help += line + "\n";
    }
    EXPECT_NE(help.find("docs/writing-a-story.md"), std::string::npos);
    for (const char* option :
         {"--tables", "--strict", "--explore", "--seed", "--solve", "--dead-ends", "--goal-room",
          "--budget", "--memory", "--jobs", "--all-drops", "--help", "--version"}) {
        EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
    }
}

// Every write is checked, the last flush included.
TEST(OutputTest, AFullDeviceIsAFailureWithTheReason) {
    for (const char* arguments : {"--solve", "--help", "--version", ""}) {
        const Outcome run =
            run_command(std::string("'") + GREENHOLD_CHECK + "' " + arguments + " > /dev/full");
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_NE(run.errors.find("greenhold-check: cannot write the output: No space left on "
                                  "device"),
                  std::string::npos)
            << arguments << ": " << run.errors;
    }
}

#ifndef GREENHOLD_SANITIZED
// Under a small address-space limit a search allowed all the machine's
// memory runs out of it: the run says so, fails, and what it printed before is all there,
// each line whole. (The sanitizers reserve address space of their own, so
// this runs in the plain build only.)
TEST(OutputTest, RunningOutOfMemoryFailsCleanlyWithTheOutputSoFar) {
    const Outcome run = run_command("ulimit -v 300000; '" + std::string(GREENHOLD_CHECK) +
                                    "' --solve --all-drops --budget 400000000 --memory "
                                    "$(($(getconf _PHYS_PAGES) * $(getconf PAGE_SIZE))) --jobs 2");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("greenhold-check: out of memory"), std::string::npos) << run.errors;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front().rfind("data/words.txt:13: warning: ", 0), 0u);
    EXPECT_EQ(lines_starting(run, "search: goal room END_OF_GAME").size(), 1u);
}

// Nearly sixteen megabytes of blank lines (the most a table file may hold)
// within a gigabyte of address space.
TEST(OutputTest, AFloodOfBlankLinesFitsASmallAddressSpace) {
    Tables tables;
    tables.words += std::string((16 << 20) - 4096, '\n');
    const std::filesystem::path folder = write_tables(tables);
    const Outcome run = run_command("ulimit -v 1000000; '" + std::string(GREENHOLD_CHECK) +
                                    "' --tables '" + folder.string() + "'");
    EXPECT_EQ(run.status, 1) << run.errors;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "greenhold-check: 16,773,120 errors, 0 warnings");
}
#endif

}  // namespace
}  // namespace check_test

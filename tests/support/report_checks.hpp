// Checks on the lines the engine reports while loading: picking out one
// table's lines, loading a fixture with them, and comparing them with
// expected lines or prefixes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_game.hpp"

// The lines reported while one table loaded: those after the previous
// progress line and before `progress`.
inline std::vector<std::string> table_reports(const std::vector<std::string>& all,
                                              const std::string& progress) {
    std::vector<std::string> lines;
    for (const std::string& line : all) {
        if (line == progress) {
            return lines;
        }
        if (line.rfind("loaded ", 0) == 0) {
            lines.clear();
        } else {
            lines.push_back(line);
        }
    }
    ADD_FAILURE() << "no progress line " << progress;
    return lines;
}

// A game of `fixture`, with the lines reported while the table whose
// progress line is `progress` loaded.
struct Loaded {
    std::unique_ptr<Game> game;
    std::vector<std::string> reports;  // while the table in question loaded
};

inline Loaded load_fixture(const Fixture& fixture, const std::string& progress) {
    CapturedReports captured;
    Loaded loaded{make_game(fixture), {}};
    loaded.reports = table_reports(captured.take(), progress);
    return loaded;
}

// A game of the default fixture with `words` as its word table.
inline Loaded load_words(const std::string& words) {
    Fixture fixture;
    fixture.words = words;
    return load_fixture(fixture, "loaded words");
}

// Compares reported lines; an expected line ending in "..." only fixes the
// start of the line (the refusals' "<table>.txt:<line>: " prefix).
inline void expect_reports(const std::vector<std::string>& actual,
                           const std::vector<std::string>& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& want = expected[i];
        if (want.size() >= 3 && want.compare(want.size() - 3, 3, "...") == 0) {
            const std::string prefix = want.substr(0, want.size() - 3);
            EXPECT_EQ(actual[i].rfind(prefix, 0), 0u) << actual[i] << " should start " << prefix;
        } else {
            EXPECT_EQ(actual[i], want);
        }
    }
}

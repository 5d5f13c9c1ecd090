// What the story-language tests compare: the transcript of a row of
// commands played through the engine (every text said, every diagnostic
// reported, and the end of the game), tables read from a folder, random
// commands over a story's vocabulary, and random stories.
#pragma once

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game.hpp"
#include "story_compiler.hpp"
#include "story_decompiler.hpp"
#include "tables.hpp"
#include "util.hpp"

// Six table texts that own their contents.
struct StoryTables {
    std::array<std::string, 6> texts;

    TableTexts view() const {
        TableTexts tables;
        for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
            tables.*kTableKinds[i].text = texts[i];
        }
        return tables;
    }
};

inline std::string read_whole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

inline StoryTables read_folder(const std::string& folder) {
    StoryTables tables;
    for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
        tables.texts[i] = read_whole(folder + "/" + std::string(kTableKinds[i].file_name));
    }
    return tables;
}

inline StoryTables builtin_story() {
    StoryTables tables;
    const TableTexts builtin = builtin_tables();
    for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
        tables.texts[i] = std::string(builtin.*kTableKinds[i].text);
    }
    return tables;
}

// The texts the game tells, one a line.
class TranscriptNarrator final : public Narrator {
  public:
    explicit TranscriptNarrator(std::string& out) : out_(out) {}
    void say(std::string_view text) override {
        out_ += text;
        out_ += '\n';
    }

  private:
    std::string& out_;
};

// The diagnostics of play, marked "! ". Those of loading name table lines,
// which differ between two forms of one story, and are left out.
class TranscriptReporter final : public Reporter {
  public:
    explicit TranscriptReporter(std::string& out) : out_(out) {}
    void report(const Diagnostic& diagnostic) override {
        if (!diagnostic.table) {
            out_ += "! " + format_diagnostic(diagnostic) + "\n";
        }
    }

  private:
    std::string& out_;
};

// The transcript of `commands` on a fresh game of `tables`.
inline std::string transcript(const StoryTables& tables, const std::vector<std::string>& commands) {
    std::string out;
    std::unique_ptr<Game> game =
        game_create(tables.view(), std::make_unique<TranscriptNarrator>(out),
                    std::make_unique<TranscriptReporter>(out));
    if (!game) {
        return "no game\n";
    }
    for (const std::string& command : commands) {
        if (game->quit) {
            break;
        }
        out += "> " + command + "\n";
        game_handle_command(*game, command);
    }
    out += game->quit ? "(the game ended)\n" : "";
    free_game(std::move(game));
    return out;
}

// Every synonym of the story's words, as a player could type them.
inline std::vector<std::string> vocabulary(const StoryTables& tables) {
    std::vector<std::string> words;
    for_each_line(tables.view().words, [&](std::string_view line, std::int32_t) {
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            return;
        }
        std::string rest(line.substr(bar + 1));
        std::stringstream list(rest);
        for (std::string synonym; std::getline(list, synonym, ',');) {
            if (!synonym.empty()) {
                words.push_back(synonym);
            }
        }
    });
    words.push_back("XYZZY");  // a word no story has
    return words;
}

// A command of one to five words of the vocabulary.
inline std::string random_command(const std::vector<std::string>& words, std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    const int count = std::uniform_int_distribution<int>(1, 5)(random);
    std::string command;
    for (int i = 0; i < count; ++i) {
        command += i == 0 ? words[pick(random)] : " " + words[pick(random)];
        if (std::uniform_int_distribution<int>(0, 2)(random) != 0) {
            break;  // mostly short commands
        }
    }
    return command;
}

// `text` with letters, digits and spaces only, for a test's name.
inline std::string test_name_text(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : ' ';
    }
    return name;
}

// The tables compiled from `source`; fails the test on an error.
inline StoryTables compiled(const std::string& source) {
    StoryTables tables;
    const CompileResult result = compile_story(source);
    for (const CompileError& error : result.errors) {
        ADD_FAILURE() << format_compile_error("source", error);
    }
    if (result.story) {
        tables.texts = result.story->tables;
    }
    return tables;
}

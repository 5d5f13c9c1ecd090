// Suggestions for names and keywords that match nothing.
#include "lint/suggest.hpp"

#include <algorithm>
#include <cctype>

#include "language.hpp"
#include "model/table_index.hpp"
#include "report/finding.hpp"

namespace {

// toupper is undefined for negative values other than EOF, and a plain char above 127 can be
// negative, hence the cast to unsigned char first.
char folded(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

template <typename Table>
std::vector<std::string> names_of(const Table& table) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < table.count; ++i) {
        names.push_back(table.entries[static_cast<std::size_t>(i)].name);
    }
    return names;
}

// A word that lists `name` among its synonyms and has a synonym (or name)
// that is a record of the table: the author wrote the word for the record.
std::string record_of_same_word(const Game& game, const std::vector<std::string>& records,
                                std::string_view name, std::string& word_name) {
    // Matches by exact spelling, letter case included. `word_name` is written only when a record
    // is found; a word that lists `name` but has no record among its spellings does not end the
    // search.
    for (std::int32_t i = 0; i < game.words->count; ++i) {
        const Word& word = game.words->entries[static_cast<std::size_t>(i)];
        const auto& synonyms = word.synonyms;
        if (std::find(synonyms.begin(), synonyms.end(), name) == synonyms.end()) {
            continue;
        }
        std::vector<std::string> spellings(synonyms.begin(), synonyms.end());
        // The word's own name goes first, so it is preferred when both it and a synonym are
        // records.
        spellings.insert(spellings.begin(), word.name);
        for (const std::string& spelling : spellings) {
            if (std::find(records.begin(), records.end(), spelling) != records.end()) {
                word_name = word.name;
                return spelling;
            }
        }
    }
    return "";
}

template <typename Keywords>
std::string closest_keyword(std::string_view keyword, const Keywords& keywords) {
    std::vector<std::string> spellings;
    for (const auto& entry : keywords) {
        // "*" is one character long, so it would be within one substitution of any single-letter
        // keyword and be offered for it.
        if (entry.keyword != "*") {
            spellings.emplace_back(entry.keyword);
        }
    }
    std::string best = closest(keyword, spellings);
    // A keyword cut short ("HAS" for HAS_ITEM) is a slip too.
    for (auto spelling = spellings.begin();
         best.empty() && keyword.size() >= 3 && spelling != spellings.end(); ++spelling) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test, and unlike edit_distance it minds letter case. It is needed because "HAS" is 5
        // insertions from HAS_ITEM, while closest allows 3 letters only 1. The loop ends at the
        // first match.
        if (spelling->rfind(keyword, 0) == 0) {
            best = *spelling;
        }
    }
    return best.empty() ? "" : "; did you mean " + best + "?";
}

}  // namespace

std::size_t edit_distance(std::string_view a, std::string_view b) {
    // Three rows of the table of distances between prefixes.
    std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    // Turning an empty prefix of `a` into the first j characters of `b` takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) {
        last[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            // Two crossed neighbours cost one step from two rows back. For "OLI" and "OIL" the
            // plain steps give 2, but before[1] is 0 for "O" against "O", so the result is 1.
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
                folded(a[i - 2]) == folded(b[j - 1])) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // After both swaps `last` is the row just finished, `before` the one above it, and `row`
        // the oldest, free to be overwritten.
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

std::string closest(std::string_view name, const std::vector<std::string>& candidates) {
    // The division rounds down: names of up to 5 letters allow 1 change, 6 to 8 allow 2, and 9
    // allow 3.
    const std::size_t most = std::max<std::size_t>(1, name.size() / 3);
    std::string best;
    std::size_t best_distance = most + 1;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = edit_distance(name, candidate);
        // Starting from most + 1, the strict comparison both enforces the limit and keeps the
        // earlier of equals. An identical candidate is skipped, but one that differs only in case
        // has distance 0 and wins: "hall" gets "HALL".
        if (distance < best_distance && candidate != name) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

std::vector<std::string> record_names(const Game& game, std::size_t table) {
    switch (table) {
        case kRooms:
            return names_of(*game.rooms);
        case kItems:
            return names_of(*game.items);
        case kFlags:
            return names_of(*game.flags);
        default:
            // Any other table gives an empty list, for which did_you_mean returns an empty text.
            break;
    }
    return {};
}

std::string did_you_mean(const Game& game, std::size_t table, std::string_view name) {
    const std::vector<std::string> records = record_names(game, table);
    std::string word;
    // A shared word is tried before the spelling because it is an exact link, while a small edit
    // distance may be chance.
    if (const std::string same = record_of_same_word(game, records, name, word); !same.empty()) {
        return "; did you mean " + quoted_name(same) + "? (" + quoted_name(name) +
               " is a synonym of the word " + quoted_name(word) + ")";
    }
    const std::string best = closest(name, records);
    return best.empty() ? "" : "; did you mean " + quoted_name(best) + "?";
}

std::string did_you_mean_predicate(std::string_view keyword) {
    // Distance 0 means equal apart from case, so "not" gets this answer too.
    if (edit_distance(keyword, "NOT") == 0) {
        return "; the language has no NOT: a rule that needs ENABLED(F) to fail is written "
               "below one with ENABLED(F) and a higher priority, which wins while F is set; "
               "ITEM_NOT_HERE(I) is the opposite of ITEM_HERE(I)";
    }
    return closest_keyword(keyword, kPredicateKeywords);
}

std::string did_you_mean_effect(std::string_view keyword) {
    return closest_keyword(keyword, kEffectKeywords);
}

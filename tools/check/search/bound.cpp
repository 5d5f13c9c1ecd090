// Searching the abstractions that forget where items lie, one per item whose
// place some rule tests, and keeping the largest bound.
#include "search/bound.hpp"

#include <algorithm>
#include <chrono>

#include "language.hpp"
#include "model/loaded_tables.hpp"
#include "model/resolved_rules.hpp"
#include "model/state_codec.hpp"
#include "search/search.hpp"
#include "search/transitions.hpp"

namespace {

// At most this many abstractions are searched; any subset gives a bound.
constexpr std::size_t kMostPatterns = 16;
// A move testing more blind items than this is played 2^n times a state;
// an abstraction with one is not searched.
constexpr std::size_t kMostTestedBlind = 10;

// The items whose room some rule that can win tests.
std::vector<bool> place_tested(const Game& game, const std::vector<Move>& moves) {
    const std::vector<ResolvedRule> rules = resolve_rules(game);
    std::vector<bool> tested(static_cast<std::size_t>(game.items->count), false);
    for (const Move& move : moves) {
        for (const std::int32_t r : move.rules) {
            for (const ResolvedPredicate& p : rules[static_cast<std::size_t>(r)].predicates) {
                // Names that match no record have no index to mark, so they are passed over.
                if (predicate_reads(p.type).has(StatePart::item_room) && p.index != kNoRecord) {
                    tested[static_cast<std::size_t>(p.index)] = true;
                }
            }
        }
    }
    return tested;
}

// One abstraction: blind is true for each item whose exact place is forgotten, and source is the
// wording the report shows if this one gives the bound.
struct Pattern {
    BlindItems blind;
    std::string source;
};

std::vector<Pattern> patterns(const Game& game, const std::vector<Move>& moves) {
    const std::vector<bool> tested = place_tested(game, moves);
    std::vector<Pattern> found;
    // Takes tested items in table order. With 20 of them the first 16 get a pattern; leaving out
    // the rest can weaken the bound but not make it wrong.
    for (std::size_t i = 0; i < tested.size() && found.size() < kMostPatterns; ++i) {
        if (tested[i]) {
            BlindItems blind(tested.size(), true);
            blind[i] = false;
            found.push_back({std::move(blind), "a search that keeps where " +
                                                   game.items->entries[i].name +
                                                   " lies and forgets where the other items lie"});
        }
    }
    if (found.empty()) {
        // No rule tests where any item lies, so forgetting it loses nothing.
        found.push_back({BlindItems(tested.size(), true),
                         "a search that forgets where items lie, which no rule tests"});
    }
    return found;
}

// The default, 0 commands and not unreachable, claims nothing, so search_pattern can return it
// whenever it has to give up.
struct PatternResult {
    std::int32_t commands = 0;
    bool unreachable = false;
    std::size_t states = 0;
};

PatternResult search_pattern(const TableTexts& texts, Game& game, const std::vector<Move>& moves,
                             const Pattern& pattern, const BoundOptions& options) {
    PatternResult out;
    // The reachable values are worked out anew for this pattern, since the codec lays out its
    // states from them and from the same blind items.
    const ReachableValues values = over_approximate(game, moves, options.goal, pattern.blind);
    const StateCodec codec(values, pattern.blind);
    const MoveModel model(game, moves, codec);
    for (std::uint32_t m = 0; m < moves.size(); ++m) {
        // Ten tested blind items already mean up to 1024 plays of one move in a state, and eleven
        // would mean 2048.
        if (model.tested_blind(m).size() > kMostTestedBlind) {
            return out;
        }
    }
    JobPool pool(std::max(1u, options.jobs));
    std::vector<Transitions> workers;
    for (unsigned j = 0; j < pool.size(); ++j) {
        // Each worker gets a game of its own built from the texts, because playing a move changes
        // the game it is played in.
        workers.emplace_back(model, quiet_game(texts));
    }
    std::vector<std::uint64_t> start(codec.words());
    if (!codec.encode(take_snapshot(game), start.data())) {
        return out;
    }
    SearchOptions search_options;
    search_options.goal = options.goal;
    search_options.max_states = options.max_states;
    search_options.max_bytes = options.max_bytes;
    // Leaving out drops could make the distance found longer than the true shortest one, and it
    // would then no longer be a lower bound.
    search_options.follow_all_drops = true;
    const SearchResult result = search(model, workers, pool, start.data(), search_options);
    out.states = result.states.size();
    if (result.first_goal >= 0) {
        out.commands =
            static_cast<std::int32_t>(result.depth(static_cast<std::uint32_t>(result.first_goal)));
    } else if (result.stopped()) {
        // Every depth up to complete_depth was searched without meeting the goal, so it lies at
        // least one command further: complete at 12 gives a bound of 13.
        out.commands = result.complete_depth + 1;
    } else {
        // The search ran out of states without a goal. As every real play has a counterpart in the
        // abstraction, no real play reaches it either.
        out.unreachable = true;
    }
    return out;
}

}  // namespace

LowerBound solution_lower_bound(const TableTexts& texts, Game& game, const std::vector<Move>& moves,
                                const ReachableValues& reach, const BoundOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    LowerBound bound;
    // A negative count from the reachable values becomes 0, a bound that holds for any game.
    bound.commands = std::max(0, reach.goal_commands);
    bound.source = "the reachable values";
    const std::vector<Pattern> all = patterns(game, moves);
    // The abstractions share the budget of states.
    BoundOptions each = options;
    // With 1000000 states and 16 patterns each gets 62500. The list is never empty, because
    // patterns adds one that forgets every place when no item is tested, so the division is
    // defined.
    each.max_states = std::max<std::size_t>(1, options.max_states / all.size());
    for (const Pattern& pattern : all) {
        const PatternResult result = search_pattern(texts, game, moves, pattern, each);
        bound.states += result.states;
        // One such proof settles the question, so the remaining patterns are skipped; commands
        // keeps the best bound found before it.
        if (result.unreachable) {
            bound.unreachable = true;
            bound.source = pattern.source;
            break;
        }
        // Each result is a valid bound by itself, so the largest is kept and they are not added
        // up. On a tie the earlier source stays.
        if (result.commands > bound.commands) {
            bound.commands = result.commands;
            bound.source = pattern.source;
        }
    }
    bound.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return bound;
}

// Lookups in the keyword lists by kind: the entry, and what it reads and
// writes.
#include "language.hpp"

namespace {

// A plain search is enough for such short lists. The pointer leads into a constant list that lasts
// as long as the program, so callers may keep it.
template <typename Keywords, typename Type>
auto* keyword_of(const Keywords& keywords, Type type) {
    for (const auto& entry : keywords) {
        if (entry.type == type) {
            return &entry;
        }
    }
    // The cast gives both returns the same type, without which the return type could not be
    // deduced.
    return static_cast<const typename Keywords::value_type*>(nullptr);
}

}  // namespace

const PredicateKeyword* predicate_keyword(PredicateType type) {
    return keyword_of(kPredicateKeywords, type);
}

const EffectKeyword* effect_keyword(EffectType type) {
    return keyword_of(kEffectKeywords, type);
}

// An unlisted kind gives the empty set, so callers need no null test of their own.
StateParts predicate_reads(PredicateType type) {
    const PredicateKeyword* keyword = predicate_keyword(type);
    return keyword == nullptr ? StateParts{} : keyword->reads;
}

StateParts effect_reads(EffectType type) {
    const EffectKeyword* keyword = effect_keyword(type);
    return keyword == nullptr ? StateParts{} : keyword->reads;
}

StateParts effect_writes(EffectType type) {
    const EffectKeyword* keyword = effect_keyword(type);
    return keyword == nullptr ? StateParts{} : keyword->writes;
}

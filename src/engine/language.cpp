// Lookups in the keyword lists by kind.
#include "language.hpp"

namespace {

template <typename Keywords, typename Type>
auto* keyword_of(const Keywords& keywords, Type type) {
    for (const auto& entry : keywords) {
        if (entry.type == type) {
            return &entry;
        }
    }
    return static_cast<const typename Keywords::value_type*>(nullptr);
}

}  // namespace

const PredicateKeyword* predicate_keyword(PredicateType type) {
    return keyword_of(kPredicateKeywords, type);
}

const EffectKeyword* effect_keyword(EffectType type) {
    return keyword_of(kEffectKeywords, type);
}

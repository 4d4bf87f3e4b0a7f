/*
 * Looks up a trailer's coupling anchor by its exact, case-sensitive name in a table fixed at
 * compile time. A name without a row gives nullopt, so the caller needs its own answer for that
 * case.
 */
#include "gameplay/CouplingTable.h"

#include <array>
#include <utility>

namespace gameplay::coupling {

std::optional<Anchor> anchorFor(std::string_view trailerName) {
    static constexpr std::array<std::pair<std::string_view, Anchor>, 7> kTable{{
        {"TrailerKEEWOODW900", {1.3f, -5.8f}},
        {"TrailerPEPERBELT386", {1.3f, -6.5f}},
        {"TrailerVOLTOVN", {1.3f, -6.5f}},
        {"TrailerLINEFREIGHTERXL", {1.15f, -6.5f}},
        {"TrailerKEEWOODT680", {1.0f, -6.0f}},
        {"TrailerLONGFASTARRACE", {1.0f, -7.5f}},
        {"TrailerLONGFASTARCARGO", {1.3f, -7.5f}},
    }};
    for (const auto& [name, anchor] : kTable)
        if (name == trailerName) return anchor;
    return std::nullopt;
}

}  // namespace gameplay::coupling

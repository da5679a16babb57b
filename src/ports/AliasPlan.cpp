/*
 * Counts the newest definitions that match the alias's own target, then uses that count to choose:
 * define the name, trim duplicates, or give the name to the device below.
 */
#include "AliasPlan.h"

#include <algorithm>
#include <cctype>

namespace {

bool sameObjectName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

AliasPlan planAlias(const std::vector<std::string>& targets, std::string_view ownTarget)
{
    AliasPlan plan;
    if (targets.empty()) {
        plan.define = true;
        return plan;
    }
    // The alias's own definitions on top of the list.
    std::size_t own = 0;
    while (own < targets.size() && sameObjectName(targets[own], ownTarget))
        ++own;
    if (own == targets.size()) {
        // Every entry is its own, so one is kept: {own, own, own} gives ownToRemove 2 and no
        // holder.
        plan.ownToRemove = int(own) - 1;
        return plan;
    }
    plan.ownToRemove = int(own);
    plan.holder = targets[own];
    return plan;
}

#include "engine/ControlIds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ControlIds
{
    int parameterIndex (std::string_view id) noexcept
    {
        // Sorted once on first use (thread-safe static initialisation), then a binary search:
        // no allocation and no string comparison against all 42 IDs per change.
        using Entry = std::pair<std::string_view, int>;
        static const auto sorted = []
        {
            std::array<Entry, numParameters> table {};
            for (std::size_t i = 0; i < numParameters; ++i)
                table[i] = { parameterOrder[i], (int) i };
            std::sort (table.begin(), table.end());
            return table;
        }();

        const auto it = std::lower_bound (sorted.begin(), sorted.end(), id,
                                          [] (const Entry& e, std::string_view key) { return e.first < key; });
        return (it != sorted.end() && it->first == id) ? it->second : -1;
    }
}

const float cubicShaperTrim = std::pow (10.0f, -0.2f);
const float sineShaperTrim  = std::pow (10.0f, 0.2f);

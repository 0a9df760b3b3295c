// The order of the query window's result by a numeric column: by value, the way the source
// itself would order the numbers, instead of by their texts (10438, 10439, 1044, 10440).
#pragma once

#include <cstddef>
#include <string_view>

#include "app/pexol005.h"
#include "platform/core/queue.h"

namespace app {

// -1, 0 or 1 as the value `a` sorts before, with or after the value `b`, both texts of a
// numeric column (blanks around them ignored). An empty text (NULL) sorts first; numbers sort by
// value, exactly for plain decimals of any length and as doubles when written with an exponent;
// "NaN" sorts after every number, and a text that is no number at all after that, by its text.
int CompareAsNumbers(std::string_view a, std::string_view b);

// Sorts the result rows ascending by field `field` read as numbers; stable, as SORT is.
void SortByValue(platform::Queue<ResultQueueRecord>& results, size_t field);

}  // namespace app

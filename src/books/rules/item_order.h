#pragma once

#include "framework/values/text.h"
#include "posting/rules/ledger_item.table.h"

#include <algorithm>

namespace obrix::books {

/// Orders lines by the key that `leading` gives, then by the type and kind of their documents, then by `trailing`.
/// Lines that tie keep their order.
template <class Row, class Leading, class Trailing>
void sortByDocument(std::vector<Row>& items, Leading leading, Trailing trailing)
{
    std::ranges::stable_sort(items, [&](const Row& a, const Row& b) {
        if (leading(a) != leading(b))
            return leading(a) < leading(b);
        if (a.dtyp != b.dtyp)
            return czechCompare(a.dtyp, b.dtyp) < 0;
        if (a.ddruh != b.ddruh)
            return czechCompare(a.ddruh, b.ddruh) < 0;
        return trailing(a) < trailing(b);
    });
}

} // namespace obrix::books

#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// A balance or a counter of a desk that does not follow from its last document.
struct Discontinuity {
    QString question;
    std::function<void(Pokl&)> mend;
};

/// None while the desk has no document of this fiscal year.
std::vector<Discontinuity> discontinuitiesOf(Books& books, const Pokl& desk);

} // namespace obrix::cash

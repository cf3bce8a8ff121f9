#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// Which documents of this fiscal year are printed again.
struct ReprintChoice {
    enum class Direction { All, Receipts, Expenses };

    QString desk;
    Direction direction = Direction::All;
    /// The row numbers are those from `from` to `to`, not those listed.
    bool byInterval = false;
    std::array<qint64, 3> numbers{};
    qint64 from = 0, to = 0;
};

/// In the order in which they were stored.
std::vector<Pokladna> documentsToReprint(Books& books, const ReprintChoice& choice);

} // namespace obrix::cash

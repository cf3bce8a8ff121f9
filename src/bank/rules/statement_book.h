#pragma once

#include "framework/data/books.h"
#include "framework/values/dataset.h"

namespace obrix::bank {

/// For `r0bankw` and `r0bankw2`: the items with `recn`, their line `vypis`, the name `nazuc` and ledger account `uctuc`
/// of their bank account, and the units `mnozst` of their currency.
Dataset statementRows(Books& books, std::vector<Platby> items);
/// The columns of the workbook.
Dataset exportRows(std::vector<Platby> items);
/// For `r0banku`: a row for each journal line of an item other than on the bank account itself, or a bare one for an
/// item that has none.
Dataset postingRows(Books& books, std::vector<Platby> items);

} // namespace obrix::bank

#include "posting/rules/vat_balance.h"

namespace obrix::posting {

bool isBalancedVat(Books& books, const VatSplit& split, const Decimal& total)
{
    return VatCalculator::of(books, total, split.kind).isBalanced(split);
}

bool isVatPayer(Books& books)
{
    return books.dod.row().ddph;
}

} // namespace obrix::posting

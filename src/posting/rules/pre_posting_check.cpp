/*
 * Tests the allocation of each line that has an amount, and then the sum of both sides, so a line
 * that cannot be posted is reported before an imbalance.
 */
#include "posting/rules/pre_posting_check.h"

namespace obrix::posting {

std::optional<Refusal> prePostingFault(Books& books, const PrePosting& lines)
{
    for (const PostingLine& line : lines)
        if (hasAmount(line))
            if (const auto fault = checkPostingLine(books, {line.ucet, line.str, line.zak}))
                return Refusal(fault->message, Refusal::Style::Stop);
    if (const Decimal difference = differenceOf(lines); !difference.isZero())
        return Refusal(imbalanceText(difference), Refusal::Style::Stop);
    return std::nullopt;
}

} // namespace obrix::posting

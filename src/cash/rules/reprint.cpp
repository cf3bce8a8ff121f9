#include "cash/rules/reprint.h"

namespace obrix::cash {

std::vector<Pokladna> documentsToReprint(Books& books, const ReprintChoice& choice)
{
    const Dod company = books.dod.row();
    // A number left at 0 is a place of the list not filled in, not the row 0 that a document read from a file may have.
    std::vector<qint64> listed;
    std::ranges::copy_if(choice.numbers, std::back_inserter(listed), [](qint64 number) { return number != 0; });
    auto documents =
        books.pokladna.where(Pokladna::Oznpo == choice.desk && between(Pokladna::Obdpo, company.dobdu1, company.dobdu2))
            .where(choice.byInterval ? between(Pokladna::Cvupo, choice.from, choice.to)
                                     : oneOf(Pokladna::Cvupo, listed));
    if (choice.direction == ReprintChoice::Direction::Receipts)
        documents = documents.where(Pokladna::Caspop != 0);
    else if (choice.direction == ReprintChoice::Direction::Expenses)
        documents = documents.where(Pokladna::Caspov != 0);
    return documents.rows();
}

} // namespace obrix::cash

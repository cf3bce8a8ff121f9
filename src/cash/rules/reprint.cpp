#include "cash/rules/reprint.h"

namespace obrix::cash {

std::vector<Pokladna> documentsToReprint(Books& books, const ReprintChoice& choice)
{
    const Dod company = books.dod.row();
    auto documents =
        books.pokladna.where(Pokladna::Oznpo == choice.desk && between(Pokladna::Obdpo, company.dobdu1, company.dobdu2))
            .where(choice.byInterval ? between(Pokladna::Cvupo, choice.from, choice.to)
                                     : oneOf(Pokladna::Cvupo, {choice.numbers.begin(), choice.numbers.end()}));
    if (choice.direction == ReprintChoice::Direction::Receipts)
        documents = documents.where(Pokladna::Caspop != 0);
    else if (choice.direction == ReprintChoice::Direction::Expenses)
        documents = documents.where(Pokladna::Caspov != 0);
    return documents.rows();
}

} // namespace obrix::cash

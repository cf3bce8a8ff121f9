/*
 * Compares a desk's card with its latest documents and gives a question and a correction for each
 * value that differs. Nothing is stored here: the caller applies a `mend` to the card.
 */
#include "cash/rules/desk_continuity.h"

namespace obrix::cash {

std::vector<Discontinuity> discontinuitiesOf(Books& books, const Pokl& desk)
{
    const Period yearStart = books.dod.row().dobdu1;
    // Rows with an `idh` are left out because they carry no running balance: a repair sets theirs
    // to zero.
    const auto rows = books.pokladna.where(Pokladna::Oznpo == desk.drupo && Pokladna::Idh == "");
    const auto last = rows.last();
    if (!last || last->obdpo < yearStart)
        return {};

    std::vector<Discontinuity> found;
    // The field and value are captured by copy, since `mend` runs after this function has
    // returned.
    const auto expect = [&]<class T>(T Pokl::*field, const T& value, const char* question) {
        if (desk.*field != value)
            found.push_back({question, [field, value](Pokl& row) { row.*field = value; }});
    };
    // After row 41 the counter must be 42. A series without a document this year is not checked.
    const auto expectAfter = [&](const std::optional<Pokladna>& row, int Pokl::*counter, const char* question) {
        if (row && row->obdpo >= yearStart)
            expect(counter, static_cast<int>(row->cvupo + 1), question);
    };

    expect(&Pokl::zustpo, last->caspoz + last->caspop - last->caspov, "Zůstatek v pokladně nenavazuje! Opravit ?");
    if (desk.cizmpo)
        expect(&Pokl::zustmpo, last->caspozm + last->caspopm - last->caspovm,
               "Zůstatek v cizí měně nenavazuje! Opravit ?");
    if (desk.cispo) {
        expectAfter(last, &Pokl::cispop, "Číslo řádku v pokladně nenavazuje! Opravit ?");
    } else {
        // A row without any amount was numbered among the receipts.
        expectAfter(rows.where(Pokladna::Caspov == 0).last(), &Pokl::cispop,
                    "Číslo řádku příjmu v pokladně nenavazuje! Opravit ?");
        expectAfter(rows.where(Pokladna::Caspov != 0).last(), &Pokl::cispov,
                    "Číslo řádku výdeje v pokladně nenavazuje! Opravit ?");
    }
    return found;
}

} // namespace obrix::cash

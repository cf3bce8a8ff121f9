/*
 * Selects issued credit notes, settles the period in which each is claimed, and keeps those whose
 * UPLAT fits the choice. The periods must be settled before the filter and the sort, because uplat
 * reads them.
 */
#include "vat/rules/credit_notes.h"

namespace obrix::vat {

Dataset creditNotes(Books& books, const TaxPeriod& range, CreditNoteChoice choice)
{
    constexpr int unconfirmed = 1, confirmed = 2;
    const auto uplat = [range](const Faktury& note) {
        // Zero means that neither period lies in the range; such a note is dropped under each
        // choice.
        const bool posted = range.contains(note.obdfa), claimed = range.contains(note.ddobdfa);
        return posted && claimed ? 1 : posted ? 2 : claimed ? 3 : 0;
    };

    auto notes = books.faktury.where(Faktury::Smefa == "O" && oneOf(Faktury::Dobropis, {unconfirmed, confirmed}))
                     .orderBy(Faktury::Dddfa, Faktury::Duzpfa, Faktury::Prifa)
                     .rows();
    for (Faktury& note : notes) {
        if (note.dobropis == unconfirmed)
            note.ddobdfa = {};
        else if (note.ddobdfa.isEmpty())
            note.ddobdfa = note.obdfa;
    }
    std::erase_if(notes, [&](const Faktury& note) {
        return choice == CreditNoteChoice::Any ? uplat(note) == 0
                                               : uplat(note) != (choice == CreditNoteChoice::OnlyPosted ? 2 : 3);
    });
    if (notes.empty())
        throw Refusal("Žádný dobropis neodpovídá podmínce.", Refusal::Style::Stop);
    // Being stable, the sort keeps the order of the query within one UPLAT value.
    std::ranges::stable_sort(notes, {}, uplat);
    return Dataset::of(notes, {{"uplat", uplat}});
}

} // namespace obrix::vat

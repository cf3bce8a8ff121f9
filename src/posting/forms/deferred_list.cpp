/*
 * Holds the steps that deferred postings share outside the list itself: settling the amount,
 * editing and posting its lines, and asking for the layout of a print. The amount from
 * partToPost() is what postInEditor() takes as `part`.
 */
#include "posting/forms/deferred_list.h"

#include "posting/forms/partial_amount_form.h"
#include "posting/forms/posting_editor.h"

namespace obrix::posting {

using namespace ui;

namespace {

QString partialTitle(const Payment& payment)
{
    if (payment.book == Book::Cash)
        return payment.isForeign ? "Částečné zaúčtování ve valutové pokladně" : "Částečné zaúčtování v pokladně";
    return payment.isForeign ? "Částečné zaúčtování na devizovém účtu" : "Částečné zaúčtování v bance";
}

} // namespace

std::optional<PartialAmount> partToPost(Books& books, const Payment& payment, Extent extent)
{
    // A payment whose desk or account is gone is refused before anything is asked.
    accountsOf(books, payment);
    const PartialAmount whole = PartialAmount::of(payment);
    return extent == Extent::Whole ? whole : askPartialAmount(books, partialTitle(payment), whole);
}

bool postInEditor(Books& books, const Payment& payment, PrePosting lines, const PartialAmount& part)
{
    // `locks` lives until the method returns, so the posting runs while they are held. No value
    // means that the editor gave no locks, and nothing is posted.
    const auto locks = vstuct(books, lines, letterOf(payment.book));
    if (locks)
        postDeferred(books, payment, lines, part, *locks, PostedLines::Edited);
    return locks.has_value();
}

void askUnpostedPrint(Books& books, const QString& title, const QString& heading, const Choices& layouts,
                      const std::function<void(int)>& print)
{
    int volba = 1;
    Form form(books, title);
    form.row(label(heading, TextStyle::Bold));
    form.group("Tvar sestavy:", [&] { form.row(options(volba, layouts).across(false)); });
    // Reads `volba` at the press, so `print` gets the layout chosen by then, or 1 when the user
    // changed nothing.
    form.row(cnt_tisk([&] { print(volba); }));
    form.run();
}

} // namespace obrix::posting

/*
 * Takes a composed document to the store and puts the open questions on the way: first whether and
 * how to post it, then whether its prepared items count as invoiced. The answers are gathered in
 * the plan, which the store then gets as a whole.
 */
#include "issuing/forms/posting_confirmation.h"

#include "framework/ui/forms.h"
#include "issuing/rules/issued_parts.h"
#include "posting/forms/posting_editor.h"

namespace obrix::issuing {

using namespace ui;

void confirmPosting(Books& books, IssuePlan& plan)
{
    Fakturyr& row = plan.pending.row;
    // Starts as not posted and without lines, whatever the plan brought, so declining needs no
    // undoing; only a saved review changes it.
    row.muc = false;
    plan.pending.lines.clear();

    Form form(books, "Zaúčtování faktury");
    form.bind(row);
    form.row("Variabilní symbol:", shown(row.cisfa));
    form.row("Částka:", number(row.casfa).readOnly(), "Kč");
    form.row("Odběratel:", shown(row.cfmfa), shown(row.ad1fa));
    form.row("Text:", text(row.ad2fa));
    form.buttons(button("Zaúčtovat",
                        [&] {
                            posting::PrePosting accepted;
                            switch (posting::reviewPrePosting(books, accepted, plan.proposal)) {
                            case posting::Review::Saved:
                                row.muc = true;
                                plan.pending.lines = accepted;
                                form.close();
                                break;
                            case posting::Review::Deleted:
                                form.close();
                                break;
                            // The form stays open, and pressing the button again starts the review
                            // with a fresh, empty pre-posting.
                            case posting::Review::Cancelled:
                                break;
                            }
                        }),
                 cancelButton("Neúčtovat"));
    form.run();
}

void storeAsked(Books& books, const IssuedDocument& document, const std::optional<Opisy>& corrected)
{
    // Declared outside the branch so that the lock outlives it: taken before the plan is made, it
    // is released on leaving the function, an exception included.
    std::optional<Lock> pending;
    if (!corrected)
        pending.emplace(books.fakturyr.lockTable());
    IssuePlan plan = planIssue(books, document, corrected);
    // A correction whose invoice the ledger has taken meanwhile changes only its copy: there is nothing to post.
    if (plan.posts && (!corrected || ownPendingRow(books, *corrected)))
        confirmPosting(books, plan);
    // The question appears only when the document has prepared items; otherwise the mark is false
    // without asking.
    plan.marksPrepared =
        !document.preparedItems().empty() &&
        jistota(books, "Označit položky z přípravy pro fakturaci jako vyfakturované ?", true, "ZQ-OBRIX");
    const IssueOutcome outcome = storeIssue(books, document, plan, corrected);
    // The store has already returned here, so the message stops nothing: it only tells the user
    // that the pending row is left for him to correct.
    if (corrected && !outcome.pending)
        oznam(books, pendingNotFound + "\nOpravte si ji ručně.");
}

} // namespace obrix::issuing

/*
 * Maintains the kinds of documents in a code list, with a detail form for editing one kind and
 * renumbering its series. The setting dcdokj decides whether kinds have number series of their
 * own; without it the next number is hidden in the list, and numbering is disabled in the form.
 */
#include "ledger/forms/document_kinds.h"

#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "masterdata/rules/renumbering.h"

namespace obrix::ledger {

using namespace ui;

namespace {

/// The kind's detail form.
void pddoklp(Books& books, Drudokl& kind)
{
    const bool ownSeries = books.dod.row().dcdokj;
    // Bound to the number box and read by the hook below, so the renumbering uses the value last
    // entered.
    int start = 1;
    // Renumbering rewrites stored documents, in closed periods too, so Enter keeps them as they are.
    const auto renumber = [&] {
        // The result of the renumbering becomes the kind's next number. Leaving this assignment
        // out would keep a next number that belongs to the old numbering.
        if (jistota(books, QString("Přečíslovat tuto řadu dokladů od čísla %1 ?").arg(start)))
            kind.cislo = masterdata::renumberSeries(books, start, kind.druh);
    };
    Form form(books, "Nastavení druhů ostatních dokladů");
    // Ties the form to the stored kind. That is why it ends with a plain close button and has no
    // storing step.
    form.writeThrough(books.drudokl, kind);
    form.row("Označení druhu dokladů:", text(kind.druh).readOnly());
    form.row("Název:", text(kind.nazev));
    form.row("Následující číslo:", number(kind.cislo, 5).enabledIf(ownSeries));
    // The whole group is disabled without separate series, as there would be no series of this
    // kind to renumber.
    form.group("Přečíslovat doklady:",
               [&] { form.row("Od prvního čísla řady:", number(start, 5), button("Přečíslovat", renumber)); })
        .enabledIf(ownSeries);
    form.row(check(kind.podrozv, "Účtování na podrozvahových účtech").tabStop());
    form.row(label("(účtování jen na podrozvahových účtech a doklad nemusí mít vyrovnané strany)", TextStyle::Hint));
    form.row(check(kind.imp_ano, "Povolit import dokladů z jiné instalace účetnictví").tabStop());
    form.buttons(closeButton(" ok").icon("check-lg"));
    form.run();
}

} // namespace

void showDocumentKinds(Books& books)
{
    CodeList list(books, "Druhy ostatních dokladů", books.drudokl);
    list.column("OZN", Drudokl::Druh, "!!");
    list.column("Druh dokladů", Drudokl::Nazev);
    list.column("Nás.číslo", Drudokl::Cislo, "999999").visibleIf(books.dod.row().dcdokj);
    list.column("Podrozv.", Drudokl::Podrozv);
    list.onEdit([&](Drudokl& kind) { pddoklp(books, kind); });
    list.run();
}

} // namespace obrix::ledger

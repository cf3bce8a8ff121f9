/*
 * Lets the user enter, print and confirm an advance invoice. AdvanceForm edits the caller's
 * document in place and keeps base, rate, tax and total in step whenever one of the entered fields
 * is left. Nothing is stored here: tifaktz returns the user's answer, and the caller stores or
 * drops the document accordingly. The print is built from the document as it stands on the screen,
 * so it can be made before storing.
 */
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "issuing/forms/documents_forms.h"
#include "issuing/forms/goods_invoice_form.h"
#include "issuing/rules/goods_invoice.h"
#include "issuing/rules/issued_parts.h"
#include "masterdata/forms/boxes.h"

namespace obrix::issuing {

using namespace ui;

report::Document advancePrint(Books& books, const AdvanceDocument& document)
{
    auto values = headValues(books, document.head);
    values["lltext"] = document.text.trimmed();
    values["llcas"] = document.base;
    values["llsaz"] = document.rate;
    values["lldan"] = document.vat;
    values["llzal"] = document.head.llzal;
    // The one row of settings serves as the data set, so the report has exactly one row to run
    // through; the document itself travels in the values.
    const std::vector<Dodf> settings{books.dodf.row()};
    // The layout FAKTURAZ wins when it exists; otherwise the print falls back to tifaktz.
    return {layoutExists(books, "FAKTURAZ") ? "FAKTURAZ" : "tifaktz", Dataset::of(settings), values, {}};
}

void printAdvance(Books& books, const AdvanceDocument& document)
{
    tiskw(books, {advancePrint(books, document)});
}

namespace {

// Serves one showing of one document. It keeps references only, so the books and the document must
// outlive it.
class AdvanceForm {
public:
    AdvanceForm(Books& books, AdvanceDocument& document) : books_(books), document_(document) {}

    DocumentAnswer run()
    {
        IssuedDocument& head = document_.head;
        const Station& station = books_.station;
        form_.row("Zálohová faktura číslo:", shown(head.fakp), "Vystavení:", date(head.datvy),
                  "Odeslání:", date(head.datod));
        form_.row("Text:", memo(document_.text).lines(4).wide());
        // Leaving the base reckons from the base; leaving the rate or the total reckons from the
        // total. A new rate therefore does not start from the base just entered. The tax is only
        // shown, never typed.
        form_.row(
            "Základ:", number(document_.base, 12, 2).onLeave([this, &station] { fromBase(station, document_); }),
            "% DPH:", number(document_.rate, 2).onLeave([this, &station] { fromTotal(station, document_); }),
            "DPH:", shown(document_.vat).like(Opisy::Odan1),
            // The total is entered only now and then, so Tab passes it by; Alt+C reaches it.
            caption("CELKEM:").accessKey(Qt::Key_C),
            number(head.llzal, 12, 2).tabStop(false).onLeave([this, &station] { fromTotal(station, document_); }));
        form_.page("Hlavní", [&] {
            form_.row("Splatnost:", number(head.llspl, 3), "dnů");
            customerRows(form_, books_, head, [this](const Afm& found) { takeCustomer(document_.head, found); });
        });
        form_.page("Další", [&] { registeredRows(form_, head); });
        // Kept in a variable because the print button captures it, to move the focus here after
        // printing.
        const Button store = button("uložit", [this] { answer(); }).key(Qt::Key_F2).tip("Uložit zálohovou fakturu");
        form_.buttons(store,
                      button("tisk",
                             [this, store] {
                                 printAdvance(books_, document_);
                                 store.focus();
                             })
                          .tip("Vytisknout zálohovou fakturu"),
                      button("patička", [this] { fmpata(books_, document_.head, Dodf::Dpata1.field()); })
                          .tabStop(false)
                          .returnsFocus(),
                      cancelButton("konec", [this] { leave(); }).tip("Konec bez uložení"));
        form_.run();
        return answer_;
    }

private:
    // Whatever checkSending raises stops the storing before the user is asked and before the form
    // closes. A new document is then confirmed: yes gives Store, no gives Next. A correction,
    // marked by iopisy, is stored without a question.
    void answer()
    {
        checkSending(document_.head);
        if (!document_.head.iopisy && !jistota(books_, "Přejete si tento doklad uložit ?", true)) {
            answer_ = DocumentAnswer::Next;
        } else {
            answer_ = DocumentAnswer::Store;
        }
        form_.close();
    }

    void leave()
    {
        // A correction is left without a question, since its stored copy stays as it was; for a
        // new document the entries would be lost.
        if (!document_.head.iopisy)
            confirmDrop(books_);
        answer_ = DocumentAnswer::End;
    }

    // Has to stay above form_, which is built from it.
    Books& books_;
    AdvanceDocument& document_;
    Form form_{books_, "Zadání a tisk zálohové faktury"};
    // Next is also the answer when the form ends without passing through answer or leave, so such
    // an ending stores nothing.
    DocumentAnswer answer_ = DocumentAnswer::Next;
};

} // namespace

DocumentAnswer tifaktz(Books& books, AdvanceDocument& document)
{
    return AdvanceForm(books, document).run();
}

} // namespace obrix::issuing

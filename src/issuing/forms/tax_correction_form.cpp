/*
 * Runs the entry dialog of a tax correction and builds its printout. The form edits the caller's
 * TaxCorrection in place through a reference, so the typed values stay in it whichever button ends
 * the dialog. The kind in the head's lltyp steers both halves: it decides which page takes input,
 * and which layout and rows correctionPrint hands to the report. The store button writes no record
 * itself; it sets the DocumentAnswer that tifakti returns.
 */
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "issuing/forms/documents_forms.h"
#include "issuing/forms/goods_invoice_form.h"
#include "issuing/rules/goods_invoice.h"
#include "issuing/rules/issued_parts.h"
#include "masterdata/forms/boxes.h"

namespace obrix::issuing {

using namespace ui;

report::Document correctionPrint(Books& books, const TaxCorrection& document)
{
    auto values = headValues(books, document.head);
    values.merge(userLayoutFooters(books.dodf.row()));
    const auto [reduced, standard] = correctionTax(document);
    values["dph1"] = reduced;
    values["dph2"] = standard;
    values["dph"] = reduced + standard;
    // The payment's values under the names of the form's boxes, and shorter for the shipped layout.
    values["lldokl_cis"] = values["dokl_cis"] = Decimal(document.earlierNumber);
    values["lldokl_dat"] = values["dokl_dat"] = Value(document.earlierDate);
    values["llpla_dat"] = values["pla_dat"] = Value(document.paymentDate);
    values["llpla_cas"] = values["pla_cas"] = document.payment;
    values["llpla_dph1"] = document.paymentVat1;
    values["llpla_dph2"] = document.paymentVat2;
    if (document.head.lltyp == PaymentReceived) {
        // The payment kind prints its figures from the values alone, so one blank row stands in
        // for the list of receivables and gives the dataset a row.
        const std::vector<PenaltyRow> one(1);
        // A layout stored under the name FAKTURAI2 wins; without it the report falls back to
        // tifakti2. The other kind chooses in the same way below.
        return {layoutExists(books, "FAKTURAI2") ? "FAKTURAI2" : "tifakti2", Dataset::of(one), values, {}};
    }
    return {layoutExists(books, "FAKTURAI") ? "FAKTURAI" : "tifakti", Dataset::of(document.receivables), values, {}};
}

namespace {

class TaxCorrectionForm {
public:
    // Both arguments are held by reference, so they have to outlive the form.
    TaxCorrectionForm(Books& books, TaxCorrection& document) : books_(books), document_(document) {}

    DocumentAnswer run()
    {
        IssuedDocument& head = document_.head;
        form_.row("Daňový doklad číslo:", shown(head.fakp), "Vystavení:", date(head.datvy),
                  "Odeslání:", date(head.datod));
        form_.row("Spis.zn. insolvenčního řízení:", text(head.llsml, 30));
        form_.row("Druh opravy:",
                  options(head.lltyp, {{"1- oprava daně z neuhrazených pohledávek", UnpaidReceivables},
                                       {"2- oprava daně po úhradě dlužných pohledávek", PaymentReceived}})
                      .onChange([this] {
                          // earlierNumber_ is still empty while this handler is being set up.
                          // paymentPage fills it during the layout, so that page must stay in the
                          // form or the focus call below has no box to go to.
                          chooseCorrectionKind(books_, document_, document_.head.lltyp);
                          // The page of the kind comes to the front, so that the keys go on there.
                          if (document_.head.lltyp == PaymentReceived)
                              earlierNumber_->focus();
                          else
                              rows_.focus();
                      }));
        form_.page("Hlavní", [&] {
            customerRows(form_, books_, head, [this](const Afm& found) {
                // The customer's company number is remembered beside the document, because the
                // search for receivables on the other page takes it from there.
                takeCustomer(document_.head, found);
                companyNumber_ = found.fico;
            });
        });
        form_.page("Další", [&] { registeredRows(form_, head); });
        form_.section([&] {
            receivablesPage();
            paymentPage();
        });
        // Made ahead of the button row because the print button's handler keeps a copy of it, to
        // put the focus on storing once the print is done.
        const Button store = button("uložit", [this] { answer(DocumentAnswer::Store); }).key(Qt::Key_F2);
        form_.buttons(
            store,
            button("tisk",
                   [this, store] {
                       print();
                       store.focus();
                   }),
            button("patička", [this] { fmpata(books_, document_.head, Dodf::Dpata1.field()); }).returnsFocus(),
            cancelButton("konec", [this] { leave(); }).tip("Konec bez uložení"));
        // The handlers leave their result in answer_. A form closed without answer() or leave()
        // returns the starting value, Next.
        form_.run();
        return answer_;
    }

private:
    void receivablesPage()
    {
        // Asked anew at each use, so the locks follow a change of kind while the form is open. The
        // handlers take it by value because they run after this method has returned.
        const auto kind1 = [this] { return document_.head.lltyp == UnpaidReceivables; };
        form_.page("Zadání neuhrazených faktur (DD - §46 odst.1)", [&] {
            // The receivables are the first kind's alone: under the second they stay grey.
            rows_.editable().appendable().lockedIf([kind1](const ReceivableRow&) { return !kind1(); });
            rows_.column("Období", ReceivableRow::Obdfa);
            rows_.column("Int.číslo", ReceivableRow::Intcis);
            rows_.column("Dat.UZP", ReceivableRow::Duzpfa);
            rows_.column("Vystavení", ReceivableRow::Prifa);
            rows_.column("Splatnost", ReceivableRow::Datfa);
            rows_.column("Částka v Kč", ReceivableRow::Casfa);
            rows_.column("K úhradě v Kč", ReceivableRow::Zbyfa);
            rows_.column("DPH původně", ReceivableRow::DphPuv);
            rows_.column("Opr.DPH-sníž.", ReceivableRow::DphOpr1);
            rows_.column("Opr.DPH-zákl.", ReceivableRow::DphOpr2);
            form_.row(rows_);
            form_.row(button("Vyhledat faktury",
                             [this] {
                                 // The search works on the document and not through the grid, so
                                 // the grid has to be reloaded before it can go to the first row.
                                 searchReceivables(books_, document_, companyNumber_);
                                 rows_.reload();
                                 rows_.first();
                             })
                          .enabledIf(kind1),
                      "Pro odbětarele - IČO:", number(companyNumber_, 8).blankZero().enabledIf([this, kind1] {
                          // A company number can be typed only while llcfm is 0; picking a
                          // customer fills it from that customer's row.
                          return kind1() && document_.head.llcfm == 0;
                      }),
                      button("smazat řádek",
                             [this] {
                                 rows_.remove();
                                 // The list is kept at one row or more: deleting the last one puts
                                 // a blank row in its place. That row is added behind the grid's
                                 // back, hence the reload.
                                 if (document_.receivables.empty()) {
                                     document_.receivables.emplace_back();
                                     rows_.reload();
                                 }
                             })
                          .enabledIf(kind1)
                          .returnsFocus());
        });
    }

    void paymentPage()
    {
        // The counterpart of kind1: the payment's boxes take input under the second kind alone.
        const auto kind2 = [this] { return document_.head.lltyp == PaymentReceived; };
        form_.page("Zadání informací k přijaté platbě (DD - §46 odst.2)", [&] {
            // Kept in a member as well as in the row, so that a change of kind can move the focus
            // here.
            earlierNumber_ = number(document_.earlierNumber, 10).blankZero().enabledIf(kind2);
            form_.row("Číslo původního dokladu podle §44:", *earlierNumber_);
            form_.row("Datum vystavení původního dokladu:", date(document_.earlierDate).enabledIf(kind2));
            form_.row("Datum přijetí úhrady:", date(document_.paymentDate).enabledIf(kind2));
            form_.row("Částka úhrady:", number(document_.payment, 12, 2).enabledIf(kind2));
            form_.row("Výše daně z přijaté úplaty - ve snížené sazbě DPH:",
                      number(document_.paymentVat1, 12, 2).enabledIf(kind2), "Kč");
            form_.row("Výše daně z přijaté úplaty - v základní sazbě DPH:",
                      number(document_.paymentVat2, 12, 2).enabledIf(kind2), "Kč");
        });
    }

    // Prints the document as it stands in the form, stored or not.
    void print() { tiskw(books_, {correctionPrint(books_, document_)}); }

    void answer(DocumentAnswer given)
    {
        // The check comes before the question. Its result is not used, so it can stop the store
        // only by throwing, and then the form stays open with answer_ unchanged.
        if (given == DocumentAnswer::Store)
            checkSending(document_.head);
        // A refusal of the question closes the form too, but with Next in place of Store.
        if (given == DocumentAnswer::Store && !jistota(books_, "Přejete si tento doklad uložit ?", true)) {
            answer_ = DocumentAnswer::Next;
            form_.close();
            return;
        }
        answer_ = given;
        form_.close();
    }

    void leave()
    {
        // End is set only after confirmDrop has returned; if it throws, the earlier answer stands.
        confirmDrop(books_);
        answer_ = DocumentAnswer::End;
    }

    Books& books_;
    TaxCorrection& document_;
    // 0 stands for no company number and shows as a blank box.
    qint64 companyNumber_ = 0;
    Form form_{books_, "Zadání a tisk daňového dokladu - oprava výše daně podle §44"};
    // Works on the document's own vector, which is why document_ has to be declared, and so
    // initialised, before it.
    Grid<ReceivableRow> rows_{document_.receivables};
    std::optional<Box> earlierNumber_;
    DocumentAnswer answer_ = DocumentAnswer::Next;
};

} // namespace

DocumentAnswer tifakti(Books& books, TaxCorrection& document)
{
    return TaxCorrectionForm(books, document).run();
}

} // namespace obrix::issuing

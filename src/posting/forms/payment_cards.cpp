/*
 * Shows the information cards of a cash document and of a bank statement item. The public
 * functions either take the current row of a list, doing nothing when there is none, or a single
 * record without a list. Both kinds end in cashCard() or bankCard(), which copies the record,
 * binds the boxes to that copy, runs the card and, for cash, returns its undone() list.
 */
#include "posting/forms/card.h"
#include "posting/forms/cards.h"
#include "posting/rules/numbering.h"

namespace obrix::posting {

using namespace ui;

namespace {

// The box keeps a reference to the letter and reads it on display, so the argument must be a field
// that outlives the form, not a temporary. An unknown letter gives an empty text.
Box typeBox(const QString& letter)
{
    return shown([&letter] {
               return QString(letter == "D"   ? "Daňový doklad"
                              : letter == "F" ? "Platby faktury"
                              : letter == "U" ? "Univerzální dokl."
                                              : "");
           })
        .chars(16);
}

/// The balances belong to whole documents, not to the lines of a split one.
void cashAmounts(Form& form, Pokladna& row)
{
    // An empty idh marks a whole document. It is tested at display time, so the balance boxes
    // follow the row.
    const auto hasBalance = [&row] { return row.idh.isEmpty(); };
    // The closing balance is computed, not stored: an opening 1000 with a receipt of 300 and an
    // expense of 200 shows 1100. A line of a split document shows zero in a disabled box.
    const auto closing = [&](Decimal& opening, Decimal& receipt, Decimal& expense) {
        return cardAmount([&, hasBalance] { return hasBalance() ? opening + receipt - expense : Decimal(); })
            .enabledIf(hasBalance);
    };
    form.row("", "V Kč:", "V CM:");
    form.row("Stav na počátku:", cardAmount(row.caspoz).enabledIf(hasBalance),
             cardAmount(row.caspozm).enabledIf(hasBalance));
    form.row("Příjem:", cardAmount(row.caspop), cardAmount(row.caspopm));
    form.row("Výdej:", cardAmount(row.caspov), cardAmount(row.caspovm));
    form.row("Na konci:", closing(row.caspoz, row.caspop, row.caspov), closing(row.caspozm, row.caspopm, row.caspovm));
    // The second column falls back to the CZK remainder when the document is not in foreign
    // currency, so both columns then show the same figure.
    form.row("K zaúčtování v Kč:", cardAmount(row.zbypo),
             cardAmount([&row] { return row.cizmpo ? row.zbypom : row.zbypo; }));
}

// `row` is taken by value because the boxes and functions below refer to it; it stays alive until
// run() has returned.
QStringList cashCard(Books& books, Pokladna row, const Position<Pokladna>* list)
{
    Card card(books, "POKLADNA - Informace o dokladu", books.pokladna, row, list);
    Form& form = card.form;
    form.row("Pokladna:", shown(row.oznpo), "Řádek:", shown(row.cvupo).chars(6), "/", shown(row.dpor),
             "Ze dne:", shown(row.datpo), "Období:", shown(row.obdpo));
    form.section([&] {
        form.row("Popis:", shown(row.nazpo), shown(row.naz2po));
        form.row("Var.s.:", shown(row.cispo), "Partner:", shown(row.cfmpo), "Typ položky:", typeBox(row.typpo));
    });
    form.beside([&] {
        form.group("Částky", [&] { form.table([&] { cashAmounts(form, row); }); });
        form.section([&] {
            card.vatGroup("Druh:", [&] { return VatSplit(row.vat()); });
            form.row("v cizí měně:", shown(row.menapo).chars(4), check(row.cizmpo, "cizí měna").readOnly(),
                     check(row.zrupo, "ZAÚČTOVANÁ").readOnly());
        });
    });
    // The rows must be in the form before this call, and undone() is read after it.
    card.run();
    return card.undone();
}

// Works as cashCard() does, on its own copy of the item, but has no result to hand back.
void bankCard(Books& books, Platby row, const Position<Platby>* list)
{
    Card card(books, "Informace o položce výpisu", books.platby, row, list);
    Form& form = card.form;
    const auto currency = [&] { return row.menapl; };
    // The stored statement and line number goes through statementLineText() on display, so the box
    // follows the row.
    form.row("Účet:", shown(row.banpl), "Výpis číslo:", shown([&] { return statementLineText(row.cvupl); }).chars(7),
             "Ze dne:", shown(row.datpl), "Období:", shown(row.obdpl));
    form.section([&] {
        form.row("Popis:", shown(row.adrpl), "Protiúčet:", shown(row.uctpl));
        form.row("Var.s.:", shown(row.cispl), "Typ položky:", typeBox(row.typpl));
    });
    form.group("Částky", [&] {
        form.row("Částka v:", cardAmount(row.casplm), label(currency), "Kurs:", shown(row.kurspl),
                 check(row.cizmpl, "cizí měna").readOnly());
        form.row("Částka:", cardAmount(row.caspl), "Kč");
        form.row("K ZAÚČTOVÁNÍ:", cardAmount(row.zbypl), "Kč", cardAmount(row.zbyplm), label(currency),
                 check(row.zrupl, "ZAÚČTOVANÁ").readOnly());
    });
    card.vatGroup("Druh:", [&] { return VatSplit(row.vat()); });
    card.run();
}

} // namespace

void infopo(Books& books, const Position<Pokladna>& list)
{
    // For callers with no use for the undone() list.
    infopoUndoing(books, list);
}

QStringList infopoUndoing(Books& books, const Position<Pokladna>& list)
{
    const auto document = list.current();
    // Without a current document the result is an empty list, the same type of answer as from a
    // card that was shown.
    return document ? cashCard(books, *document, &list) : QStringList();
}

void infopo(Books& books, const Pokladna& document)
{
    // The null list means that the card has no neighbouring documents to work with.
    cashCard(books, document, nullptr);
}

void infopl(Books& books, const Position<Platby>& list)
{
    if (const auto item = list.current())
        bankCard(books, *item, &list);
}

void infopl(Books& books, const Platby& item)
{
    bankCard(books, item, nullptr);
}

} // namespace obrix::posting

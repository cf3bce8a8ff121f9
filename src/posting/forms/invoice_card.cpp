/*
 * Shows one invoice on a card and writes changes to a few of its fields as soon as their boxes
 * report them. The boxes are bound to a single copy, row_, and captions, rights and visibility are
 * functions that read it when asked, so they follow whatever row_ holds. A change handler goes
 * through store() for a single field, or straight to write() when several fields belong together.
 * write() works in a transaction and puts the resulting record back into row_, so the card shows
 * what is stored.
 */
#include "masterdata/rules/accounts.h"
#include "posting/forms/card.h"
#include "posting/forms/cards.h"
#include "posting/rules/book.h"

namespace obrix::posting {

using namespace ui;

namespace {

class InvoiceCard {
public:
    InvoiceCard(Books& books, Faktury invoice, const Position<Faktury>* list)
        : books_(books), row_(std::move(invoice)), card_(books, "Informace o faktuře", books.faktury, row_, list)
    {}

    void run()
    {
        identityRows();
        form_.beside([&] {
            form_.group("Částky", [&] { amountRows(); });
            card_.vatGroup("Druh DD:", [this] { return VatSplit(row_.vat()); });
        });
        form_.beside([&] {
            form_.group("Příkaz k úhradě", [&] { orderRows(); });
            form_.group("Pohledávka", [&] { receivableRows(); }).visibleIf([this] { return isIssued(); });
        });
        card_.run([this] { return mayWrite(); });
    }

private:
    bool isIssued() const { return bookOfSide(row_.smefa) == Book::Customers; }
    // The right asked for depends on the side of the invoice in row_, so the answer can differ
    // between two invoices shown to the same user.
    bool mayWrite() const { return grants(books_.station.rights, isIssued() ? u'O' : u'D', u'U'); }

    /// Writes what `change` changes into the stored invoice. When another station has deleted it meanwhile, refuses
    /// and shows it as it was stored.
    void write(const std::function<void(Faktury&)>& change)
    {
        books_.transaction([&] {
            if (const Faktury stored = books_.faktury.read(row_.recno); stored.deleted) {
                row_ = stored;
                Form::deletedMeanwhile();
            }
            // `change` may read row_ while edit() runs, as store() does. row_ is replaced once
            // edit() has returned, so the value just entered is still there to be copied.
            row_ = books_.faktury.edit(row_, change);
        });
    }

    /// Writes just that field, as the card now has it.
    template <class T>
    void store(T Faktury::*field)
    {
        // Copies a single field instead of the whole of row_, so that an old value on the card
        // does not overwrite another field changed elsewhere.
        write([&](Faktury& stored) { stored.*field = row_.*field; });
    }

    // Must come before the write in a handler: on a "no", stay() ends the handler, so the
    // statements after the call are not reached.
    void confirm(const QString& question) const
    {
        if (!jistota(books_, question))
            stay();
    }

    void identityRows()
    {
        // The inner function outlives this call, so it copies the two literal pointers. The side
        // is looked up when the caption is drawn.
        const auto bySide = [this](const char* issued, const char* received) {
            return caption([=, this] { return QString(isIssued() ? issued : received); });
        };
        form_.row("Druh:", shown(row_.drufa), "Sb.číslo:", shown(row_.sbofa), "Období:", shown(row_.obdfa));
        form_.row("Účet:", number(row_.anufa, masterdata::accountDigits(books_.station)).zeroFilled().readOnly(),
                  "Stř.:", shown(row_.strfa), "Zak.:", shown(row_.zakfa));
        form_.row("Var.symb.:", shown(row_.cisfa), "Var.symb.2:", shown(row_.vars2), "V zápočtu:", shown(row_.zapocet));
        form_.row(bySide("D.odeslání:", "Dat. příjmu:"), shown(row_.prifa), "splattn.:", shown(row_.datfa),
                  "DUZP:", shown(row_.duzpfa));
        form_.row(bySide("Odběratel:", "Dodavatel:"), shown(row_.cfmfa), shown(row_.ad1fa), "IČO:", shown(row_.icofa));
        form_.row("Popis faktury:", shown(row_.ad2fa), check(row_.zucfa, "ZAÚČTOVANÁ").readOnly());
    }

    void amountRows()
    {
        const auto currency = [this] { return row_.menafa; };
        form_.row("Částka:", cardAmount(row_.casfa), "Kč", check(row_.cizmfa, "cizí měna").readOnly());
        form_.row("v cizí měně:", cardAmount(row_.casmfa), label(currency));
        form_.row("Kurs:", shown(row_.kursfa));
        const auto isForeign = [this] { return row_.cizmfa; };
        form_.row("ZŮSTATEK V SALDOKONTU:", cardAmount(row_.zbyfa), "Kč");
        form_.row("", cardAmount(row_.zbyfam).enabledIf(isForeign), label(currency));
    }

    void orderRows()
    {
        // Both conditions must hold for editing: with the right but without "změnit" ticked, the
        // account and the amount stay read-only.
        const auto isFixed = [this] { return !changes_ || !mayWrite(); };
        const auto markOrder = [this] {
            // The tick box has already changed row_.plcfa at this point, so the question is worded
            // after the new state.
            confirm(row_.plcfa ? "Nastavit fakturu jako uhrazenou ?" : "Nastavit fakturu jako neuhrazenou ?");
            write([this](Faktury& stored) {
                stored.plcfa = row_.plcfa;
                // Removing the mark also clears the partly paid amount, in the same edit; setting
                // it leaves that amount alone. With 500 in cplfa, unticking stores 0.
                if (!stored.plcfa)
                    stored.cplfa = 0;
            });
        };
        form_.row("Bankovní účet:", text(row_.uctfa).readOnlyIf(isFixed).onChange([this] { store(&Faktury::uctfa); }));
        form_.row("Částečně uhrazeno:",
                  number(row_.cplfa).chars(14).readOnlyIf(isFixed).onChange([this] { store(&Faktury::cplfa); }), "Kč",
                  check(changes_, "změnit").enabledIf([this] { return mayWrite(); }));
        // An issued invoice with a positive amount cannot be marked: 500 disables the box, -500
        // leaves it enabled. For a received one the sign does not matter.
        form_.row("Dne:", shown(row_.splfa), check(row_.plcfa, "Vytvořen příkaz").onChange(markOrder).enabledIf([this] {
            return mayWrite() && !(isIssued() && row_.casfa > 0);
        }));
    }

    void receivableRows()
    {
        const auto markCourt = [this] {
            confirm(row_.u_soudu ? "Nastavit příznak, že je faktura soudně vymáhána ?"
                                 : "Smazat příznak, že je soudně vymáhána ?");
            store(&Faktury::u_soudu);
        };
        // The code is an index into the list: 1 gives "Neověřený", and a code outside 0 to 2 gives
        // an empty text.
        const auto creditNote = [this] { return QStringList{" - ", "Neověřený", "Ověřený"}.value(row_.dobropis); };
        form_.row("Blok:", text(row_.blok).upper().onChange([this] { store(&Faktury::blok); }),
                  check(row_.u_soudu, "Faktura je soudně vymáhána").onChange(markCourt));
        form_.row("Pozn:", text(row_.pozn).onChange([this] { store(&Faktury::pozn); }));
        form_.row("Dobrop.:", shown(creditNote).chars(10), shown(row_.dobrop_d));
    }

    Books& books_;
    // Members are initialised in declaration order. card_ is built on row_, and form_ refers into
    // card_, so these three must keep their order.
    Faktury row_;
    Card card_;
    Form& form_ = card_.form;
    /// The bank account and the ordered amount may be edited.
    bool changes_ = false;
};

} // namespace

void infofa(Books& books, const Position<Faktury>& list)
{
    // With no current row in the list, no card is opened.
    if (const auto invoice = list.current())
        InvoiceCard(books, *invoice, &list).run();
}

void infofa(Books& books, const Faktury& invoice)
{
    InvoiceCard(books, invoice, nullptr).run();
}

} // namespace obrix::posting

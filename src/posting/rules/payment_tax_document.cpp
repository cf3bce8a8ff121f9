/*
 * Prepares, numbers and prints the tax document of an advance payment. `PaymentTaxDocument::of`
 * fills the object from the stored row or with defaults, `storeTaxDocument` writes it back to the
 * payment, and `printedRow` lays it out for printing. The number in a new document is only an
 * offer: the counter moves on when the document is stored, and since `printedRow` prints the
 * number it finds in the object, the returned one has to be put there first. Cash and bank rows
 * share the code through their `taxDocument()` view.
 */
#include "posting/rules/payment_tax_document.h"

#include "masterdata/rules/partners.h"

namespace obrix::posting {

namespace {

// Starts the series at 1 even from a counter of 0, because a stored number of 0 means that the
// payment has no document yet.
qint64 nextNumber(const Dodf& settings)
{
    return std::max<qint64>(settings.dcddpl, 1);
}

template <class Row>
PaymentTaxDocument documentOf(Books& books, const Row& row)
{
    const IssuedTaxDocument stored = row.taxDocument();
    Payment payment = Payment::of(row);
    // A CZK payment gets its currency and the rate 1 here, so that the printed columns for them
    // are filled in too.
    if (!payment.isForeign) {
        payment.currency = "Kč";
        payment.rate = 1;
    }
    // A customer who is not in the register is replaced by a record made of the stored number and
    // the payment's text, so the document still has a name to show.
    const Afm partner =
        masterdata::findPartner(books, stored.partner).value_or(Afm{.fcis = stored.partner, .fna1 = payment.text});
    // `printedRow` uses the kind as a position in its three headings, so a stored kind outside 1
    // to 3 is brought into range: 0 becomes 1 and 7 becomes 3.
    if (stored.number != 0)
        return {payment, partner, std::clamp(stored.kind, 1, 3), stored.number, stored.issued, stored.note};
    // The note offered comes from the settings, where `storeTaxDocument` leaves the note of each
    // new document.
    const Dodf settings = books.dodf.row();
    return {payment, partner, 1, nextNumber(settings), books.station.datum, settings.pozndd};
}

} // namespace

PaymentTaxDocument PaymentTaxDocument::of(Books& books, const Pokladna& receipt)
{
    return documentOf(books, receipt);
}

PaymentTaxDocument PaymentTaxDocument::of(Books& books, const Platby& item)
{
    return documentOf(books, item);
}

qint64 storeTaxDocument(Books& books, const PaymentTaxDocument& document)
{
    qint64 number = 0;
    const auto write = [&](auto& row) {
        const IssuedTaxDocument before = row.taxDocument();
        // The partner box took the customer from the register, from which another station may have deleted it since;
        // the customer that the document names already stays.
        if (document.partner.fcis != before.partner)
            masterdata::requirePartner(books, document.partner.fcis);
        // The number comes from the row as it is now and not from `document.number`. When another
        // station has given this payment a document meanwhile, that number is kept and no second
        // one is drawn, though the other fields are replaced.
        number = before.number;
        if (number == 0)
            books.dodf.edit([&](Dodf& settings) {
                // Taken from the settings being edited, not from those read when the document was
                // offered: a counter of 41 gives 41 and becomes 42.
                number = nextNumber(settings);
                // The last number that the counter holds is given once and the counter stays at it; a payment that
                // finds it given already ends the series, rather than leave the counter to start again from a number
                // that documents already have.
                if (Dodf::Dcddpl.field().fits(number + 1))
                    settings.dcddpl = number + 1;
                else if (books.pokladna.where(Pokladna::Cddpo == number).exists() ||
                         books.platby.where(Platby::Cddpl == number).exists())
                    throw Refusal("Číselná řada daňových dokladů k přijatým zálohám je vyčerpána !",
                                  Refusal::Style::Stop);
                settings.pozndd = document.note;
            });
        // Replaces the stored document as a whole. Of the partner just the number is kept; name
        // and address are looked up again at the next opening.
        row.taxDocument() = IssuedTaxDocument{.partner = document.partner.fcis,
                                              .kind = document.kind,
                                              .number = number,
                                              .issued = document.issued,
                                              .note = document.note};
    };
    // A payment that another station has deleted while the dialog was open takes no document and uses no number.
    if (document.payment.book == Book::Cash)
        books.pokladna.editExisting(document.payment.recno, write);
    else
        books.platby.editExisting(document.payment.recno, write);
    return number;
}

Dataset printedRow(Books& books, const PaymentTaxDocument& document)
{
    static const QStringList headings{"D A Ň O V Ý    D O K L A D", "D A Ň O V Ý    V R U B O P I S",
                                      "D A Ň O V Ý    D O B R O P I S"};
    const Payment& payment = document.payment;
    const Afm& partner = document.partner;
    // A payment without a VAT split still fills the VAT columns, with the defaults of `VatSplit`.
    const VatSplit vat = payment.vat.value_or(VatSplit{});
    // Makes a column that gives the same value whatever record it is asked for. The value is
    // copied into it, so it does not depend on the locals of this function.
    const auto is = [](const auto& value) { return [value](const Dod&) { return value; }; };
    return Dataset::of(std::vector{books.dod.row()}, {{"lltxt", is(headings.at(document.kind - 1))},
                                                      {"llcdd", is(document.number)},
                                                      {"llvystdd", is(document.issued)},
                                                      {"llpozn", is(document.note)},
                                                      {"lldatpl", is(payment.date)},
                                                      {"llvars", is(payment.symbol)},
                                                      {"llcfm", is(partner.fcis)},
                                                      {"llna1", is(partner.fna1)},
                                                      {"llna2", is(partner.fna2)},
                                                      {"lluli", is(partner.fuli)},
                                                      {"llpsc", is(partner.fpsc)},
                                                      {"llobe", is(partner.fobe)},
                                                      {"llico", is(partner.fico)},
                                                      {"lldic", is(partner.fdic)},
                                                      {"llsuli", is(partner.fsuli)},
                                                      {"llsobe", is(partner.fsobe)},
                                                      {"llcas", is(payment.amount)},
                                                      {"llcasm", is(payment.currencyAmount)},
                                                      {"llmena", is(payment.currency)},
                                                      {"llkurs", is(payment.rate)},
                                                      {"llcas0", is(vat.base0)},
                                                      {"llcas1", is(vat.base1)},
                                                      {"llcas2", is(vat.base2)},
                                                      {"lldan1", is(vat.vat1)},
                                                      {"lldan2", is(vat.vat2)},
                                                      {"llzal", is(vat.rest)},
                                                      {"cfsd1", is(books.station.cfsd1)},
                                                      {"cfsd2", is(books.station.cfsd2)}});
}

} // namespace obrix::posting

/*
 * Prepares, counts, stores and reads back an advance invoice, which has one amount, one VAT rate
 * and a free text. fromTotal and fromBase keep the total equal to base plus VAT, whichever of the
 * two was entered. storeAdvance writes the copy and, where the settings' dulozf is on, a pending
 * row in the same transaction. advanceOf goes the opposite way: a copy tells the rate group by the
 * columns filled and not the rate itself, so the rate is found again from the amounts.
 */
#include "issuing/rules/advance_invoice.h"

#include "issuing/rules/goods_invoice.h"
#include "issuing/rules/issued_parts.h"
#include "masterdata/rules/partners.h"
#include "posting/rules/vat_balance.h"

namespace obrix::issuing {

AdvanceDocument newAdvance(Books& books, QDate today)
{
    const Dodf settings = books.dodf.row();
    AdvanceDocument document;
    IssuedDocument& head = document.head;
    head.fakp = settings.dfaz;
    head.lltyp = Invoice;
    head.datvy = head.datod = head.datpl = today;
    // This date follows the station's clock, while the three above take the date the caller
    // passes.
    head.lldat = books.station.clock.today();
    head.llna1 = head.llna2 = QString(30, u' ');
    head.llsuli = head.llsobe = QString(30, u' ');
    head.lluct = QString(23, u' ');
    head.llspl = settings.dspl;
    head.pdfa1 = QString(78, u' ');
    head.pdfap1 = settings.dfaz1;
    head.llpata1 = settings.dpata1;
    head.llpata2 = settings.dpata2;
    head.llpata3 = settings.dpata3;
    document.text = settings.dfatz;
    document.rate = books.station.cfsd2;
    return document;
}

namespace {

Decimal vatUp(const Decimal& vat)
{
    // Adding 0.045 before rounding to one decimal moves the step to five thousandths: 12.304
    // becomes 12.349 and gives 12.3, while 12.305 becomes 12.350 and gives 12.4.
    return (vat + Decimal::fromScaled(45, 3)).round(1);
}

Decimal vatOnBase(const Decimal& base, int rate)
{
    return vatUp(divide(base * Decimal(rate), Decimal(100), 6));
}

void keepKnownRate(const Station& station, AdvanceDocument& document)
{
    // May change the document's rate, so both calculations call it before they read the rate.
    if (!isKnownRate(station, document.rate))
        document.rate = station.cfsd2;
}

bool isReduced(const Station& station, int rate)
{
    // advanceOf looks for the rate in the same two groups, cfsd1 with cfsd3 and cfsd2 with cfsd4.
    // A change here has to be made there too, or a copy would be read back at another rate.
    return rate == station.cfsd1 || rate == station.cfsd3;
}

} // namespace

void fromTotal(const Station& station, AdvanceDocument& document)
{
    keepKnownRate(station, document);
    const Decimal& total = document.head.llzal;
    // Takes the VAT out of a total that includes it: 1000 at 21 gives 21000 / 121 = 173.553719,
    // moved up to 173.6. The base is then the remainder, 826.4, so the two add up to the total
    // exactly.
    document.vat = vatUp(divide(total * Decimal(document.rate), Decimal(100 + document.rate), 6));
    document.base = total - document.vat;
}

void fromBase(const Station& station, AdvanceDocument& document)
{
    keepKnownRate(station, document);
    // The same figures from the other side: 826.4 at 21 gives 173.544, moved up to 173.6, and the
    // total is 1000.
    document.vat = vatOnBase(document.base, document.rate);
    document.head.llzal = document.base + document.vat;
}

AdvanceDocument advanceOf(Books& books, const Opisy& copy)
{
    const Station& station = books.station;
    AdvanceDocument document;
    IssuedDocument& head = document.head;
    // An advance keeps its free text where other copies keep item lines. The text is taken out of
    // a duplicate first, so that documentOf does not try to read it as items.
    head = documentOf([&] {
        Opisy withoutItems = copy;
        withoutItems.ozbozi.clear();
        return withoutItems;
    }());
    head.items.clear();
    head.lltyp = copy.otyp;
    document.text = copy.ozbozi;
    // Counts the VAT anew at each rate and keeps the closest. With a base of 1000 and a stored VAT
    // of 150, the rates 10 and 15 miss by 50 and 0, so 15 is chosen. A rate of 0 is passed over,
    // and on a tie the earlier rate stays.
    const auto nearest = [&](const Decimal& base, const Decimal& vat, std::initializer_list<int> rates) {
        int best = *rates.begin();
        std::optional<Decimal> bestGap;
        for (const int rate : rates) {
            if (rate == 0)
                continue;
            const Decimal gap = (vatOnBase(base, rate) - vat).abs();
            if (!bestGap || gap < *bestGap) {
                best = rate;
                bestGap = gap;
            }
        }
        return best;
    };
    // The first group with a base decides. With neither filled the advance was untaxed: the total
    // becomes the base and the rate 0, which advanceCopy writes back to ocas0.
    if (!copy.ocas1.isZero()) {
        document.base = copy.ocas1;
        document.vat = copy.odan1;
        document.rate = nearest(copy.ocas1, copy.odan1, {station.cfsd1, station.cfsd3});
    } else if (!copy.ocas2.isZero()) {
        document.base = copy.ocas2;
        document.vat = copy.odan2;
        document.rate = nearest(copy.ocas2, copy.odan2, {station.cfsd2, station.cfsd4});
    } else {
        document.base = head.llzal;
        document.vat = 0;
        document.rate = 0;
    }
    return document;
}

bool advanceTypeMarks(Books& books)
{
    // A type that is no longer in the list counts as not marked.
    const auto type = books.drufakt.find(Drufakt::Drufa == books.dodf.row().ddrz);
    return type && type->zalohova;
}

namespace {

Opisy advanceCopy(const Station& station, const AdvanceDocument& document)
{
    const IssuedDocument& head = document.head;
    Opisy copy = partnerCopy(head);
    copy.dru = "Z";
    copy.ozbozi = document.text;
    copy.ocastka = head.llzal;
    if (document.rate == 0) {
        copy.ocas0 = head.llzal;
    } else if (isReduced(station, document.rate)) {
        copy.ocas1 = document.base;
        copy.odan1 = document.vat;
    } else {
        copy.ocas2 = document.base;
        copy.odan2 = document.vat;
    }
    return copy;
}

} // namespace

IssueOutcome storeAdvance(Books& books, const AdvanceDocument& document, const std::optional<Opisy>& corrected)
{
    const invoices::Buffer buffer = invoices::Buffer::of(books, "O");
    const IssuedDocument& head = document.head;
    checkSending(head);
    return books.transaction([&] {
        // The form split the advance into the base and VAT of a rate group as this station took the settings.
        posting::requireVatSettingsAsShown(books);
        const Dodf settings = books.dodf.row();
        // The advance flag is that of the settings' invoice type as they stand while the row is written.
        const bool marks = advanceTypeMarks(books);
        IssueOutcome outcome;
        Opisy copy = advanceCopy(books.station, document);
        if (corrected) {
            // The copy is read again inside the transaction, and the partner and the pending row
            // are compared and looked up by that state.
            const Opisy before = copyToCorrect(books, *corrected);
            // The partner that the copy names already stays, even one that the register has lost since.
            if (copy.ocfm != before.ocfm)
                masterdata::requirePartner(books, copy.ocfm);
            // The new values take over the identity of the stored row, so the update changes that
            // row and adds none.
            copy.recno = before.recno;
            copy.id = before.id;
            outcome.copy = books.opisy.update(before, copy);
            if (!settings.dulozf)
                return outcome;
            const auto own = ownPendingRow(books, before);
            if (!own)
                return outcome;
            invoices::BufferedInvoice invoice = invoices::loadInvoice(books, buffer, *own);
            advancePending(books, head, marks, invoice.row);
            // The lines loaded with the row belong to its former amount.
            invoice.lines.clear();
            outcome.pending = invoices::saveInvoice(books, buffer, invoice);
            return outcome;
        }

        // Checked before anything is written; unlike a correction, a new advance needs a partner
        // that is in the register now.
        masterdata::requirePartner(books, copy.ocfm);
        outcome.copy = books.opisy.append(copy);
        if (settings.dulozf) {
            // Another station may have deleted the settings' centre from the list since.
            refuseGoneCentre(books, settings.dstz);
            invoices::BufferedInvoice invoice;
            Fakturyr& row = invoice.row;
            pendingKind(books, {settings.ddrz, settings.dddz, settings.dstz}, row);
            advancePending(books, head, marks, row);
            if (posting::isVatPayer(books))
                taxKindOf(books, settings.dddz, row);
            outcome.pending = invoices::saveInvoice(books, buffer, invoice);
        }
        // Corrections have returned by now, so a reprinted number does not move the counter or
        // replace the default texts.
        books.dodf.edit([&](Dodf& changed) {
            changed.dfaz = numberAfter(books, Dodf::Dfaz.field(), head.fakp, "Z", "zálohových faktur");
            changed.dfatz = document.text;
            changed.dpata1 = head.llpata1;
            changed.dpata2 = head.llpata2;
            changed.dpata3 = head.llpata3;
        });
        return outcome;
    });
}

} // namespace obrix::issuing

/*
 * Builds, computes and stores an invoice that bills a customer for late payment. A new document
 * takes its number and texts from the settings, and both takeInvoice and applyHeaderRate go
 * through recomputePenalty, which leaves a row's result in `zpcen`. The totals, the copy's lines
 * and the stored amount read `zpcen` as it stands, so the rows must be up to date before
 * storePenalty is called. The copy, the pending row and the next number are written in one
 * transaction, so a refusal on the way leaves none of them.
 */
#include "issuing/rules/penalty_invoice.h"

#include "framework/values/dates.h"
#include "framework/values/errors.h"
#include "issuing/rules/issued_parts.h"
#include "masterdata/rules/partners.h"
#include "posting/rules/vat_balance.h"

namespace obrix::issuing {

// The number is only read here; storePenalty moves the counter on, so an abandoned document uses
// up no number.
PenaltyDocument newPenalty(Books& books, QDate today)
{
    const Dodf settings = books.dodf.row();
    PenaltyDocument document;
    IssuedDocument& head = document.head;
    head.fakp = settings.dfap;
    head.lltyp = 0;
    head.datvy = head.datod = head.datpl = today;
    head.llna1 = head.llna2 = QString(30, u' ');
    head.lluli = head.llobe = QString(20, u' ');
    head.lldic = QString(14, u' ');
    head.lluct = QString(23, u' ');
    head.llspl = settings.dspl;
    head.pdfa1 = settings.dfa1p;
    head.pdfap1 = settings.dfap1p;
    document.rows.assign(blankRows, {});
    return document;
}

int penaltyDays(const PenaltyRow& row, QDate today)
{
    if (!row.zdats.isValid())
        return 0;
    return daysBetween(row.zdats, row.zdatz.isValid() ? row.zdatz : today).value_or(0);
}

// The rate is a percentage a day: 10 000 at 0.05 for 30 days gives 10000 * 0.05 * 30 / 100 =
// 150.00. The header rate is not written into `zcen`, so setting it back to 0 brings the rows' own
// rates back.
void recomputePenalty(PenaltyRow& row, const Decimal& headerRate, QDate today)
{
    const Decimal rate = headerRate.isZero() ? row.zcen : headerRate;
    row.zpcen = divide(row.zcast * rate * Decimal(penaltyDays(row, today)), Decimal(100), 2);
}

void applyHeaderRate(PenaltyDocument& document, QDate today)
{
    for (PenaltyRow& row : document.rows)
        if (!row.zcast.isZero())
            recomputePenalty(row, document.rate, today);
}

void takeInvoice(PenaltyRow& row, const Faktury& invoice, const Decimal& headerRate, QDate today)
{
    row.zvars = invoice.cisfa;
    row.zdatv = invoice.prifa;
    row.zcast = invoice.casfa;
    row.zdats = invoice.datfa;
    row.zdatz = invoice.zplfa;
    recomputePenalty(row, headerRate, today);
}

std::vector<Faktury> penaltyCandidates(Books& books, qint64 partner)
{
    return books.faktury.where(Faktury::Smefa == "O" && Faktury::Cfmfa == partner).rows();
}

namespace {

Decimal penaltySum(const PenaltyDocument& document)
{
    Decimal sum;
    for (const PenaltyRow& row : document.rows)
        sum += row.zpcen;
    return sum;
}

} // namespace

Decimal penaltyTotal(const PenaltyDocument& document)
{
    // Rows summing to 150.27 give 150.3, and penaltyRounding then returns 0.03.
    return penaltySum(document).round(1);
}

Decimal penaltyRounding(const PenaltyDocument& document)
{
    return penaltyTotal(document) - penaltySum(document);
}

QString encodePenaltyRows(const std::vector<PenaltyRow>& rows)
{
    QString out;
    // The columns take 10 + 3 * 10 + 15 + 7 + 12 = 74 characters and the carriage return makes 75.
    // Nothing separates the columns, so their order and widths are the format.
    out.reserve(std::ssize(rows) * 75);
    for (const PenaltyRow& row : rows) {
        FixedLine line(&row - rows.data());
        line.number(row.zvars, 10);
        line.date(row.zdatv);
        line.date(row.zdats);
        line.date(row.zdatz);
        line.amount(row.zcast, 15, 2);
        line.amount(row.zcen, 7, 3);
        line.amount(row.zpcen, 12, 2);
        out += line.text() + u'\r';
    }
    return out;
}

std::vector<PenaltyRow> penaltyPrintRows(Books& books, const PenaltyDocument& document)
{
    const Dodf settings = books.dodf.row();
    const qsizetype least = std::max<qsizetype>(usualBodyLines - linesOf(settings.dfa1p) - linesOf(settings.dfap1p), 0);
    std::vector<PenaltyRow> rows = document.rows;
    if (std::ssize(rows) < least)
        rows.resize(least);
    // Dropping stops at the last row with an amount, so blank rows between filled ones stay.
    while (std::ssize(rows) > least && rows.back().zcast.isZero())
        rows.pop_back();
    if (!document.rate.isZero())
        for (PenaltyRow& row : rows)
            if (!row.zcast.isZero())
                row.zcen = document.rate;
    return rows;
}

Fakturyr storePenalty(Books& books, PenaltyDocument document)
{
    const invoices::Buffer buffer = invoices::Buffer::of(books, "O");
    const IssuedDocument& head = document.head;
    checkSending(head);
    // The document came by value, so the copy's lines show the rate charged while the caller's
    // rows keep their own.
    if (!document.rate.isZero())
        for (PenaltyRow& row : document.rows)
            if (!row.zcast.isZero())
                row.zcen = document.rate;
    // Encoding before the transaction refuses a value too wide for its column before anything is
    // written.
    const QString lines = encodePenaltyRows(document.rows);
    return books.transaction([&] {
        masterdata::requirePartner(books, head.llcfm);
        const Dodf settings = books.dodf.row();
        const Dod company = books.dod.row();
        const Decimal total = penaltyTotal(document);

        Opisy copy = partnerCopy(head);
        copy.dru = "P";
        copy.otyp = 0;
        copy.ozal = 0;
        copy.ozbozi = lines;
        copy.ocastka = total;
        books.opisy.append(copy);

        const DocumentSettings kind{settings.ddrp, settings.dddp, settings.dstp};
        // Another station may have deleted the settings' centre from the list since.
        refuseGoneCentre(books, kind.str);
        invoices::BufferedInvoice invoice;
        Fakturyr& row = invoice.row;
        pendingKind(books, kind, row);
        pendingHead(head, row);
        row.obdfa = company.dobdo;
        row.casfa = total;
        row.ad2fa = head.llna2.left(20);
        row.muc = false;
        // The whole total goes into `base0`, with no VAT amounts beside it.
        if (posting::isVatPayer(books))
            taxOf(books, VatSplit{.kind = kind.dddfa, .base0 = total}, row);
        const Fakturyr stored = invoices::saveInvoice(books, buffer, invoice);

        books.dodf.edit([&](Dodf& changed) {
            changed.dfap = numberAfter(books, Dodf::Dfap.field(), head.fakp, "P", "penalizačních faktur");
            changed.dfa1p = head.pdfa1;
        });
        return stored;
    });
}

} // namespace obrix::issuing

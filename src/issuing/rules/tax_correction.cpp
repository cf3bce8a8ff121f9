/*
 * Prepares and stores a tax document that corrects VAT, in one of two kinds chosen by
 * `head.lltyp`. For unpaid receivables, searchReceivables fills the rows from the invoice ledger
 * and recomputeReceivables works out how much of each invoice's VAT falls on its unpaid share; for
 * a received payment the VAT amounts are taken as entered. correctionTax and encodeCorrection
 * branch on the same kind, so the tax and the copy's lines describe the same data.
 * storeTaxCorrection then writes the copy, the pending row and the settings in one transaction.
 */
#include "issuing/rules/tax_correction.h"

#include "invoices/rules/buffer.h"
#include "issuing/rules/issued_parts.h"
#include "masterdata/rules/partners.h"

namespace obrix::issuing {

TaxCorrection newTaxCorrection(Books& books, QDate today)
{
    const Dodf settings = books.dodf.row();
    TaxCorrection document;
    IssuedDocument& head = document.head;
    head.fakp = settings.dfai;
    head.lltyp = UnpaidReceivables;
    head.datvy = head.datod = head.datpl = today;
    // The related documents are dated by the calendar, not by the working date.
    head.lldat = document.earlierDate = document.paymentDate = books.station.clock.today();
    head.llna1 = head.llna2 = QString(30, u' ');
    head.llsml = QString(30, u' ');
    head.lldic = QString(14, u' ');
    head.lluct = QString(23, u' ');
    head.llspl = settings.dspl;
    head.pdfa1 = QString(78, u' ');
    head.pdfap1 = settings.dfai1;
    head.llpata1 = settings.dpata1;
    head.llpata2 = settings.dpata2;
    head.llpata3 = settings.dpata3;
    // The list keeps at least one row, blank if need be; recomputeReceivables holds to the same
    // rule.
    document.receivables.assign(1, {});
    return document;
}

// Each kind has its own footer text in the settings, so switching replaces whatever the document
// held. storeTaxCorrection saves the text back by the same split.
void chooseCorrectionKind(Books& books, TaxCorrection& document, int kind)
{
    const Dodf settings = books.dodf.row();
    document.head.lltyp = kind;
    document.head.pdfap1 = kind == PaymentReceived ? settings.dfai2 : settings.dfai1;
}

// The unpaid part of an invoice in percent, from 0 to 100. An amount of 1000 with 250 left gives
// 25.00, and a negative invoice of -1000 with -400 left gives 40.00. A remainder beyond the amount
// counts as 100, and one of the opposite sign as 0. A zero amount never reaches a division: a
// remainder of 0 or more gives 100, a negative one 0.
Decimal unpaidShare(const Decimal& amount, const Decimal& remainder)
{
    Decimal share;
    if (amount.sign() >= 0) {
        if (remainder >= amount)
            share = 100;
        else if (remainder.sign() < 0)
            share = 0;
        else
            share = divide(remainder * Decimal(100), amount, 2);
    } else {
        if (remainder <= amount)
            share = 100;
        else if (remainder.sign() < 0)
            share = divide(remainder * Decimal(100), amount, 2);
        else
            share = 0;
    }
    return std::clamp(share, Decimal(0), Decimal(100));
}

namespace {

// Copies only the ledger's values; the share and the corrected VAT stay unset until
// recomputeReceivables runs.
ReceivableRow receivableOf(const Faktury& invoice)
{
    return {.id = invoice.id,
            .obdfa = invoice.obdfa,
            .drufa = invoice.drufa,
            .sbofa = invoice.sbofa,
            .cisfa = invoice.cisfa,
            .duzpfa = invoice.duzpfa,
            .prifa = invoice.prifa,
            .datfa = invoice.datfa,
            .casfa = invoice.casfa,
            .zbyfa = invoice.zbyfa,
            .casfa0 = invoice.casfa0,
            .casfa1 = invoice.casfa1,
            .casfa2 = invoice.casfa2,
            .danfa1 = invoice.danfa1,
            .danfa2 = invoice.danfa2};
}

bool isBlank(const ReceivableRow& row)
{
    return row.id.trimmed().isEmpty() && row.cisfa == 0 && row.casfa.isZero() && row.danfa1.isZero() &&
           row.danfa2.isZero();
}

} // namespace

void searchReceivables(Books& books, TaxCorrection& document, qint64 companyNumber)
{
    std::vector<Faktury> found;
    const auto open = Faktury::Smefa == "O" && Faktury::Zrufa == false;
    if (companyNumber == 0) {
        found = books.faktury.where(open && Faktury::Cfmfa == document.head.llcfm).rows();
    } else {
        // An invoice can match by the company number it carries itself or through a partner with
        // that number. The second search skips those the first one found, and sorting by record
        // number puts both back into ledger order.
        found = books.faktury.where(open && Faktury::Icofa == companyNumber).rows();
        for (const Afm& partner : books.afm.where(Afm::Fico == companyNumber).rows())
            for (const Faktury& invoice : books.faktury.where(open && Faktury::Cfmfa == partner.fcis).rows())
                if (invoice.icofa != companyNumber)
                    found.push_back(invoice);
        std::ranges::sort(found, {}, &Faktury::recno);
    }
    // Invoices already listed are recognised by `id`, so a further search adds to the rows without
    // repeating them. Those with a blank `id` cannot be compared and are added regardless.
    std::set<QString> listed;
    for (const ReceivableRow& row : document.receivables)
        if (!row.id.trimmed().isEmpty())
            listed.insert(row.id);
    std::erase_if(document.receivables, isBlank);
    for (const Faktury& invoice : found)
        if (listed.insert(invoice.id).second || invoice.id.trimmed().isEmpty())
            document.receivables.push_back(receivableOf(invoice));
    recomputeReceivables(document.receivables);
}

void recomputeReceivables(std::vector<ReceivableRow>& rows)
{
    // A numbered invoice without VAT stays, with a correction of zero; only a row lacking both
    // number and VAT is dropped.
    std::erase_if(rows, [](const ReceivableRow& row) { return (row.danfa1 + row.danfa2).isZero() && row.cisfa == 0; });
    for (ReceivableRow& row : rows) {
        row.dph_puv = row.danfa1 + row.danfa2;
        row.intcis = (row.drufa.trimmed() + "-" + QString::number(row.sbofa)).left(10);
        row.podil = unpaidShare(row.casfa, row.zbyfa);
        // VAT of 210 at a share of 25 gives 52.50. The result comes from the invoice's own VAT and
        // not from an earlier correction, so the function can be run repeatedly.
        row.dph_opr1 = divide(row.danfa1 * row.podil, Decimal(100), 2);
        row.dph_opr2 = divide(row.danfa2 * row.podil, Decimal(100), 2);
    }
    if (rows.empty())
        rows.emplace_back();
}

std::pair<Decimal, Decimal> correctionTax(const TaxCorrection& document)
{
    if (document.head.lltyp == PaymentReceived)
        return {document.paymentVat1, document.paymentVat2};
    // The corrections are subtracted, so positive VAT on unpaid invoices gives a negative tax. The
    // payment kind above keeps the sign that was entered.
    Decimal reduced, standard;
    for (const ReceivableRow& row : document.receivables) {
        reduced -= row.dph_opr1;
        standard -= row.dph_opr2;
    }
    return {reduced, standard};
}

QString encodeCorrection(const TaxCorrection& document)
{
    QString out;
    // A received payment is always one line of 74 characters before the carriage return. A
    // receivable's line has four amounts instead of three and takes 88, so a reader must know the
    // kind before cutting the columns.
    if (document.head.lltyp == PaymentReceived) {
        FixedLine line(0);
        line.number(document.earlierNumber, 10);
        line.blank();
        line.date(document.earlierDate);
        line.blank();
        line.date(document.paymentDate);
        line.amount(document.payment, 14, 2);
        line.amount(document.paymentVat1, 14, 2);
        line.amount(document.paymentVat2, 14, 2);
        return line.text() + u'\r';
    }
    for (const ReceivableRow& row : document.receivables) {
        FixedLine line(&row - document.receivables.data());
        line.number(row.cisfa, 10);
        line.blank();
        line.date(row.duzpfa);
        line.blank();
        line.date(row.datfa);
        line.amount(row.casfa, 14, 2);
        line.amount(row.zbyfa, 14, 2);
        line.amount(row.dph_opr1, 14, 2);
        line.amount(row.dph_opr2, 14, 2);
        out += line.text() + u'\r';
    }
    return out;
}

Fakturyr storeTaxCorrection(Books& books, const TaxCorrection& document)
{
    const invoices::Buffer buffer = invoices::Buffer::of(books, "O");
    const IssuedDocument& head = document.head;
    checkSending(head);
    // The tax and the lines are worked out before the transaction, so a value too wide for its
    // column is refused before anything is written.
    const auto [reduced, standard] = correctionTax(document);
    const QString lines = encodeCorrection(document);
    return books.transaction([&] {
        masterdata::requirePartner(books, head.llcfm);
        const Dodf settings = books.dodf.row();
        Opisy copy = partnerCopy(head);
        copy.dru = "I";
        copy.ozbozi = lines;
        copy.ocastka = reduced + standard;
        copy.odan1 = reduced;
        copy.odan2 = standard;
        books.opisy.append(copy);

        const DocumentSettings kind{settings.ddri, settings.dddi, settings.dsti};
        // Another station may have deleted the settings' centre from the list since.
        refuseGoneCentre(books, kind.str);
        invoices::BufferedInvoice invoice;
        Fakturyr& row = invoice.row;
        pendingKind(books, kind, row);
        pendingHead(head, row);
        row.obdfa = books.dod.row().dobdo;
        row.casfa = 0;
        // This purpose text marks the pending row as a tax correction, which tells it from rows of
        // other documents that may bear the same number.
        row.ad2fa = taxCorrectionPurpose(head.fakp);
        // The row's amount is 0, so `rest` offsets the VAT: -52.50 and -21.00 need a rest of 73.50
        // for the parts to add up to nothing.
        taxOf(books, VatSplit{.kind = kind.dddfa, .vat1 = reduced, .vat2 = standard, .rest = -(reduced + standard)},
              row);
        const Fakturyr stored = invoices::saveInvoice(books, buffer, invoice);

        // The counter moves on in the same transaction as the copy and the pending row, so a
        // failed store does not use up the number.
        books.dodf.edit([&](Dodf& changed) {
            changed.dfai = numberAfter(books, Dodf::Dfai.field(), head.fakp, "I", "opravných daňových dokladů");
            (head.lltyp == PaymentReceived ? changed.dfai2 : changed.dfai1) = head.pdfap1;
        });
        return stored;
    });
}

} // namespace obrix::issuing

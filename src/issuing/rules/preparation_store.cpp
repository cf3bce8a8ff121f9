/*
 * Keeps a customer's items in the `vstup` table until they are invoiced, and prints them as a
 * proforma. Line amounts are worked out by preparedLine and then carried unchanged in `zcas`
 * through saving, loading and printing. Saving only appends, while loading takes the rows out of
 * the table, so a list loaded, edited and saved again is not doubled. The proforma borrows the
 * goods invoice's print preparation and then replaces its rows and totals.
 */
#include "issuing/rules/preparation_store.h"

#include "issuing/rules/invoice_print.h"
#include "issuing/rules/issued_parts.h"
#include "masterdata/rules/partners.h"

namespace obrix::issuing {

void preparedLine(const Dodf& settings, IssuedItem& item)
{
    // Without a quantity the price itself is the amount. For 3 at 100 and a rate of 21 the value
    // is 300, stored as 300.00 when `ddphf` is set and as 300 * 121 / 100 = 363.00 otherwise.
    const Decimal value = item.zmno.isZero() ? item.zcen : item.zmno * item.zcen;
    item.zcas = settings.ddphf ? value.round(2) : divide(value * Decimal(100 + item.zsaz), Decimal(100), 2);
}

bool isPreparedItem(const IssuedItem& item)
{
    return !item.znar.trimmed().isEmpty() || !item.zmno.isZero() || !item.zcen.isZero();
}

// `zcas` is stored as given, so preparedLine must have run on each item after its last change.
void savePrepared(Books& books, qint64 customer, const std::vector<IssuedItem>& items)
{
    books.transaction([&] {
        masterdata::requirePartner(books, customer);
        for (const IssuedItem& item : items)
            if (isPreparedItem(item))
                books.vstup.append({.zcfm = customer,
                                    .znar = item.znar.left(30),
                                    .zmno = item.zmno,
                                    .zcen = item.zcen,
                                    .zjme = item.zjme,
                                    .zsaz = item.zsaz,
                                    .zcas = item.zcas});
    });
}

void removePrepared(Books& books, const Vstup& row)
{
    books.transaction([&] {
        if (!books.vstup.read(row.recno).deleted)
            books.vstup.remove(row.recno);
    });
}

std::vector<IssuedItem> loadPreparedBack(Books& books, qint64 customer)
{
    return books.transaction([&] {
        std::vector<IssuedItem> items;
        // After the commit the items exist only in the returned list, so the caller must save them
        // again to keep them.
        for (const Vstup& row : books.vstup.where(Vstup::Zcfm == customer).rows()) {
            items.push_back({.znar = row.znar,
                             .zmno = row.zmno,
                             .zcen = row.zcen,
                             .zjme = row.zjme,
                             .zsaz = row.zsaz,
                             .zcas = row.zcas});
            books.vstup.remove(row.recno);
        }
        if (items.empty())
            items.emplace_back();
        return items;
    });
}

ProformaPrint prepareProforma(Books& books, const IssuedDocument& customer, const std::vector<IssuedItem>& items)
{
    const Dodf settings = books.dodf.row();
    const QDate today = books.station.datum;
    IssuedDocument document = customer;
    document.lltyp = document.lltypp = Invoice;
    document.llcis = 0;
    document.lldat = books.station.clock.today();
    document.llico = 0;
    document.lldic = QString(14, u' ');
    document.lluct = QString(23, u' ');
    document.llzal = 0;
    document.llsml.clear();
    document.llobj.clear();
    document.datpl = document.datvy = document.datod = today;
    // The date becomes a number by its digits: 5 March 2024 gives 20240305.
    document.fakp = today.year() * 10000 + today.month() * 100 + today.day();
    document.pdfa1 = "Fakturujeme Vám:";
    document.pdfap1 = settings.dfap1;
    document.llspl = settings.dspl;
    document.llpla = 1;
    document.llbank_ucet = 0;
    document.lbrezim_pdp = false;
    document.pp_mena = "Kč";
    document.pp_kurs = 1;
    document.items = items;

    InvoicePrint goods = prepareInvoicePrint(books, document);
    ProformaPrint print;
    const qsizetype least = std::max<qsizetype>(usualBodyLines - linesOf(document.pdfa1) - linesOf(document.pdfap1), 0);
    std::vector<IssuedItem> rows = items;
    if (std::ssize(rows) < least)
        rows.resize(least);
    qsizetype last = 0;
    for (qsizetype i = 0; i < std::ssize(rows); ++i)
        if (!rows[i].znar.trimmed().isEmpty() || !rows[i].zmno.isZero() || !rows[i].zcen.isZero())
            last = i + 1;
    // Blank rows are kept up to the last filled one or the page's minimum, whichever is greater.
    // With a minimum of 18, three items print 18 rows; 25 rows filled up to the 22nd print 22.
    last = std::max(last, least);
    Decimal total;
    for (qsizetype i = 0; i < std::ssize(rows); ++i) {
        IssuedItem row = rows[i];
        if (i >= last && row.zmno.isZero() && row.znar.trimmed().isEmpty())
            continue;
        row.zcastka = row.zcas;
        row.cenb = row.dan = 0;
        total += row.zcas;
        print.rows.push_back(row);
    }
    print.values = std::move(goods.values);
    // These entries must follow the move above, as they replace what the goods invoice worked out;
    // the total is the plain sum of the rows, without rounding.
    print.values["lltxt"] = QString("PROFORMA FAKTURA - NENÍ DAŇ.DOKLADEM !");
    print.values["proforma"] = true;
    print.values["cftmp"] = 1;
    print.values["fakc_cm"] = total;
    print.values["fakc"] = total;
    print.values["zaokrouhleni_cm"] = Decimal();
    print.values["tx_kurs"] = QString();
    print.tables = std::move(goods.tables);
    return print;
}

} // namespace obrix::issuing

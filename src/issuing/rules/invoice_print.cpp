/*
 * Turns an issued document into everything its printed page needs: item rows, named values, a VAT
 * table and the names of two layouts. Rows are first padded or trimmed to fill the page, then one
 * pass over them fills in each row's amounts and adds them up twice, in the document's currency
 * and in crowns. The rounding, captions and VAT table are derived from those sums, so they must
 * come after the pass. The row arithmetic mirrors that of amountsUnder in the issue store, and a
 * change to one has to be made in the other, or the paper and the books will differ.
 */
#include "issuing/rules/invoice_print.h"

#include "issuing/rules/issued_parts.h"

#include "masterdata/rules/currency.h"
#include "posting/rules/currency_units.h"

namespace obrix::issuing {

namespace {

struct Bank {
    QString name, account, swift, iban;
};

// Accounts 1 to 4 are the further ones; 0 and any other number fall back to the main account.
Bank bankOf(const Dod& company, int which)
{
    switch (which) {
    case 1:
        return {company.dban1, company.duct1, company.dswift1, company.diban1};
    case 2:
        return {company.dban2, company.duct2, company.dswift2, company.diban2};
    case 3:
        return {company.dban3, company.duct3, company.dswift3, company.diban3};
    case 4:
        return {company.dban4, company.duct4, company.dswift4, company.diban4};
    default:
        return {company.dban, company.duct, company.dswift, company.diban};
    }
}

// A rate alone does not make a row used: it needs a name, a quantity or a price.
bool isUsed(const IssuedItem& item)
{
    return !item.znar.trimmed().isEmpty() || !item.zmno.isZero() || !item.zcen.isZero();
}

// Raises VAT to the next tenth by adding 0.045 before rounding: 12.31 becomes 12.355 and gives
// 12.4, while 12.30 becomes 12.345 and stays 12.3. On a credit note up means towards zero, so
// -12.39 gives -12.3. This relies on VAT having at most two decimals.
Decimal roundedUp(const Decimal& vat)
{
    return (vat + Decimal::fromScaled(45, 3)).round(1);
}

// Both lines end with a line break because the document's own footer follows directly. The page
// count below allows two lines for this note, so a longer text needs a larger allowance there.
const QString reverseChargeNote =
    QStringLiteral("Režim přenesení daňové povinnosti podle §92a.\n"
                   "Výši daně je povinen doplnit a přiznat plátce, pro kterého je plnění uskutečněno.\n");

} // namespace

InvoicePrint prepareInvoicePrint(Books& books, const IssuedDocument& document)
{
    const Station& station = books.station;
    const Dodf settings = books.dodf.row();
    const Dod company = books.dod.row();
    InvoicePrint print;

    const Bank bank = bankOf(company, document.llbank_ucet);
    const QString recipient = document.llkprijemce.trimmed();
    const QString header =
        recipient.isEmpty() ? document.pdfa1 : "Konečný příjemce: " + recipient + "\n" + document.pdfa1;
    // Header and footer text take their lines away from the item rows: with 23 rows to a page and
    // 5 lines of text, at least 18 item rows are printed. Text longer than the page brings the
    // minimum to 0, not below it.
    const qsizetype textLines = linesOf(header) + linesOf(document.pdfap1) + (document.lbrezim_pdp ? 2 : 0);
    const qsizetype pageRows = settings.poc_radku == 0 ? usualBodyRows : settings.poc_radku;
    const qsizetype least = std::max<qsizetype>(pageRows - textLines, 0);

    std::vector<IssuedItem> rows = document.items;
    if (std::ssize(rows) < least)
        rows.resize(least);
    // One past the last used row, so blank rows between used ones survive as spacing and only the
    // unused tail can be cut. With 30 rows, the last used being the 12th, and a minimum of 18, 18
    // are printed.
    qsizetype lastUsed = 0;
    for (qsizetype i = 0; i < std::ssize(rows); ++i)
        if (isUsed(rows[i]))
            lastUsed = i + 1;
    const qsizetype shown = std::max(lastUsed, least);
    for (qsizetype i = 0; i < std::ssize(rows); ++i)
        if (i < shown || !rows[i].zmno.isZero() || !rows[i].znar.trimmed().isEmpty())
            print.rows.push_back(rows[i]);

    // A foreign document at a rate of exactly 1 is totalled and rounded like one in crowns.
    const bool crowns = document.isCzk() || document.pp_kurs == Decimal(1);
    const Decimal rate = crowns ? Decimal(1) : document.pp_kurs;
    // The crowns printed are those that the form worked out, under the units it took.
    const int units = crowns ? 1 : document.currencyUnits.value_or(posting::unitsShownFor(books, document.pp_mena));
    // These sums are in crowns, except ccen, which adds the bases in the document's currency.
    // llzal starts as a negative advance base in the 0 % group, so it lowers that line of the VAT
    // table but enters neither zcenb nor ccen.
    Decimal scenb0, scenb1, scenb2, zcenb, zcenb0 = -document.llzal, zcenb1, zcenb2, sdan1, sdan2, zdan1, zdan2, ccen;
    Decimal zakladCm, dphCm, zalohaCm, dphzCm, sdphCm, sdphzCm;
    int shownRate1 = 0, shownRate2 = 0;
    for (IssuedItem& item : print.rows) {
        // Only one factor changes sign, or the product would stay positive: 2 × 100 becomes -2 ×
        // 100. A row without a quantity has its price negated instead. This has to precede the
        // amount, from which every sum takes its sign.
        if (document.lltyp == CreditNote)
            (item.zmno.isZero() ? item.zcen : item.zmno) = -(item.zmno.isZero() ? item.zcen : item.zmno);
        // A zero quantity means that the price itself is the amount, not that the row is worth
        // nothing.
        const Decimal amount = item.zmno.isZero() ? item.zcen : (item.zmno * item.zcen).round(2);
        if (document.lbrezim_pdp) {
            item.zcastka = item.cenb = amount;
            item.dan = 0;
        } else if (settings.ddphf) {
            // The price includes VAT, which is taken out by a coefficient of four decimals. At 12
            // % that is 0.1071, so 1120 gives VAT of 119.95 and a base of 1000.05. Taking the base
            // as the remainder keeps the two adding up to the amount.
            item.zcastka = amount;
            item.dan = (amount * divide(Decimal(item.zsaz), Decimal(100 + item.zsaz), 4)).round(2);
            item.cenb = amount - item.dan;
        } else {
            // The price excludes VAT: 10.10 at 21 % gives 12.22 with VAT, and the VAT is the
            // difference, 2.12.
            item.cenb = amount;
            item.zcastka = divide(amount * Decimal(100 + item.zsaz), Decimal(100), 2);
            item.dan = item.zcastka - item.cenb;
        }
        const bool advance = item.zaloha == "Z";
        (advance ? zalohaCm : zakladCm) += item.cenb;
        (advance ? dphzCm : dphCm) += item.dan;
        (advance ? sdphzCm : sdphCm) += item.zcastka;
        ccen += item.cenb;
        // Each row is converted on its own, as the store does; converting the finished sums could
        // differ by rounding.
        const Decimal base = crowns ? item.cenb : posting::convertedUnder(document.pp_mena, item.cenb, rate, units);
        const Decimal vat = crowns ? item.dan : posting::convertedUnder(document.pp_mena, item.dan, rate, units);
        // Two of the company's rates share group 1, and every other non-zero rate falls into group
        // 2.
        const int group = item.zsaz == 0 ? 0 : item.zsaz == station.cfsd1 || item.zsaz == station.cfsd3 ? 1 : 2;
        if (advance) {
            zcenb += base;
            (group == 0 ? zcenb0 : group == 1 ? zcenb1 : zcenb2) += base;
            // VAT of an advance goes into sdan, which covers the whole group, and again into zdan,
            // which holds the advances alone. Adding the two together would count it twice.
            if (group != 0) {
                (group == 1 ? sdan1 : sdan2) += vat;
                (group == 1 ? zdan1 : zdan2) += vat;
                // An advance names the group's rate only while nothing else has. An ordinary row
                // overwrites it, so the last ordinary row of the group decides the caption.
                int& caption = group == 1 ? shownRate1 : shownRate2;
                if (caption == 0)
                    caption = item.zsaz;
            }
        } else {
            (group == 0 ? scenb0 : group == 1 ? scenb1 : scenb2) += base;
            if (group != 0) {
                (group == 1 ? sdan1 : sdan2) += vat;
                (group == 1 ? shownRate1 : shownRate2) = item.zsaz;
            }
        }
    }
    Decimal fakc, fakcCm;
    if (crowns) {
        // The VAT of a whole group is rounded, not that of each row, and before the total is made,
        // so the total contains the rounded VAT.
        if (!settings.dzaokrd) {
            sdan1 = roundedUp(sdan1);
            sdan2 = roundedUp(sdan2);
        }
        // Replaces the VAT summed by rows, so that the VAT printed agrees with the rounded groups
        // and includes the advances.
        dphCm = sdan1 + sdan2;
        dphzCm = zdan1 + zdan2;
        const Decimal total = ccen + sdan1 + sdan2;
        // A total below one crown either way is printed as zero. Others are rounded to the
        // decimals of the settings.
        fakc = total.abs() < 1 ? Decimal() : total.round(settings.dzaokrc);
        fakcCm = fakc;
    } else {
        // Outside crowns the total is left unrounded and fakc stays zero.
        dphCm += dphzCm;
        fakcCm = zakladCm + dphCm + zalohaCm;
    }
    // What rounding added or took away: a total of 121.37 rounded to 121 gives -0.37. Outside
    // crowns it comes out as zero.
    const Decimal rounding = fakcCm - (zakladCm + dphCm + zalohaCm);
    if (shownRate1 == 0)
        shownRate1 = station.cfsd1;
    if (shownRate2 == 0)
        shownRate2 = station.cfsd2;

    // A document in another currency names its rate, even at 1 when it is totalled as crowns.
    QString kurs;
    if (!document.isCzk()) {
        const auto currency = books.meny.find(Meny::Mena == document.pp_mena.trimmed());
        kurs = "Kurs: " + rate.toString(3) + " Kč / " +
               (currency ? QString::number(currency->mnozst) + " " : QString()) + document.pp_mena.trimmed();
    }
    const QString title = document.lltyp == Invoice ? invoiceTitle
                          : document.lltyp == DebitNote || document.lltyp == CreditNote
                              ? QString("OPRAVNÝ DAŇOVÝ DOKLAD")
                              : document.lltxt;
    const QString footer = document.lbrezim_pdp ? reverseChargeNote + document.pdfap1 : document.pdfap1;

    print.values = {{"fakp", Decimal(document.fakp)},
                    {"lltxt", title},
                    {"lltyp", document.lltyp},
                    {"llcis", Decimal(document.llcis)},
                    {"lldat", Value(document.lldat)},
                    {"llcfm", Decimal(document.llcfm)},
                    {"llsml", document.llsml.trimmed()},
                    {"llobj", document.llobj.trimmed()},
                    {"llduvod", document.llduvod.trimmed()},
                    {"datpl", Value(document.datpl)},
                    {"datvy", Value(document.datvy)},
                    {"datod", Value(document.datod)},
                    {"datsp", Value(document.datod.addDays(document.llspl))},
                    {"pdfa1_prij", header},
                    {"pdfap1", footer},
                    {"llpata1", document.llpata1.trimmed()},
                    {"llpata2", document.llpata2.trimmed()},
                    {"llpata3", document.llpata3.trimmed()},
                    {"tiskfa_banka", bank.name.trimmed()},
                    {"tiskfa_ucet", bank.account.trimmed()},
                    {"tiskfa_swift", bank.swift.trimmed()},
                    {"tiskfa_iban", bank.iban.trimmed()},
                    {"cftmp", std::max(settings.dpock, 1)},
                    {"d3des", settings.d3des},
                    {"_kurs", rate},
                    {"tx_kurs", kurs},
                    {"mena", document.isCzk() ? QString("Kč") : document.pp_mena.trimmed()},
                    {"scenb0", scenb0},
                    {"scenb1", scenb1},
                    {"scenb2", scenb2},
                    {"zcenb", zcenb},
                    {"zcenb0", zcenb0},
                    {"zcenb1", zcenb1},
                    {"zcenb2", zcenb2},
                    {"sdan1", sdan1},
                    {"sdan2", sdan2},
                    {"zdan1", zdan1},
                    {"zdan2", zdan2},
                    {"ccen", ccen},
                    {"fakc", fakc},
                    {"zaklad_cm", zakladCm},
                    {"dph_cm", dphCm},
                    {"zaloha_cm", zalohaCm},
                    {"dphz_cm", dphzCm},
                    {"sdph_cm", sdphCm},
                    {"sdphz_cm", sdphzCm},
                    {"fakc_cm", fakcCm},
                    {"zaokrouhleni_cm", rounding},
                    {"cfsd1rep", shownRate1},
                    {"cfsd2rep", shownRate2},
                    {"elpodpis_ano", Value(false)},
                    {"proforma", Value(false)}};
    // A user's layout reads the rest of the document's head as well, as those of the other documents do.
    print.values.merge(headValues(books, document));
    // A map merge keeps the keys already present, so the values worked out above win over these,
    // and earlier merges win over later ones.
    print.values.merge(userLayoutFooters(settings));
    // The bank values here are those of the main account, whichever account the document names;
    // the chosen one is in the tiskfa values.
    print.values.merge(std::map<QString, Value>{{"lltypp", document.lltypp},
                                                {"llkprijemce", recipient},
                                                {"llbank_ucet", document.llbank_ucet},
                                                {"lbrezim_pdp", Value(document.lbrezim_pdp)},
                                                {"pp_mena", document.pp_mena.trimmed()},
                                                {"pp_kurs", document.pp_kurs},
                                                {"pp_jazyk", document.pp_jazyk},
                                                {"lldban", company.dban.trimmed()},
                                                {"llduct", company.duct.trimmed()},
                                                {"lldswift", company.dswift.trimmed()},
                                                {"lldiban", company.diban.trimmed()},
                                                {"zqtextfa", station.zqtextfa}});

    const Fields rateFields{Field::of<int>("sazba"), Field::of<Decimal>("zaklad"), Field::of<Decimal>("dan"),
                            Field::of<Decimal>("celkem")};
    std::vector<std::vector<Value>> groups;
    // A group whose ordinary and advance bases cancel out gets no line: 500 at 0 % against an
    // llzal of 500 leaves nothing to show. The taxed groups below also stay when only VAT is left.
    if (!(scenb0 + zcenb0).isZero())
        groups.push_back({0, scenb0 + zcenb0, Decimal(), scenb0 + zcenb0});
    if (!(scenb1 + zcenb1).isZero() || !sdan1.isZero())
        groups.push_back({shownRate1, scenb1 + zcenb1, sdan1, scenb1 + zcenb1 + sdan1});
    if (!(scenb2 + zcenb2).isZero() || !sdan2.isZero())
        groups.push_back({shownRate2, scenb2 + zcenb2, sdan2, scenb2 + zcenb2 + sdan2});
    print.tables = {{"dph", Dataset(rateFields, std::move(groups))}};

    print.userLayout = document.pp_jazyk == 2 ? "FAKTURA_A" : document.pp_jazyk == 3 ? "FAKTURA_N" : "FAKTURA";
    print.layout = document.pp_jazyk == 2 ? "tifakt_a" : document.pp_jazyk == 3 ? "tifakt_n" : "tifaktw";
    return print;
}

} // namespace obrix::issuing

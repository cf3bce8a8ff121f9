/*
 * Fills in an issued document before it is stored: its kind, number, footer, partner, rows and
 * totals. chooseKind is the centre: it settles the kind, then takes the number and footer, then
 * the bank account and the reverse-charge flag, and ends with recomputeAll, because that flag
 * changes how rows are priced. Row changes go through recompute, which keeps the base cenb and the
 * amount zcastka in step; shownTotals adds these up. Settings, user types and partners are read
 * from the books on each call, and only the document or row passed in is changed.
 */
#include "issuing/rules/goods_invoice.h"

#include "issuing/rules/issued_parts.h"

namespace obrix::issuing {

// User types are coded UserType + cis, and the other functions here subtract UserType to find the
// type again, so both sides must keep the same offset.
std::vector<std::pair<QString, int>> documentKinds(Books& books)
{
    std::vector<std::pair<QString, int>> kinds = {
        {"Faktura", Invoice}, {"Vrubopis", DebitNote}, {"Dobropis", CreditNote}};
    for (const NastVf& type : books.nast_vf.all().orderBy(NastVf::Cis).rows())
        kinds.emplace_back(type.nazev.trimmed(), UserType + type.cis);
    return kinds;
}

std::vector<std::pair<QString, int>> bankAccounts(Books& books)
{
    const Dod company = books.dod.row();
    std::vector<std::pair<QString, int>> accounts = {{company.duct, 0}};
    // An account keeps its own position as its code even when blank ones before it are skipped:
    // with duct1 blank and duct2 filled, duct2 is still 2.
    const QString further[] = {company.duct1, company.duct2, company.duct3, company.duct4};
    for (int i = 0; i < 4; ++i)
        if (!further[i].trimmed().isEmpty())
            accounts.emplace_back(further[i], i + 1);
    return accounts;
}

// Works out base and amount from the price. Without a quantity the price counts once. At rate 21,
// a price of 121 that holds VAT gives base 100 and amount 121; a price of 100 without VAT gives
// base 100 and amount 121. Under reverse charge both equal the price and dan is cleared.
void recompute(const Dodf& settings, bool reverseCharge, IssuedItem& item)
{
    const Decimal priced = item.zmno.isZero() ? item.zcen : (item.zmno * item.zcen).round(2);
    const Decimal rate = Decimal(100 + item.zsaz);
    if (reverseCharge) {
        item.zcastka = item.cenb = priced;
        item.dan = 0;
    } else if (settings.ddphf) {
        item.zcastka = priced;
        item.cenb = divide(priced * 100, rate, 2);
    } else {
        item.cenb = priced;
        item.zcastka = divide(priced * rate, Decimal(100), 2);
    }
}

// Turns an amount typed on an advance row ("Z") back into a price. A trial on a copy shows whether
// the price already gives that amount; if so, or on other rows, nothing changes.
void takeAmount(const Dodf& settings, bool reverseCharge, IssuedItem& item)
{
    IssuedItem priced = item;
    recompute(settings, reverseCharge, priced);
    if (item.zaloha != "Z" || priced.zcastka == item.zcastka)
        return;
    const Decimal amount =
        reverseCharge || settings.ddphf ? item.zcastka : divide(item.zcastka * 100, Decimal(100 + item.zsaz), 2);
    item.zcen = item.zmno.isZero() ? amount : divide(amount, item.zmno, 2);
    // The price is rounded to two places, so the amount is counted again from it: 100 over
    // quantity 3, with prices holding VAT, becomes price 33.33 and amount 99.99.
    recompute(settings, reverseCharge, item);
}

void recomputeAll(Books& books, IssuedDocument& document)
{
    Dodf settings = books.dodf.row();
    // A document on its form keeps to the prices that the form works its rows out by, whatever another station has
    // set since: the store compares those with the settings.
    if (document.pricesWithVat)
        settings.ddphf = *document.pricesWithVat;
    for (IssuedItem& item : document.items)
        recompute(settings, document.lbrezim_pdp, item);
}

// Rebuilds only cenb, from what the row already holds; apart from the advance rows cleared below,
// zcastka stays as it was read.
void restoreBases(Books& books, IssuedDocument& document)
{
    const bool withVat = books.dodf.row().ddphf && !document.lbrezim_pdp;
    for (IssuedItem& item : document.items) {
        // An older copy may keep an amount typed on an advance row without its price: the invoice and its print
        // counted the row at its price alone, and so is it read again.
        if (item.zaloha == "Z" && item.zcen.isZero())
            item.zcastka = Decimal();
        item.cenb = withVat              ? divide(item.zcastka * 100, Decimal(100 + item.zsaz), 2)
                    : item.zmno.isZero() ? item.zcen
                                         : (item.zcen * item.zmno).round(2);
    }
}

bool isKnownRate(const Station& station, int rate)
{
    return rate == 0 || rate == station.cfsd1 || rate == station.cfsd2 || rate == station.cfsd3 ||
           rate == station.cfsd4;
}

ShownTotals shownTotals(const IssuedDocument& document)
{
    ShownTotals totals;
    for (const IssuedItem& item : document.items) {
        totals.base += item.cenb;
        totals.withVat += item.zcastka;
    }
    // Rows of a credit note keep their own sign; only the totals are turned round.
    if (document.lltyp == CreditNote)
        totals = {-totals.base, -totals.withVat};
    return totals;
}

namespace {

QString firstFilled(std::initializer_list<QString> texts)
{
    for (const QString& text : texts)
        if (!text.trimmed().isEmpty())
            return text;
    return {};
}

/// The footer of the language, or nothing when that text is blank.
QString footerOf(Books& books, const IssuedDocument& document)
{
    if (document.lltypp > UserType) {
        const auto type = books.nast_vf.find(NastVf::Cis == document.lltypp - UserType);
        if (!type)
            return {};
        const QString own = document.pp_jazyk == 2 ? type->pata_aj : document.pp_jazyk == 3 ? type->pata_nj : QString();
        return firstFilled({own, type->pata});
    }
    const Dodf settings = books.dodf.row();
    const QString own = document.pp_jazyk == 2   ? settings.dfap1_aj
                        : document.pp_jazyk == 3 ? settings.dfap1_nj
                                                 : QString();
    // Falls back to the general footer when the language has none, even if that one is blank too.
    return firstFilled({own}).isEmpty() ? settings.dfap1 : own;
}

} // namespace

void takeLanguageFooter(Books& books, IssuedDocument& document)
{
    // A user type without a footer leaves the document's present one in place, while a fixed kind
    // overwrites it even with an empty text.
    if (const QString footer = footerOf(books, document); !footer.isEmpty() || document.lltypp <= UserType)
        document.pdfap1 = footer;
}

namespace {

/// The user type of the document when it numbers in a series of its own.
std::optional<NastVf> ownSeriesType(Books& books, const IssuedDocument& document)
{
    if (document.lltypp <= UserType)
        return std::nullopt;
    auto type = books.nast_vf.find(NastVf::Cis == document.lltypp - UserType);
    return type && type->vl_rada ? type : std::nullopt;
}

} // namespace

bool numbersOwnSeries(Books& books, const IssuedDocument& document)
{
    return ownSeriesType(books, document).has_value();
}

// Only reads the next number and does not advance the series. A user type whose counter is not yet
// above 0 starts at 1.
void takeNumber(Books& books, IssuedDocument& document)
{
    const std::optional<NastVf> type = ownSeriesType(books, document);
    document.ownSeries = type.has_value();
    if (!type)
        document.fakp = books.dodf.row().dfak;
    else
        document.fakp = type->ncislo > 0 ? type->ncislo : 1;
}

void chooseKind(Books& books, IssuedDocument& document, int kind)
{
    // A type deleted since, as a template's or that of a document refused for it, gives the fixed kind of its type of
    // document: nothing is issued under a type that no list offers.
    if (!typeKept(books, kind))
        kind = std::clamp(document.lltyp, 1, 3);
    // Must be set before the calls below, since the number and the footer are both looked up by
    // lltypp.
    document.lltypp = kind;
    // A document with iopisy set keeps the number and footer it has.
    if (!document.iopisy) {
        takeNumber(books, document);
        if (kind <= CreditNote)
            takeLanguageFooter(books, document);
    }
    // Cleared first, so that a fixed kind does not keep the account of the user type chosen before
    // it.
    document.llbank_ucet = 0;
    if (kind <= CreditNote) {
        document.lltyp = kind;
        document.lbrezim_pdp = false;
    } else if (const auto type = books.nast_vf.find(NastVf::Cis == kind - UserType)) {
        document.lltyp = std::clamp(type->typd, 1, 3);
        document.llbank_ucet = type->bank_ucet;
        document.lbrezim_pdp = type->rezim_pdp;
        // The type's footer goes with the type, whichever series numbers it.
        if (!document.iopisy)
            takeLanguageFooter(books, document);
    } else {
        document.lltyp = std::clamp(document.lltyp, 1, 3);
    }
    recomputeAll(books, document);
}

// Gives the document type that chooseKind would set for a kept kind, without touching a document;
// `current` serves when the type is not found.
int documentTypeOf(Books& books, int kind, int current)
{
    if (kind <= CreditNote)
        return kind;
    const auto type = books.nast_vf.find(NastVf::Cis == kind - UserType);
    return std::clamp(type ? type->typd : current, 1, 3);
}

bool typeKept(Books& books, int kind)
{
    return kind <= CreditNote || books.nast_vf.where(NastVf::Cis == kind - UserType).exists();
}

bool correctsDocument(const IssuedDocument& document)
{
    return document.lltyp == DebitNote || document.lltyp == CreditNote;
}

void takePartner(IssuedDocument& document, const Afm& partner)
{
    takeCustomer(document, partner);
    document.llzeme = partner.fzeme;
    // A partner without due days leaves those already on the document.
    if (partner.fspl != 0)
        document.llspl = partner.fspl;
}

// Lists the partner's recipients, one per non-blank line, if its kprij_ano flag is set. With none,
// the document's recipient is blanked and a single blank choice is returned, so the list is never
// empty.
QStringList finalRecipients(Books& books, IssuedDocument& document)
{
    QStringList recipients;
    if (document.llcfm != 0)
        if (const auto partner = books.afm.find(Afm::Fcis == document.llcfm); partner && partner->kprij_ano)
            for (const QString& line : QString(partner->kprijemci).replace(u'\r', u'\n').split(u'\n'))
                if (!line.trimmed().isEmpty())
                    recipients << line.trimmed();
    if (recipients.isEmpty()) {
        document.llkprijemce = " ";
        return {" "};
    }
    // A recipient not on the list, a blank one included, goes first, so the document's present
    // value can still be chosen.
    if (!recipients.contains(document.llkprijemce.trimmed()))
        recipients.prepend(document.llkprijemce);
    return recipients;
}

// With keepEmpty, a zero price or blank unit in the entry leaves the row's own. The advance mark
// is only ever set, not removed, and the amounts stay as they were until the row is recomputed.
void takePriceListItem(const Ccenik& entry, IssuedItem& item, bool keepEmpty)
{
    item.zcis = entry.ccis;
    item.znar = entry.cnar;
    item.zsaz = entry.csaz;
    if (!keepEmpty || !entry.ccen.isZero())
        item.zcen = entry.ccen;
    if (!keepEmpty || !entry.cjme.trimmed().isEmpty())
        item.zjme = entry.cjme;
    if (entry.czaloha)
        item.zaloha = "Z";
}

} // namespace obrix::issuing

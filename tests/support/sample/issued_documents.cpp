#include "support/sample/issued_documents.h"

#include "invoices/rules/deferred_posting.h"
#include "issuing/rules/advance_invoice.h"
#include "issuing/rules/foreign_invoice.h"
#include "issuing/rules/goods_invoice.h"
#include "issuing/rules/issue_store.h"
#include "issuing/rules/penalty_invoice.h"
#include "issuing/rules/preparation.h"
#include "issuing/rules/preparation_store.h"
#include "issuing/rules/tax_correction.h"

namespace obrix::test {
namespace {

using namespace issuing;

/// The customers who buy from the price list, have their furniture repaired, get billed for prepared work, pay
/// late, pay an advance, and fall into insolvency.
constexpr qint64 drevostav = 101, interiery = 102, stastny = 103, penzion = 104, holzhaus = 105;
constexpr int workshop = 1, fitting = 2;
/// The joinery's own type of repairs, which numbers its own series.
constexpr int repairs = 1;

/// Each kind of document numbers its own series of the year.
constexpr qint64 firstGoods = 1280001, firstPenalty = 1281001, firstAdvance = 1282001, firstForeign = 1283001,
                 firstCorrection = 1284001, firstRepair = 1285001;

QDate dayIn(Period month, int day)
{
    return QDate(month.year(), month.month(), std::min(day, month.firstDay().daysInMonth()));
}

Afm partner(Books& books, qint64 number)
{
    return books.afm.find(Afm::Fcis == number).value();
}

/// A goods invoice, debit or credit note or a document of the user's type, to `customer`, dated `day`.
IssuedDocument goodsDocument(Books& books, QDate day, int kind, qint64 customer)
{
    IssuedDocument document = newGoodsInvoice(books, day);
    document.llcfm = customer;
    takePartner(document, partner(books, customer));
    chooseKind(books, document, kind);
    return document;
}

/// The next free row of a document, filled from the price list.
void addPriced(Books& books, IssuedDocument& document, int item, const Decimal& quantity)
{
    IssuedItem& row = *std::ranges::find_if(document.items, isFree);
    takePriceListItem(books.ccenik.find(Ccenik::Ccis == item).value(), row, false);
    row.zmno = quantity;
    recomputeAll(books, document);
}

/// Stores the document as the form does on "Uložit": posted as the settings propose, and the prepared items taken
/// marked invoiced.
void issue(Books& books, const IssuedDocument& document)
{
    IssuePlan plan = planIssue(books, document);
    if (plan.posts) {
        plan.pending.row.muc = true;
        plan.pending.lines = plan.proposal;
    }
    plan.marksPrepared = !document.preparedItems().empty();
    storeIssue(books, document, plan);
}

/// Work done for the guesthouse during May, noted as it was done and billed on the month's last day.
void billPreparedWork(Books& books, Period month)
{
    const Dodf settings = books.dodf.row();
    const auto prepare = [&](IssuedItem item) {
        preparedLine(settings, item);
        savePrepared(books, penzion, {item});
    };
    prepare({.znar = "Oprava dveří pokojů", .zmno = 6, .zcen = 450, .zjme = "hod", .zsaz = 20});
    prepare({.znar = "Kování dveří", .zmno = 8, .zcen = 85, .zjme = "ks", .zsaz = 20});

    IssuedDocument document = goodsDocument(books, month.lastDay(), Invoice, penzion);
    // "auto": the waiting items of the customer.
    takePrepared(books, document, penzion);
    issue(books, document);
}

/// A customer who pays late is billed a penalty of 0.05 % a day on its invoices paid after their due date and on
/// those still unpaid after it.
void billPenalty(Books& books, QDate day, qint64 customer)
{
    PenaltyDocument document = newPenalty(books, day);
    document.head.llcfm = customer;
    takePartner(document.head, partner(books, customer));
    document.rate = Decimal::fromScaled(5, 2);
    std::size_t row = 0;
    for (const Faktury& invoice : penaltyCandidates(books, customer)) {
        const bool late = invoice.zplfa.isValid() ? invoice.zplfa > invoice.datfa : invoice.datfa < day;
        if (late && row < document.rows.size())
            takeInvoice(document.rows[row++], invoice, document.rate, day);
    }
    storePenalty(books, document);
}

/// Dřevostav orders a second kitchen and pays an advance on it first.
void billAdvance(Books& books, QDate day)
{
    AdvanceDocument document = newAdvance(books, day);
    document.head.llcfm = drevostav;
    takePartner(document.head, partner(books, drevostav));
    document.text = "Záloha na kuchyňskou linku";
    document.base = 10000;
    document.rate = 20;
    fromBase(books.station, document);
    storeAdvance(books, document);
}

/// The guesthouse went into insolvency in the autumn; the joinery lowers the output tax of its June invoice, which the
/// guesthouse never paid.
void correctTaxOfInsolventDebtor(Books& books, QDate day)
{
    TaxCorrection document = newTaxCorrection(books, day);
    document.head.llcfm = penzion;
    takePartner(document.head, partner(books, penzion));
    searchReceivables(books, document, 0);
    std::erase_if(document.receivables, [](const ReceivableRow& row) { return row.cisfa != 1200601; });
    recomputeReceivables(document.receivables);
    storeTaxCorrection(books, document);
}

} // namespace

void setUpIssuing(Books& books)
{
    books.transaction([&] {
        books.dodf.edit([](Dodf& settings) {
            settings.dfak = firstGoods;
            settings.dfap = firstPenalty;
            settings.dfaz = firstAdvance;
            settings.dfac = firstForeign;
            settings.dfai = firstCorrection;
            settings.ddrf = settings.ddrp = settings.ddri = "OF";
            settings.dddf = "B6";
            settings.dddp = "B0";
            settings.dddi = "B7";
            settings.ddrz = "OZ";
            settings.dddz = "B0";
            settings.dspl = 14;
            settings.dzaokrc = 2;
            settings.uctfakt = true;
            // Advances are invoiced among the unsaved invoices, and paid to the account of received advances.
            settings.dulozf = true;
            settings.dfa1 = "Fakturujeme Vám dodávku a montáž:";
            settings.dpata1 = "Vystavil: Jana Novotná";
        });
        books.drufakt.append({.drufa = "OZ",
                              .nazfa = "Zálohové faktury",
                              .uctfa = 32400,
                              .smefa = "O",
                              .prefa = 32400,
                              .zalohova = true});
        books.ccenik.append({.ccis = 1,
                             .cnar = "Dubová spárovka",
                             .cjme = "m2",
                             .csaz = 20,
                             .ccen = 1250,
                             .cucet = 60400,
                             .cstr = workshop});
        books.ccenik.append({.ccis = 2,
                             .cnar = "Olej na dřevo",
                             .cjme = "l",
                             .csaz = 20,
                             .ccen = 390,
                             .cucet = 60400,
                             .cstr = workshop});
        books.ccenik.append(
            {.ccis = 3, .cnar = "Montáž", .cjme = "hod", .csaz = 20, .ccen = 450, .cucet = 60200, .cstr = fitting});
        books.nast_vf.append({.cis = repairs,
                              .nazev = "Opravy nábytku",
                              .typd = Invoice,
                              .drufa = "OF",
                              .dddfa = "B6",
                              .str = workshop,
                              .vl_rada = true,
                              .ncislo = firstRepair});
        books.faktvz.append({.oznfak = "Rakousko",
                             .drufak = "OE",
                             .napfak = "RECHNUNG",
                             .napdod = "Lieferant",
                             .napcis = "Rechnung Nr.",
                             .napodb = "Kunde",
                             .napbank = "Bankverbindung: Komerční banka, Třebíč",
                             .napuct = "IBAN:",
                             .napdic = "UID-Nr.:",
                             .napdato = "Lieferdatum:",
                             .napdats = "Fällig am:",
                             .napozn1 = "Bezeichnung",
                             .napozn2 = "Menge",
                             .napozn3 = "Preis",
                             .napozn4 = "Betrag",
                             .napozn5 = "Summe",
                             .napozn7 = "Anzahlung",
                             .napozn8 = "Zu zahlen",
                             .napmena = "EUR",
                             .kursfak = Decimal::fromScaled(25150, 3),
                             .danfak = "B1"});
    });
}

void issueDocuments(Books& books, Period month)
{
    switch (month.month()) {
    case 2: {
        // Floor boards for Mr Šťastný's attic, laid by the fitters.
        IssuedDocument floor = goodsDocument(books, dayIn(month, 14), Invoice, stastny);
        addPriced(books, floor, 1, 4);
        addPriced(books, floor, 3, 3);
        issue(books, floor);
        break;
    }
    case 3: {
        // The oil for that floor, which the invoice left out.
        IssuedDocument oil = goodsDocument(books, dayIn(month, 12), DebitNote, stastny);
        oil.llcis = firstGoods;
        oil.lldat = QDate(2012, 2, 14);
        addPriced(books, oil, 2, 2);
        issue(books, oil);
        break;
    }
    case 5:
        billPreparedWork(books, month);
        break;
    case 6: {
        IssuedDocument chairs = goodsDocument(books, dayIn(month, 18), UserType + repairs, interiery);
        IssuedItem& row = *std::ranges::find_if(chairs.items, isFree);
        row = {.znar = "Oprava židlí", .zmno = 12, .zcen = 350, .zjme = "ks", .zsaz = 20};
        recomputeAll(books, chairs);
        issue(books, chairs);
        break;
    }
    case 8:
        // Interiéry Zlín paid late most of the first half year, and still owes May's invoice.
        billPenalty(books, dayIn(month, 1), interiery);
        break;
    case 9:
        billAdvance(books, dayIn(month, 20));
        break;
    case 12: {
        // Mr Šťastný returns a can of the oil unopened.
        IssuedDocument returned = goodsDocument(books, dayIn(month, 12), CreditNote, stastny);
        returned.llcis = firstGoods;
        returned.lldat = QDate(2012, 2, 14);
        addPriced(books, returned, 2, 1);
        issue(books, returned);
        correctTaxOfInsolventDebtor(books, month.lastDay());
        break;
    }
    default:
        break;
    }
}

void issueToAustria(Books& books, QDate day)
{
    ForeignDocument document = newForeign(books, foreignRun(books, books.faktvz.row()), day);
    takeForeignPartner(document, partner(books, holzhaus));
    document.head.items[0] = {.znar = "Treppe Eiche, Lieferung", .zmno = 1, .zcen = 4200, .zjme = "Stk"};
    foreignLine(books.dodf.row(), document.head.items[0]);
    storeForeign(books, document);
}

void postIssuedDocuments(Books& books, Period month)
{
    for (const Faktury& invoice : invoices::unpostedInvoices(books, "O").rows()) {
        if (invoice.obdfa != month)
            continue;
        const bool isPenalty = invoice.cisfa >= firstPenalty && invoice.cisfa < firstAdvance;
        const bool isForeign = invoice.cisfa >= firstForeign && invoice.cisfa < firstCorrection;
        if (!isPenalty && !isForeign)
            continue;
        invoices::postInvoice(
            books, invoice,
            {{.ucet = 31100, .md = invoice.casfa}, {.ucet = isPenalty ? 64400 : 60200, .dal = invoice.casfa}},
            posting::zamkni_hkf(books, "F"));
    }
}

} // namespace obrix::test

/*
 * Builds one table of rows for cash desks, bank accounts and invoice accounts, and grades how far
 * each one's balance lies from what the books show. vysvedceni() drives it: the registers lay down
 * their rows and add the amounts of waiting documents, then the ledger sums are spread over the
 * rows by account, and last come the totals, differences and grades. All steps share one Card, and
 * the ledger step must follow the others because it fills only rows that are already there.
 * gradedRows() then picks and orders the rows for print.
 */
#include "admin/rules/integrity_report.h"

#include "posting/rules/turnover.h"

#include <cmath>

namespace obrix::admin {
namespace {

const QString cashGroup = "Pokladna", bankGroup = "Banka", supplierGroup = "Dodavatelé", customerGroup = "Odběratelé";
// Marks a row that was made for a document because its register or account had none.
const QString unknownName = "??????????";

bool same(const QString& left, const QString& right)
{
    return left.trimmed() == right.trimmed();
}

// The rows while they are being collected. What add(), find() and registerOf() return points into
// the vector, so it holds only until the next add().
class Card {
public:
    std::vector<ReportCardRow> rows;

    ReportCardRow& add(ReportCardRow row)
    {
        rows.push_back(std::move(row));
        return rows.back();
    }

    ReportCardRow* find(const QString& group, const std::function<bool(const ReportCardRow&)>& test)
    {
        const auto found =
            std::ranges::find_if(rows, [&](const ReportCardRow& row) { return same(row.skupina, group) && test(row); });
        return found == rows.end() ? nullptr : &*found;
    }

    /// The row of a waiting document's register, or a new one that names it unknown.
    ReportCardRow& registerOf(const QString& group, const QString& kind, const ReportCardRow& unknown)
    {
        if (ReportCardRow* row = find(group, [&](const ReportCardRow& each) { return same(each.druh, kind); }))
            return *row;
        // The callers put the document's own kind into this row, so the next document of that kind
        // finds it instead of adding another.
        return add(unknown);
    }
};

// With cispo set there is one number; otherwise both are shown, so 12 and 7 give 12/7.
QString numberingOf(const Pokl& desk)
{
    return desk.cispo ? QString::number(desk.cispop)
                      : QString::number(desk.cispop) + "/" + QString::number(desk.cispov);
}

// Lays down a row for each desk first, so that the waiting documents can find theirs by kind and
// add their zbypo to odlozeno.
void addCash(Books& books, const Dod& settings, Card& card)
{
    for (const Pokl& desk : books.pokl.rows())
        card.add({.skupina = cashGroup,
                  .druh = desk.drupo,
                  .nazev = desk.nazpo,
                  .obdobi = settings.dobdp,
                  .radek = numberingOf(desk),
                  .ucet = desk.uctpo,
                  .sbornik = desk.zustpo});
    // The count covers the whole table, so the waiting documents of one desk are later weighed
    // against all cash documents.
    const qint64 documents = books.pokladna.all().count();
    books.pokladna.where(!Pokladna::Zrupo && !Pokladna::Stapo).forEach([&](const Pokladna& document) {
        ReportCardRow& row = card.registerOf(cashGroup, document.oznpo,
                                             {.skupina = cashGroup,
                                              .druh = document.oznpo,
                                              .nazev = unknownName,
                                              .obdobi = settings.dobdp,
                                              .radek = QString::number(document.cvupo),
                                              .ucet = document.anupo});
        row.pocs = static_cast<int>(documents);
        row.poco += 1;
        row.odlozeno += document.zbypo;
    });
}

// Works as addCash() does, with an item's banpl matched against the account's druuc.
void addBank(Books& books, const Dod& settings, Card& card)
{
    for (const Uctyb& account : books.uctyb.rows())
        card.add({.skupina = bankGroup,
                  .druh = account.druuc,
                  .nazev = account.nazuc,
                  .obdobi = settings.dobdb,
                  .radek = QString::number(account.cisuc),
                  .ucet = account.uctuc,
                  .sbornik = account.zustuc});
    const qint64 items = books.platby.all().count();
    books.platby.where(!Platby::Zrupl && !Platby::Stapl).forEach([&](const Platby& item) {
        ReportCardRow& row = card.registerOf(bankGroup, item.banpl,
                                             {.skupina = bankGroup,
                                              .druh = item.banpl,
                                              .nazev = unknownName,
                                              .obdobi = settings.dobdb,
                                              .radek = QString::number(item.cvupl),
                                              .ucet = item.anupl});
        row.pocs = static_cast<int>(items);
        row.poco += 1;
        row.odlozeno += item.zbypl;
    });
}

// What differs between supplier and customer invoices when rows are made for them.
struct Side {
    QString code, group, kind;
    Period period;
    int nextNumber = 0;
};

// The order matters: addInvoices() takes the first entry for code D and the second for the rest.
std::array<Side, 2> sidesOf(const Dod& settings)
{
    return {Side{"D", supplierGroup, "DF", settings.dobdd, settings.dsfad},
            Side{"O", customerGroup, "OF", settings.dobdo, settings.dsfao}};
}

// Here a row stands for an account within a side, not for a kind of document, and its sbornik is
// summed from the invoices instead of being read from a register.
void addInvoices(Books& books, const Dod& settings, Card& card)
{
    const auto sides = sidesOf(settings);
    for (const Side& side : sides)
        for (const Drufakt& type : books.drufakt.where(Drufakt::Smefa == side.code && !Drufakt::Zalohova).rows()) {
            // Invoice types with the same account share a row: the names A and B become A,B,
            // fitted to the name field.
            if (ReportCardRow* row =
                    card.find(side.group, [&](const ReportCardRow& each) { return each.ucet == type.uctfa; }))
                row->nazev =
                    ReportCardRow::Nazev.field().fitted(row->nazev.trimmed() + "," + type.drufa.trimmed()).toString();
            else
                card.add({.skupina = side.group,
                          .druh = side.kind,
                          .nazev = type.drufa,
                          .obdobi = side.period,
                          .radek = QString::number(side.nextNumber),
                          .ucet = type.uctfa});
        }
    const qint64 invoices = books.faktury.all().count();
    // The two flags count separately. While zucfa is off the invoice waits, and its casfa goes to
    // odlozeno; while zrufa is off its zbyfa goes to the balance. An invoice with both off counts
    // in both.
    books.faktury.where((!Faktury::Zrufa || !Faktury::Zucfa) && !Faktury::Zalohova)
        .forEach([&](const Faktury& invoice) {
            const Side& side = same(invoice.smefa, "D") ? sides[0] : sides[1];
            ReportCardRow* row =
                card.find(side.group, [&](const ReportCardRow& each) { return each.ucet == invoice.anufa; });
            if (!row)
                row = &card.add({.skupina = side.group,
                                 .druh = invoice.drufa,
                                 .nazev = unknownName,
                                 .obdobi = side.period,
                                 .radek = QString::number(invoice.sbofa),
                                 .ucet = invoice.anufa});
            row->pocs = static_cast<int>(invoices);
            if (!invoice.zucfa) {
                row->poco += 1;
                row->odlozeno += invoice.casfa;
            }
            if (!invoice.zrufa)
                row->sbornik += invoice.zbyfa;
        });
}

// Adds the fiscal year's movements to the rows by account, with the journal's sums in hkf and the
// ledger's in hk.
void addLedgerSums(Books& books, Card& card)
{
    const Station& station = books.station;
    const posting::LedgerSelection year{.from = station.urok1, .to = station.urok2, .opening = station.urokp};
    for (const posting::Turnover& sum : posting::hk_obraty(books, year, posting::Split::ByBook)) {
        // The first row with the account takes the sum, whatever its group, so a sum is added only
        // once.
        const auto row =
            std::ranges::find_if(card.rows, [&](const ReportCardRow& each) { return each.ucet == sum.ucet; });
        // An account that no row has is left out of the card.
        if (row == card.rows.end())
            continue;
        // Supplier accounts are taken as credit minus debit, the others the other way round: md
        // 300 and dal 1000 give 700 for a supplier account and -700 elsewhere.
        const Decimal movement = same(row->skupina, supplierGroup) ? sum.dal - sum.md : sum.md - sum.dal;
        (sum.journal ? row->hkf : row->hk) += movement;
    }
}

// Runs from 0, nothing to grade, to 5, the worst. A balance of 5000 against a total of 3500 starts
// at 1, and the difference of 1500 passes two limits, which makes 3, or 4 when too many documents
// wait.
int gradeOf(const ReportCardRow& row)
{
    int grade = !row.celkem.isZero() || !row.sbornik.isZero() ? 1 : 0;
    // More than one document in twenty still waits.
    if (Decimal(row.poco) * 20 > Decimal(row.pocs))
        ++grade;
    // The sign does not matter, and a limit must be exceeded: a difference of exactly 100 adds
    // nothing.
    const Decimal difference = row.rozdil.abs();
    for (const int limit : {100, 1000, 100000})
        if (difference > Decimal(limit))
            ++grade;
    return grade;
}

// Averages in whole numbers, with halves rounded up: grades 1 and 2 give (6 + 2) / 4 = 2, while 1,
// 1 and 2 give (8 + 3) / 6 = 1. Rows graded 0 do not pull the average down.
int overallGrade(const std::vector<ReportCardRow>& rows)
{
    int sum = 0, graded = 0;
    for (const ReportCardRow& row : rows)
        if (row.znamka != 0) {
            sum += row.znamka;
            ++graded;
        }
    // Books with nothing to grade have nothing wrong with them.
    return graded == 0 ? 1 : (2 * sum + graded) / (2 * graded);
}

Period earliestOpen(const Dod& settings)
{
    return std::min({settings.dobdp, settings.dobdb, settings.dobdd, settings.dobdo});
}

} // namespace

ReportCard vysvedceni(Books& books)
{
    books.open(books.dod, books.drufakt, books.faktury, books.uctyb, books.platby, books.pokl, books.pokladna,
               books.hlaknif, books.kniha);
    // Both outlive the reading below, since the grades and the earliest period are worked out
    // after it.
    Dod settings;
    Card card;
    // The registers and the books are read as of one moment, so that another station's document counts in both or
    // in neither.
    books.station.store.reading(books.folder, [&] {
        settings = books.dod.row();
        addCash(books, settings, card);
        addBank(books, settings, card);
        addInvoices(books, settings, card);
        addLedgerSums(books, card);
    });
    // The difference needs the total, and the grade needs both, so the order is fixed. A balance
    // of 5000 with 200 waiting, hk 4000 and hkf 650 gives a total of 4850 and a difference of 150.
    for (ReportCardRow& row : card.rows) {
        row.celkem = row.odlozeno + row.hk + row.hkf;
        row.rozdil = row.sbornik - row.celkem;
        row.znamka = gradeOf(row);
    }
    return {.rows = card.rows, .celkz = overallGrade(card.rows), .qqobd = earliestOpen(settings)};
}

std::vector<ReportCardRow> gradedRows(const ReportCard& card)
{
    std::vector<ReportCardRow> graded;
    std::ranges::copy_if(card.rows, std::back_inserter(graded),
                         [](const ReportCardRow& row) { return row.znamka != 0; });
    // A supplier account that no invoice type has gets its row after the customers' rows; printed there, it would
    // open its group a second time.
    const QStringList groups{cashGroup, bankGroup, supplierGroup, customerGroup};
    // The sort is stable, so within a group the rows keep the order in which they were added.
    std::ranges::stable_sort(graded, {},
                             [&](const ReportCardRow& row) { return groups.indexOf(row.skupina.trimmed()); });
    return graded;
}

} // namespace obrix::admin

/*
 * Builds the data sets for the reports of the cash book. The listings go through bookRows(), which
 * decides for each row whether it counts or just details a listed header, and postingListing()
 * then spreads those rows over their journal lines. The sums and the payments to persons go
 * through withHeaderRests(), which instead lets the lines count and cuts the header down to what
 * they leave.
 */
#include "cash/rules/book_reports.h"

#include "cash/rules/book_order.h"
#include "cash/rules/receipt.h"
#include "framework/values/text.h"
#include "masterdata/rules/partners.h"
#include "posting/rules/vat_split.h"

#include <QHash>
#include <QSet>

#include <map>

namespace obrix::cash {

namespace {

/// A row's effect on the balance in one currency.
struct Movement {
    Decimal before, receipt, expense;

    Decimal amount() const { return receipt - expense; }
};

Movement inCrowns(const Pokladna& row)
{
    return {row.caspoz, row.caspop, row.caspov};
}

// A desk that is not in a foreign currency has its crowns here too, so the fields ending in "m"
// are filled for every row.
Movement inDeskCurrency(const Pokladna& row)
{
    return row.cizmpo ? Movement{row.caspozm, row.caspopm, row.caspovm} : inCrowns(row);
}

struct BookRow : Pokladna {
    QString deskName;
    /// What moved the balance: the row itself, or the header of a line.
    Movement crowns, currency;
    bool counts = true;
    /// In the posting listing: one journal line of the document.
    int account = 0, centre = 0;
    QString job;
    Decimal posted;
    bool repeats = false;
};

QHash<QString, Pokl> desksOf(Books& books)
{
    QHash<QString, Pokl> desks;
    for (const Pokl& desk : books.pokl.rows())
        desks.insert(desk.drupo, desk);
    return desks;
}

std::vector<BookRow> bookRows(Books& books, const std::vector<Pokladna>& documents)
{
    const auto desks = desksOf(books);
    // Collected in a pass of its own, because whether a line counts depends on the whole list,
    // wherever its header stands in it.
    QSet<QString> listedHeaders;
    for (const Pokladna& row : documents)
        if (row.hlav)
            listedHeaders.insert(row.id);

    std::vector<BookRow> rows;
    for (const Pokladna& row : documents) {
        // The balance was moved by the header, so its lines take their balances from there. A row
        // without a header stands for itself.
        const Pokladna mover = headerOf(books, row).value_or(row);
        // For a header of 1000 with lines of 600 and 400, all listed, the header counts 1000 and
        // the lines nothing. If the lines are listed without it, they count 600 and 400
        // themselves.
        rows.push_back({row, desks.value(row.oznpo).nazpo, inCrowns(mover), inDeskCurrency(mover),
                        row.idh.isEmpty() || !listedHeaders.contains(row.idh)});
    }
    return rows;
}

std::vector<Derived<BookRow>> bookFields()
{
    std::vector<Derived<BookRow>> fields{{"pokladna", &BookRow::deskName}};
    // Balances come from `moved`, the header's movement, and amounts from the row's `own` fields.
    // With 5000 before a receipt of 1000, the header and each of its lines show 5000 and 6000,
    // while a line's own 600 goes to `rozpis`.
    const auto add = [&](const QString& ending, Movement BookRow::*moved, Movement (*own)(const Pokladna&)) {
        fields.emplace_back("pocatek" + ending, [=](const BookRow& row) { return (row.*moved).before; });
        fields.emplace_back("zustatek" + ending,
                            [=](const BookRow& row) { return (row.*moved).before + (row.*moved).amount(); });
        fields.emplace_back("prijem" + ending, [=](const BookRow& row) { return row.counts ? own(row).receipt : 0; });
        fields.emplace_back("vydej" + ending, [=](const BookRow& row) { return row.counts ? own(row).expense : 0; });
        fields.emplace_back("rozpis" + ending, [=](const BookRow& row) { return row.counts ? 0 : own(row).amount(); });
    };
    add("", &BookRow::crowns, inCrowns);
    add("m", &BookRow::currency, inDeskCurrency);
    return fields;
}

/// The journal lines of a document on other accounts than its desk's cash and VAT accounts.
std::vector<Hlaknif> counterLines(Books& books, const QHash<QString, Pokl>& desks, const Pokladna& document)
{
    // Without this, an empty ID would match journal lines whose `did` is empty too.
    if (document.id.isEmpty())
        return {};
    auto lines = books.hlaknif.where(Hlaknif::Did == document.id).orderBy(Hlaknif::Ucet, Hlaknif::Str).rows();
    // The accounts to leave out are those of the desk named by the journal line itself. A line
    // whose `ddruh` is no desk is dropped as well.
    std::erase_if(lines, [&](const Hlaknif& line) {
        const auto desk = desks.find(line.ddruh);
        return desk == desks.end() ||
               QList{desk->uctpo, desk->ud1pop, desk->ud2pop, desk->ud1pov, desk->ud2pov}.contains(line.ucet);
    });
    return lines;
}

/// Takes off each header what `lines` of it hold, and leaves it out when nothing remains.
std::vector<Pokladna> withHeaderRests(const std::vector<Pokladna>& rows, const std::vector<Pokladna>& lines)
{
    // Signed sums, receipts less expenses, by the ID of the header.
    QHash<QString, Decimal> covered;
    for (const Pokladna& line : lines)
        if (!line.idh.isEmpty())
            covered[line.idh] += inCrowns(line).amount();

    std::vector<Pokladna> result;
    for (Pokladna row : rows) {
        // Expenses are negative in `covered`, hence the plus sign: an expense header of 1000 with
        // a line of 600 gives 1000 + (-600) = 400. A receipt header gives 1000 - 600 = 400. A
        // header without lines among `lines` stays whole.
        if (row.hlav && covered.contains(row.id)) {
            if (row.caspop.isZero())
                row.caspov += covered[row.id];
            else
                row.caspop -= covered[row.id];
            // The split belonged to the whole amount and does not fit the rest, so a reduced
            // header adds nothing to the sums by rate.
            row.vat() = VatSplit();
            if (inCrowns(row).amount().isZero())
                continue;
        }
        result.push_back(row);
    }
    return result;
}

/// One row of sums for each key, in the order of the keys.
template <class Key, class Less = std::less<Key>>
std::map<Key, Pokladna, Less> sumsBy(Books& books, const std::vector<Pokladna>& documents, Column<Pokladna, Key> key)
{
    std::map<Key, Pokladna, Less> sums;
    // The lines are read from the whole book, not from `documents`. A header is thus reduced also
    // by lines that the selection left out, and their money is not credited to the header's
    // partner.
    for (const Pokladna& row : withHeaderRests(documents, books.pokladna.where(Pokladna::Idh != "").rows())) {
        Pokladna& sum = sums[key(row)];
        for (const auto amount :
             {&Pokladna::caspop, &Pokladna::caspov, &Pokladna::caspo0, &Pokladna::caspo1, &Pokladna::caspo2})
            sum.*amount += row.*amount;
    }
    return sums;
}

} // namespace

Dataset cashBook(Books& books, const std::vector<Pokladna>& documents)
{
    return Dataset::of(bookRows(books, documents), bookFields());
}

Dataset postingListing(Books& books, const std::vector<Pokladna>& documents)
{
    auto listed = bookRows(books, documents);
    // A stable sort, so rows of the same desk and period keep the order in which they were given.
    std::ranges::stable_sort(listed, [](const BookRow& a, const BookRow& b) {
        return a.oznpo == b.oznpo ? a.obdpo < b.obdpo : czechCompare(a.oznpo, b.oznpo) < 0;
    });
    const auto desks = desksOf(books);
    std::vector<BookRow> rows;
    for (BookRow& row : listed) {
        for (const Hlaknif& line : counterLines(books, desks, row)) {
            // The same `row` is refilled for each journal line and copied into the result.
            // `repeats` is set after the first copy, so three journal lines give false, true,
            // true; if it is still false after the loop, there was no journal line and the
            // document is added once without an account.
            std::tie(row.account, row.centre, row.job) = std::tie(line.ucet, line.str, line.zak);
            // The sign follows the document: on an expense a debit of 500 is listed as 500 and a
            // credit of 100 as -100. On a receipt it is the other way round.
            row.posted = row.caspop.isZero() ? line.md - line.dal : line.dal - line.md;
            rows.push_back(row);
            row.repeats = true;
        }
        if (!row.repeats)
            rows.push_back(row);
    }

    const auto xxkonto = [&station = books.station](const BookRow& row) -> QString {
        if (row.account == 0)
            return {};
        return kontoText(station, row.account, row.centre) + (row.job.isEmpty() ? QString() : '-' + row.job.trimmed());
    };
    auto fields = bookFields();
    fields.insert(fields.end(), {{"xkonto", xxkonto}, {"xcastka", &BookRow::posted}, {"xopak", &BookRow::repeats}});
    return Dataset::of(std::move(rows), fields);
}

Dataset sumsByPartner(Books& books, const std::vector<Pokladna>& documents)
{
    std::vector<Pokladna> rows;
    for (auto& [partner, sum] : sumsBy(books, documents, Pokladna::Cfmpo)) {
        // The summed row starts blank and holds amounts alone, so the key has to be written into
        // it here.
        sum.cfmpo = partner;
        sum.nazpo = masterdata::partnerName(books, partner).left(Pokladna::Nazpo.field().width);
        rows.push_back(sum);
    }
    return Dataset::of(std::move(rows));
}

Dataset sumsByDriver(Books& books, const std::vector<Pokladna>& documents)
{
    std::vector<Pokladna> rows;
    // The map is ordered by CzechLess, so descriptions that it ranks as equal share one row.
    for (auto& [driver, sum] : sumsBy<QString, CzechLess>(books, documents, Pokladna::Naz2po)) {
        sum.nazpo = driver;
        rows.push_back(sum);
    }
    return Dataset::of(std::move(rows));
}

Dataset paymentsToPersons(Books& books, QDate from, QDate to)
{
    QHash<qint64, Afm> persons;
    // Number 0 is kept out, so payments without a partner find no person below and are dropped.
    books.afm.where(Afm::Ffyz && Afm::Fcis != 0).forEach([&](const Afm& person) {
        persons.insert(person.fcis, person);
    });
    auto rows = books.pokladna.where(Pokladna::Caspov != 0 && between(Pokladna::Datpo, from, to))
                    .orderBy(Pokladna::Cfmpo)
                    .rows();
    std::erase_if(rows, [&](const Pokladna& row) { return !persons.contains(row.cfmpo); });

    std::vector<Derived<Pokladna>> fields;
    // Each field is named after its partner column and looks the person up by `cfmpo`. The erasure
    // above guarantees that the person is there.
    for (const auto column : {Afm::Fna1, Afm::Fna2, Afm::Fuli, Afm::Fobe})
        fields.emplace_back(column.field().name, [=](const Pokladna& row) { return column(persons.value(row.cfmpo)); });
    // A header's rest is what none of its lines covers, whoever those lines paid.
    return Dataset::of(withHeaderRests(rows, books.pokladna.where(Pokladna::Idh != "").rows()), fields);
}

} // namespace obrix::cash

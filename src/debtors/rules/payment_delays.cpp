/*
 * Joins invoices issued in a range of periods with the rows of the pairing log, and turns matches
 * and open remainders into rows with a delay in days and an amount weighted by it. paymentDelays
 * pulls the range within two fiscal years, splits it by year, gathers the rows of each year apart
 * and only then reckons days, names and order over all of them together. Its rows feed
 * customerDelays, which sums them by partner, and the Dataset functions, which lay them out as
 * columns. Last year's folder is opened read-only, and tables there that fail to read are noted in
 * `unread` instead of ending the report.
 */
#include "debtors/rules/payment_delays.h"

#include "framework/values/projection.h"
#include "framework/values/text.h"
#include "masterdata/rules/previous_years.h"
#include "posting/rules/carried_payments.h"

#include <QDir>
#include <map>
#include <tuple>
#include <unordered_map>

namespace obrix::debtors {

namespace {

/// `IX`: what ties an invoice to the rows of the pairing log.
QString keyOf(const QString& drufa, qint64 sbofa, qint64 cisfa)
{
    // The padding keeps the two numbers apart: without it 1 and 23 would give the same key as 12
    // and 3. Kind "OF", 12 and 345 give "OF00000000120000000345".
    return drufa.trimmed() + zeroFilled(sbofa, 10) + zeroFilled(cisfa, 10);
}

QString keyOf(const Faktury& invoice)
{
    return keyOf(invoice.drufa, invoice.sbofa, invoice.cisfa);
}

// The pairing names its invoice in fields of its own. Both overloads must pass the same three
// values in the same order, or no payment would find its invoice.
QString keyOf(const Plafa& pairing)
{
    return keyOf(pairing.zdrufa, pairing.zsbofa, pairing.zcisfa);
}

// One fiscal year's part of the range asked. While `on` is false the periods mean nothing and that
// year's invoices are not selected.
struct Range {
    Period from, to;
    bool on = false;
};

/// The range asked, pulled within the previous and the current year.
std::pair<Period, Period> pulledWithin(const Dod& company, Period obd1, Period obd2)
{
    // A range given backwards shrinks to its first period: May to February becomes May to May.
    if (obd1 > obd2)
        obd2 = obd1;
    // A range that lies wholly before last year becomes last year's first period, so the result is
    // never empty.
    if (obd1 < company.dobds1) {
        obd1 = company.dobds1;
        if (obd2 < company.dobds1)
            obd2 = company.dobds1;
    }
    // The same at the other end: a range wholly after this year becomes this year's last period.
    if (obd2 > company.dobdu2) {
        obd2 = company.dobdu2;
        if (obd1 > company.dobdu2)
            obd1 = company.dobdu2;
    }
    return {obd1, obd2};
}

/// The two years' parts of a range pulled within them.
std::pair<Range, Range> yearsOf(const Dod& company, Period obd1, Period obd2)
{
    const auto within = [](Period period, Period first, Period last) { return first <= period && period <= last; };
    if (within(obd1, company.dobdu1, company.dobdu2) && within(obd2, company.dobdu1, company.dobdu2))
        return {{obd1, obd2, true}, {}};
    if (within(obd1, company.dobds1, company.dobds2) && within(obd2, company.dobds1, company.dobds2))
        return {{}, {obd1, obd2, true}};
    // The range crosses the turn of the year, so each part is cut at the boundary. With calendar
    // years, November 2023 to February 2024 gives January to February for this year and November
    // to December for the previous one.
    return {{company.dobdu1, obd2, true}, {obd1, company.dobds2, true}};
}

/// The invoices of a register issued in the range, settled or not.
std::vector<Faktury> invoicesOf(Books& books, const Range& range, const DelayConditions& chosen)
{
    // Settled invoices have to stay in, since their payments are what is measured. The same
    // selection runs on this year's books and on last year's, so a change here alters both halves
    // of the report alike.
    auto invoices = books.faktury
                        .where(between(Faktury::Obdfa, range.from, range.to) &&
                               between(Faktury::Cfmfa, chosen.fm1, chosen.fm2) && Faktury::Smefa != "D")
                        .rows();
    books.station.interaction.notice("Indexuji vybrané faktury");
    return invoices;
}

DelayRow rowOf(const Faktury& invoice)
{
    // Only what the invoice itself knows. The payment fields are left to paidRow and openRow, and
    // `pocdnu`, `tisdnu` and `nazev1` to paymentDelays.
    return {.obdfa = invoice.obdfa,
            .drufa = invoice.drufa,
            .sbofa = invoice.sbofa,
            .cisfa = invoice.cisfa,
            .cfmfa = invoice.cfmfa,
            .casfa = invoice.casfa,
            .prifa = invoice.prifa,
            .datfa = invoice.datfa};
}

DelayRow paidRow(const Faktury& invoice, const Plafa& pairing)
{
    DelayRow row = rowOf(invoice);
    row.zdatum = pairing.zdatum;
    row.zplatba = pairing.zplatba;
    row.zozn = pairing.zoznpl;
    row.zcvupl = pairing.zcvupl;
    row.zdatpl = pairing.zdatpl;
    // The part settled by this pairing, not the invoice's total: an invoice of 1000 paid by 600
    // and 400 gives two rows that add up to 1000.
    row.uhrada = pairing.zcasfa;
    return row;
}

DelayRow openRow(const Faktury& invoice, const QDate& today)
{
    DelayRow row = rowOf(invoice);
    // The remainder is treated as if paired today. `zplatba` and `zdatpl` stay empty, which makes
    // paymentDelays count the days to this date.
    row.zdatum = today;
    row.uhrada = invoice.zbyfa;
    return row;
}

/// Adds a row for every pairing of the log with one of the invoices. Gives the keys that were paired.
QSet<QString> addPaid(const std::vector<Plafa>& log, const std::vector<Faktury>& invoices, std::vector<DelayRow>& rows)
{
    // A list for each key, because invoices sharing a key must each get the payment's row. The
    // pointers lead into `invoices`, which must stay unchanged while the map is in use.
    std::unordered_map<QString, std::vector<const Faktury*>> byKey;
    for (const Faktury& invoice : invoices)
        byKey[keyOf(invoice)].push_back(&invoice);
    QSet<QString> paired;
    for (const Plafa& pairing : log) {
        const auto found = byKey.find(keyOf(pairing));
        // The log is passed in whole, so it also holds pairings of invoices outside the selection.
        if (found == byKey.end())
            continue;
        paired.insert(found->first);
        for (const Faktury* invoice : found->second)
            rows.push_back(paidRow(*invoice, pairing));
    }
    return paired;
}

qint64 daysFrom(const QDate& due, const QDate& paid)
{
    // A missing date counts as no delay. A payment before the due date gives a negative number,
    // which is kept and lowers the average: due on the 10th and paid on the 7th makes -3.
    return due.isValid() && paid.isValid() ? due.daysTo(paid) : 0;
}

/// The previous year's payment rows, or what could not be read.
std::vector<DelayRow> previousYearRows(Books& books, const std::optional<QString>& folder,
                                       const std::vector<Plafa>& log, const Range& range, const DelayConditions& chosen,
                                       QStringList& unread, bool& anyInvoice)
{
    // No folder is known, or paymentDelays has ruled it out. That is not a reading failure, so
    // nothing goes to `unread`.
    if (!folder)
        return {};
    std::vector<DelayRow> rows;
    // Held outside the first try block because the second one still reads from it.
    std::optional<Books> previous;
    // Composed before the folder is opened, so that a folder that does not open can still be named
    // in `unread`.
    const QString registerName = QDir(books.station.path(*folder)).filePath("FAKTURY.DBF");
    books.station.interaction.notice("Vybírám faktury ze souboru " + registerName + " za období " +
                                     range.from.toString() + "-" + range.to.toString());
    std::vector<Faktury> invoices;
    try {
        previous.emplace(books.zq, *folder, Access::ReadOnly);
        invoices = invoicesOf(*previous, range, chosen);
    } catch (const std::runtime_error&) {
        unread << registerName;
        return {};
    }
    if (invoices.empty())
        return {};
    books.station.interaction.notice("Vybírám úhrady k fakturám");
    try {
        // A payment that came over counts from this year's log once it is paired again, else in what the invoice
        // still owes.
        std::vector<Plafa> previousLog = previous->plafa.all().rows();
        const posting::CarriedPayments carried(books, *previous);
        // Without this a payment carried over and paired again would count twice, once from each
        // year's log.
        std::erase_if(previousLog, [&](const Plafa& pairing) { return carried.cameOver(pairing); });
        addPaid(previousLog, invoices, rows);
    } catch (const std::runtime_error&) {
        // Rows already gathered are dropped with the return, so a half-read year adds nothing.
        unread << QDir(previous->folder).filePath("PLAFA.DBF");
        return {};
    }
    // Set only once both tables have been read, because paymentDelays takes it as leave to add the
    // remainders carried into this year.
    anyInvoice = true;
    // Last year's invoices may also have been paid this year, and those pairings stand in this
    // year's log.
    addPaid(log, invoices, rows);
    return rows;
}

/// The pairings of last year's log with payments that stayed there and whose lines came over: an invoice of this year
/// that last year's folder held came over owing only the rest of what those paid. Last year's folder is read only when
/// this year's journal holds such lines; what could not be read goes to `unread`.
std::vector<Plafa> paidHereByLastYear(Books& books, const std::optional<QString>& folder, QStringList& unread)
{
    const posting::PairedHereByLastYear pairedHere(books);
    if (!folder || pairedHere.none())
        return {};
    std::vector<Plafa> log;
    try {
        Books previous(books.zq, *folder, Access::ReadOnly);
        // A folder without a pairing log counts as one without pairings, not as unread.
        if (!previous.plafa.exists())
            return {};
        log = previous.plafa.all().rows();
    } catch (const std::runtime_error&) {
        // previousYearRows reads the same log and may have noted it already; the check keeps one
        // path from being listed twice.
        if (const QString file = QDir(books.station.path(*folder)).filePath("PLAFA.DBF"); !unread.contains(file))
            unread << file;
        return {};
    }
    std::erase_if(log, [&](const Plafa& pairing) { return !pairedHere.took(pairing); });
    return log;
}

} // namespace

DelayConditions DelayConditions::initial(Books& books)
{
    const Period open = books.dod.row().dobdo;
    return {.obd1 = open, .obd2 = open};
}

Delays paymentDelays(Books& books, const DelayConditions& chosen, const QDate& today)
{
    const Dod company = books.dod.row();
    Delays found;
    std::tie(found.from, found.to) = pulledWithin(company, chosen.obd1, chosen.obd2);
    const auto [current, previousYear] = yearsOf(company, found.from, found.to);
    // Last year's folder serves a range that reaches into last year, and this year's invoices that payments of last
    // year paid; a report of this year alone without such payments has nothing to tell of it.
    const bool previousInRange = previousYear.on && previousYear.from < company.dobdu1;
    std::optional<QString> lastYear;
    if (previousInRange || (current.on && !posting::PairedHereByLastYear(books).none()))
        lastYear = masterdata::lastYearFolder(books);
    // A path that leads back to this folder would count this year's invoices and payments twice, and another firm's
    // books would count its invoices.
    if (lastYear && masterdata::isThisYearsFolder(books.station, *lastYear)) {
        // The text needs the path, so it is made before the reset. With `lastYear` empty, both
        // functions that read last year's folder return nothing.
        found.leftOut = masterdata::thisYearsFolderText(books.station, *lastYear);
        lastYear.reset();
    } else if (lastYear) {
        // Gives the reason for leaving the folder out, or nothing when it may be used. The books
        // opened for the check are closed again at once; the functions that read the folder open
        // it anew.
        const auto otherFirm = [&]() -> std::optional<QString> {
            try {
                masterdata::requireSameFirm(books, Books(books.zq, *lastYear, Access::ReadOnly));
                return std::nullopt;
            } catch (const Refusal& refused) {
                return refused.text();
            } catch (const std::runtime_error&) {
                // What cannot be read is told as its tables are read.
                return std::nullopt;
            }
        }();
        if (otherFirm) {
            found.leftOut = *otherFirm;
            lastYear.reset();
        }
    }
    // Read once and shared: it is matched with last year's invoices and with this year's.
    const std::vector<Plafa> log = books.plafa.all().rows();
    std::vector<DelayRow> previousRows;
    if (previousInRange) {
        previousRows = previousYearRows(books, lastYear, log, previousYear, chosen, found.unread, found.anyInvoice);
        // Remainders are added only beside last year's payments that were fully read; alone they
        // would show what is owed without what was paid. At this point `anyInvoice` can only have
        // been set by previousYearRows.
        if (found.unread.isEmpty() && found.anyInvoice) {
            // Invoices carried into this year open still count with what they have left.
            books.station.interaction.notice("Přidávám neuhrazené faktury");
            // An invoice in this year's register with a period of last year is one carried over.
            // The conditions match those of invoicesOf, with settled ones left out.
            books.faktury
                .where(between(Faktury::Obdfa, previousYear.from, previousYear.to) &&
                       between(Faktury::Cfmfa, chosen.fm1, chosen.fm2) && !Faktury::Zrufa && Faktury::Smefa != "D")
                .forEach([&](const Faktury& invoice) { previousRows.push_back(openRow(invoice, today)); });
        }
    }
    if (current.on) {
        books.station.interaction.notice("Vybírám faktury za období " + current.from.toString() + "-" +
                                         current.to.toString());
        const std::vector<Faktury> invoices = invoicesOf(books, current, chosen);
        if (!invoices.empty()) {
            found.anyInvoice = true;
            books.station.interaction.notice("Vybírám úhrady k fakturám");
            QSet<QString> paired = addPaid(log, invoices, found.rows);
            // The keys from both logs must be joined before the open rows are chosen, or an
            // invoice settled by a payment of last year would look unpaid.
            paired.unite(addPaid(paidHereByLastYear(books, lastYear, found.unread), invoices, found.rows));
            books.station.interaction.notice("Přidávám neuhrazené faktury");
            // An invoice paid in part gets its payment rows and one for the remainder. A settled
            // one gets this row only if no pairing was found, so that it still appears in the
            // report.
            for (const Faktury& invoice : invoices)
                if (!paired.contains(keyOf(invoice)) || !invoice.zrufa)
                    found.rows.push_back(openRow(invoice, today));
        }
    }
    found.rows.insert(found.rows.end(), previousRows.begin(), previousRows.end());

    books.station.interaction.notice("Počítám počty dnů prodlení a dlužné částky");
    std::map<qint64, QString> names;
    for (DelayRow& row : found.rows) {
        // Other kinds of pairing, and a "B" or "P" without a valid payment date, count to the day
        // of the pairing instead.
        const bool paidOnADay = (row.zplatba == "B" || row.zplatba == "P") && row.zdatpl.isValid();
        row.pocdnu = daysFrom(row.datfa, paidOnADay ? row.zdatpl : row.zdatum);
        // Amount times days, in thousands: 25,000 paid 12 days late gives 300.00, and a payment
        // made early gives a negative figure.
        row.tisdnu = divide(row.uhrada * row.pocdnu, 1000, 2);
        // Each partner is looked up once, at its first row. One that is not found keeps an empty
        // name and is not searched for again.
        auto [name, added] = names.try_emplace(row.cfmfa);
        if (added && row.cfmfa != 0)
            if (const auto partner = books.afm.find(Afm::Fcis == row.cfmfa))
                name->second = partner->fna1.left(30);
        row.nazev1 = name->second;
    }
    // The delay is part of the order, so the sort has to follow the loop that reckons it.
    std::ranges::stable_sort(
        found.rows, {}, [](const DelayRow& row) { return std::tuple(row.cfmfa, row.obdfa, row.sbofa, row.pocdnu); });
    return found;
}

std::vector<CustomerDelay> customerDelays(Books& books, const std::vector<DelayRow>& rows)
{
    // The map puts the result in order of partner number, whatever the order of the rows. Rows
    // with partner 0 gather under one customer without a name.
    std::map<qint64, CustomerDelay> customers;
    for (const DelayRow& row : rows) {
        CustomerDelay& customer = customers[row.cfmfa];
        customer.cfmfa = row.cfmfa;
        customer.uhrada += row.uhrada;
        customer.pocdnu += row.pocdnu;
        customer.tisdnu += row.tisdnu;
    }
    std::vector<CustomerDelay> result;
    for (auto& [number, customer] : customers) {
        // Payments and refunds can cancel out, and the average then stays unset instead of
        // dividing by zero. Otherwise 10,000 paid 30 days late and 30,000 paid 10 days late give
        // 300 + 300 = 600, and 600 * 1000 / 40,000 = 15.00 days, while `pocdnu` is the plain sum,
        // 40.
        if (!customer.uhrada.isZero())
            customer.prumer = divide(customer.tisdnu * 1000, customer.uhrada, 2);
        if (number != 0)
            if (const auto partner = books.afm.find(Afm::Fcis == number)) {
                customer.nazev1 = partner->fna1.left(30);
                customer.nazev2 = partner->fna2.left(30);
                customer.mesto = partner->fobe.left(20);
            }
        result.push_back(customer);
    }
    return result;
}

Dataset customerRows(const std::vector<CustomerDelay>& rows)
{
    using Row = CustomerDelay;
    return Dataset::of(rows, {{"cfmfa", &Row::cfmfa},
                              {"uhrada", &Row::uhrada},
                              {"pocdnu", &Row::pocdnu},
                              {"tisdnu", &Row::tisdnu},
                              {"prumer", &Row::prumer},
                              {"nazev1", &Row::nazev1},
                              {"nazev2", &Row::nazev2},
                              {"mesto", &Row::mesto}});
}

Dataset customerExport(const std::vector<CustomerDelay>& rows)
{
    return customerRows(rows);
}

Dataset invoiceDelayRows(const std::vector<DelayRow>& rows)
{
    using Row = DelayRow;
    // `radek` numbers the rows from 1 in the order given, so they must be sorted before this call.
    std::vector<std::pair<int, Row>> numbered;
    numbered.reserve(rows.size());
    for (std::size_t place = 0; place < rows.size(); ++place)
        numbered.emplace_back(int(place) + 1, rows[place]);
    using Numbered = std::pair<int, Row>;
    return Dataset::of(numbered, {{"cfmfa", [](const Numbered& row) { return row.second.cfmfa; }},
                                  {"nazev1", [](const Numbered& row) { return row.second.nazev1; }},
                                  {"obdfa", [](const Numbered& row) { return row.second.obdfa; }},
                                  {"drufa", [](const Numbered& row) { return row.second.drufa; }},
                                  {"sbofa", [](const Numbered& row) { return row.second.sbofa; }},
                                  {"cisfa", [](const Numbered& row) { return row.second.cisfa; }},
                                  {"casfa", [](const Numbered& row) { return row.second.casfa; }},
                                  {"uhrada", [](const Numbered& row) { return row.second.uhrada; }},
                                  {"datfa", [](const Numbered& row) { return row.second.datfa; }},
                                  {"zdatpl", [](const Numbered& row) { return row.second.zdatpl; }},
                                  {"zdatum", [](const Numbered& row) { return row.second.zdatum; }},
                                  {"zplatba", [](const Numbered& row) { return row.second.zplatba; }},
                                  {"zoznpl", [](const Numbered& row) { return row.second.zozn; }},
                                  {"zcvupl", [](const Numbered& row) { return row.second.zcvupl; }},
                                  {"pocdnu", [](const Numbered& row) { return row.second.pocdnu; }},
                                  {"tisdnu", [](const Numbered& row) { return row.second.tisdnu; }},
                                  {"radek", [](const Numbered& row) { return row.first; }}});
}

Dataset invoiceDelayExport(const std::vector<DelayRow>& rows)
{
    // The names right of the equals signs are columns of invoiceDelayRows and must change together
    // with them.
    return projection(invoiceDelayRows(rows),
                      {"cislo=cfmfa", "nazev1", "druh=drufa", "intcis=sbofa", "var_s=cisfa", "uhrada",
                       "dat_splat=datfa", "dat_platby=zdatpl", "dat_zauct=zdatum", "pocdnu", "tisdnu", "radek"});
}

} // namespace obrix::debtors

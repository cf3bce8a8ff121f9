/*
 * Selects customer invoices by optional conditions and turns them into printed rows or an export.
 * `debtorInvoices` filters the register, joins each invoice to its partner, sorts the rows and
 * fills the columns that the layout needs. Its result goes to `overviewRows` or `overviewExport`,
 * which for the list of debtors sum it up through `sums`. The same conditions must be passed to
 * every step, because layout and order decide which columns are filled and how rows are grouped.
 */
#include "debtors/rules/debtors_overview.h"

#include "framework/values/projection.h"
#include "framework/values/text.h"

#include <map>

namespace obrix::debtors {

using posting::withInvoice;

namespace {

QString dayText(const QDate& date)
{
    return date.toString("dd.MM.yyyy");
}

// The count is signed, so an end before the start gives a negative number; 1 March to 15 March
// gives 14. An unset date on either side gives 0.
qint64 daysBetween(const QDate& from, const QDate& to)
{
    return from.isValid() && to.isValid() ? from.daysTo(to) : 0;
}

// With centres taken from partners, the centre is left untested here, since the invoice's own one
// is about to be replaced; `debtorInvoices` tests the replacement.
bool meets(const OverviewConditions& chosen, const Faktury& invoice, bool centreOfPartner)
{
    return !invoice.zrufa && invoice.smefa != "D" && chosen.periods.admits(invoice.obdfa) &&
           chosen.dueDates.admits(invoice.datfa) && chosen.symbols.admits(invoice.cisfa) &&
           chosen.partners.admits(invoice.cfmfa) && chosen.types.listsType(invoice.drufa) &&
           chosen.accounts.listsAccount(invoice.anufa) && !(chosen.withoutCourt && invoice.u_soudu) &&
           (centreOfPartner || chosen.centres.admits(invoice.strfa));
}

/// The order of the chosen list; equal rows keep the order of the register.
void sortInvoices(std::vector<DebtorInvoice>& rows, const OverviewConditions& chosen)
{
    // The comparisons go from the strongest key down: the centre in layout 2, then the chosen
    // order. Equal company numbers fall through to the partner number, which is also the whole of
    // order 2.
    std::ranges::stable_sort(rows, [&](const DebtorInvoice& a, const DebtorInvoice& b) {
        if (chosen.layout == 2 && a.invoice.strfa != b.invoice.strfa)
            return a.invoice.strfa < b.invoice.strfa;
        if (chosen.sort == 1) {
            // By centres, one name's invoices go by partner; the overview keeps them in the register's order.
            const int names = czechCompare(a.invoice.ad1fa, b.invoice.ad1fa);
            return names != 0 || chosen.layout != 2 ? names < 0 : a.invoice.cfmfa < b.invoice.cfmfa;
        }
        if (chosen.sort == 3 && a.fico != b.fico)
            return a.fico < b.fico;
        return a.invoice.cfmfa < b.invoice.cfmfa;
    });
}

// The key follows the chosen order. For company numbers both parts are padded to ten characters,
// so 1 with 23 and 12 with 3 give different keys, and text order agrees with number order up to
// ten digits.
QString keyOf(const DebtorInvoice& row, int sort)
{
    if (sort == 1)
        return row.invoice.ad1fa;
    if (sort == 2)
        return QString::number(row.invoice.cfmfa);
    return QString::number(row.fico).rightJustified(10) + QString::number(row.invoice.cfmfa).rightJustified(10);
}

using GroupKey = std::tuple<qint64, qint64, QString>;

/// The debtors of the list, one for each key, in the order of their keys.
template <class Key>
std::vector<DebtorSum> sums(Books& books, const std::vector<DebtorInvoice>& invoices, const OverviewConditions& chosen,
                            Key key)
{
    std::vector<DebtorSum> groups;
    // Holds positions, not pointers, because `groups` may move its elements as it grows.
    std::map<GroupKey, std::size_t> places;
    for (const DebtorInvoice& row : invoices) {
        const Faktury& invoice = row.invoice;
        // `groups.size()` is the place that a new element will get: the first key gets 0, the next
        // new one 1, and a repeated key returns its earlier place.
        const auto [place, added] = places.try_emplace(key(row), groups.size());
        // The names and numbers of a debtor come from his first invoice in the list; later ones
        // just add to the sums.
        if (added)
            groups.push_back(
                {.fico = row.fico, .cfmfa = invoice.cfmfa, .ad1fa = invoice.ad1fa, .ad2fa = invoice.ad2fa});
        DebtorSum* group = &groups[place->second];
        // The limit day itself is not overdue yet: with 10 May as the limit, an invoice due on 9
        // May counts and one due on 10 May does not. An invoice without a valid due date is not
        // counted as overdue.
        const bool overdue = invoice.datfa.isValid() && invoice.datfa < chosen.overdueBefore;
        group->zbyfa += invoice.zbyfa;
        ++group->pocet;
        if (overdue) {
            group->zbyfa_po += invoice.zbyfa;
            ++group->pocet_po;
        }
    }
    // Each partner is looked up once; an empty optional remembers that a number was not found.
    std::map<qint64, std::optional<Afm>> partners;
    for (DebtorSum& group : groups) {
        group.adresa = group.ad1fa;
        // A group with partner number 0 is not looked up and keeps the name from its invoice as
        // the address, as does one whose partner is not found.
        if (group.cfmfa == 0)
            continue;
        auto [known, added] = partners.try_emplace(group.cfmfa);
        if (added)
            known->second = books.afm.find(Afm::Fcis == group.cfmfa);
        if (const std::optional<Afm>& partner = known->second; partner.has_value())
            group.adresa = (partner->fna1.trimmed() + ' ' + partner->fna2.trimmed()).left(40);
    }
    // By name, the partner number decides between equal names. In the other orders the name comes
    // last and separates several names under one partner.
    std::ranges::stable_sort(groups, [&](const DebtorSum& a, const DebtorSum& b) {
        if (chosen.sort == 3 && a.fico != b.fico)
            return a.fico < b.fico;
        if (chosen.sort == 1) {
            if (const int names = czechCompare(a.ad1fa, b.ad1fa); names != 0)
                return names < 0;
            return a.cfmfa < b.cfmfa;
        }
        if (a.cfmfa != b.cfmfa)
            return a.cfmfa < b.cfmfa;
        return czechCompare(a.ad1fa, b.ad1fa) < 0;
    });
    return groups;
}

Dataset sumRows(std::vector<DebtorSum> groups)
{
    using Row = DebtorSum;
    // `adresa12` is put together from both name lines of the group's first invoice, while `adresa`
    // prefers the partner's stored name.
    return Dataset::of(std::move(groups), {{"fico", &Row::fico},
                                           {"cfmfa", &Row::cfmfa},
                                           {"ad1fa", &Row::ad1fa},
                                           {"ad2fa", &Row::ad2fa},
                                           {"adresa", &Row::adresa},
                                           {"zbyfa", &Row::zbyfa},
                                           {"pocet", &Row::pocet},
                                           {"zbyfa_po", &Row::zbyfa_po},
                                           {"pocet_po", &Row::pocet_po},
                                           {"adresa12", [](const Row& row) {
                                                return (row.ad1fa.trimmed() + ' ' + row.ad2fa.trimmed()).trimmed();
                                            }}});
}

} // namespace

OverviewConditions OverviewConditions::initial(Books& books)
{
    const Dod company = books.dod.row();
    // The bounds start switched off, with wide limits filled in for the user who switches one on.
    // The last period is the later of two in the company row. Due dates end at the station's
    // `datum`, whereas overdue is judged by the clock's today.
    return {.periods = {false, Period(200101), std::max(company.dobdo, company.dobdd)},
            .dueDates = {false, QDate(1990, 1, 1), books.station.datum},
            .symbols = {false, 0, 9'999'999'999},
            .partners = {false, 0, 9'999'999'999},
            .centres = {false, 0, 999},
            .overdueBefore = books.station.clock.today()};
}

// Names just the conditions that are switched on, so without any the text is empty. Partners 100
// to 200 without court cases give `Odb.: 100-200 & NE u soudu`.
QString podminka(const OverviewConditions& chosen)
{
    QStringList parts;
    if (chosen.periods.on)
        parts << "Období: " + chosen.periods.from.toString() + "-" + chosen.periods.to.toString();
    if (chosen.dueDates.on)
        parts << "Dat.spl.: " + dayText(chosen.dueDates.from) + "-" + dayText(chosen.dueDates.to);
    if (chosen.symbols.on)
        parts << QString("VS: %1-%2").arg(chosen.symbols.from).arg(chosen.symbols.to);
    if (chosen.partners.on)
        parts << QString("Odb.: %1-%2").arg(chosen.partners.from).arg(chosen.partners.to);
    if (chosen.centres.on)
        parts << QString("Stř.: %1-%2").arg(chosen.centres.from).arg(chosen.centres.to);
    // The same three tests guard the filter in `debtorInvoices`; change both together, or the
    // heading will name a filter that did not run.
    if (chosen.byIco && chosen.layout == 1 && chosen.sort == 3)
        parts << "IČO=" + zeroFilled(chosen.ico, 8);
    if (chosen.types.on)
        parts << "FA=" + chosen.types.text.trimmed();
    if (chosen.accounts.on)
        parts << "AU=" + chosen.accounts.text.trimmed();
    if (chosen.withoutCourt)
        parts << "NE u soudu";
    return parts.join(" & ");
}

std::vector<DebtorInvoice> debtorInvoices(Books& books, const OverviewConditions& chosen)
{
    const bool centreOfPartner = books.dod.row().dnep;
    std::map<qint64, std::optional<Afm>> partners;
    // Misses are kept as well, so an unknown number is searched for once. The returned reference
    // stays valid because a `std::map` does not move its entries.
    const auto partnerOf = [&](qint64 number) -> const std::optional<Afm>& {
        auto [known, added] = partners.try_emplace(number);
        if (added)
            known->second = books.afm.find(Afm::Fcis == number);
        return known->second;
    };
    std::vector<DebtorInvoice> rows;
    books.faktury.where(!Faktury::Zrufa && Faktury::Smefa != "D").forEach([&](const Faktury& invoice) {
        if (!meets(chosen, invoice, centreOfPartner))
            return;
        DebtorInvoice row{.invoice = invoice};
        const auto& partner = partnerOf(invoice.cfmfa);
        // The partner's centre overwrites the one in the copied invoice, and sorting, centre names
        // and the export then use it. Without a partner the centre is 0.
        if (centreOfPartner) {
            row.invoice.strfa = partner ? partner->flin : 0;
            if (!chosen.centres.admits(row.invoice.strfa))
                return;
        }
        if (partner) {
            row.fico = partner->fico;
            row.fna1 = partner->fna1;
            row.fna2 = partner->fna2;
            row.fuli = partner->fuli;
            row.fobe = partner->fobe;
        }
        // A partner that is not found leaves company number 0, so such invoices fail this test
        // unless 0 is asked for.
        if (chosen.sort == 3 && chosen.layout == 1 && chosen.byIco && row.fico != chosen.ico)
            return;
        rows.push_back(std::move(row));
    });
    sortInvoices(rows, chosen);
    std::map<int, QString> centres;
    for (DebtorInvoice& row : rows) {
        const Faktury& invoice = row.invoice;
        row.klic = keyOf(row, chosen.sort);
        // With 1,000 invoiced and 400 left, 600 is paid; due on 1 May with a limit of 11 May, the
        // 400 are 10 days overdue. Invoices not yet overdue keep the default values in the last
        // two columns.
        if (chosen.layout == 4) {
            row.zaplaceno = invoice.casfa - invoice.zbyfa;
            row.dny_spl = int(daysBetween(invoice.prifa, invoice.datfa));
            if (invoice.datfa.isValid() && invoice.datfa < chosen.overdueBefore) {
                row.kc_po = invoice.zbyfa;
                row.dny_po = int(daysBetween(invoice.datfa, chosen.overdueBefore));
            }
        }
        // `invoice` refers to the row, so this is the partner's centre where that setting is on. A
        // centre that is not found gives an empty name, which is remembered too.
        if (chosen.layout == 2) {
            auto [known, added] = centres.try_emplace(invoice.strfa);
            if (added)
                if (const auto centre = books.str.find(Str::Scis == invoice.strfa))
                    known->second = centre->snaz;
            row.snaz = known->second;
        }
    }
    return rows;
}

std::vector<DebtorSum> debtorSums(Books& books, const std::vector<DebtorInvoice>& invoices,
                                  const OverviewConditions& chosen)
{
    // The trimmed name is part of the key, so one partner invoiced under two names gives two
    // debtors, and invoices with partner number 0 are kept apart by name.
    return sums(books, invoices, chosen, [&](const DebtorInvoice& row) {
        return GroupKey(chosen.sort == 3 ? row.fico : 0, row.invoice.cfmfa, row.invoice.ad1fa.trimmed());
    });
}

QString overviewLayout(const OverviewConditions& chosen)
{
    // The order matters in layouts 1 and 3 only, and in layout 3 orders 1 and 2 share a report. An
    // unlisted layout number is treated as 1.
    switch (chosen.layout) {
    case 2:
        return "r2neplw";
    case 3:
        return chosen.sort == 3 ? "r0sezni" : "r0seznw";
    case 4:
        return "r0nepl_po";
    default:
        return chosen.sort == 1 ? "r0neplw" : chosen.sort == 2 ? "r1neplw" : "r1nepli";
    }
}

Dataset overviewRows(Books& books, const std::vector<DebtorInvoice>& invoices, const OverviewConditions& chosen)
{
    if (chosen.layout == 3)
        return sumRows(debtorSums(books, invoices, chosen));
    using Row = DebtorInvoice;
    // `snaz` is filled just for layout 2, and the payment and overdue columns just for layout 4,
    // so the rows must come from `debtorInvoices` with this same layout.
    return withInvoice<Row>(invoices, {{"fico", &Row::fico},
                                       {"klic", &Row::klic},
                                       {"dny_spl", &Row::dny_spl},
                                       {"dny_po", &Row::dny_po},
                                       {"zaplaceno", &Row::zaplaceno},
                                       {"kc_po", &Row::kc_po},
                                       {"fna1", &Row::fna1},
                                       {"fna2", &Row::fna2},
                                       {"fuli", &Row::fuli},
                                       {"fobe", &Row::fobe},
                                       {"snaz", &Row::snaz}});
}

Dataset overviewExport(Books& books, const std::vector<DebtorInvoice>& invoices, const OverviewConditions& chosen)
{
    if (chosen.layout == 3) {
        // By name, the grouping stays that of the printed list, name and partner together, with
        // the first name line as the address.
        if (chosen.sort == 1)
            return projection(sumRows(debtorSums(books, invoices, chosen)),
                              {"k_uhrade=zbyfa", "pocet", "partner=cfmfa", "adresa=ad1fa"});
        // One row for each partner, and company number; the address is that of its first invoice.
        const auto groups = sums(books, invoices, chosen, [&](const DebtorInvoice& row) {
            // The empty text takes the name out of the key, so invoices with partner number 0 end
            // up in one row, whatever names they carry.
            return GroupKey(chosen.sort == 3 ? row.fico : 0, row.invoice.cfmfa, QString());
        });
        QStringList fields{"k_uhrade=zbyfa", "pocet", "partner=cfmfa", "adresa=adresa12"};
        // Index 2 puts the company number between the count and the partner.
        if (chosen.sort == 3)
            fields.insert(2, "ico=fico");
        return withCodeText(projection(sumRows(groups), fields), "ico", 8);
    }
    // Each entry gives the output column before the equals sign and its source field after it.
    QStringList fields{"druh=drufa",   "sbcislo=sbofa", "vars=cisfa",    "dat_vydani=prifa", "dat_splat=datfa",
                       "castka=casfa", "kuhrade=zbyfa", "adresa1=ad1fa", "adresa2=ad2fa",    "partner=cfmfa"};
    if (chosen.sort == 3)
        fields << "ico=fico";
    if (chosen.layout == 2)
        fields.prepend("stredisko=strfa");
    OverviewConditions inPrintOrder = chosen;
    if (chosen.layout == 4)
        inPrintOrder.layout = 1;
    // The caller's rows are constant, so a copy is sorted; rows that compare equal keep the order
    // they came in.
    std::vector<DebtorInvoice> rows = invoices;
    sortInvoices(rows, inPrintOrder);
    return withCodeText(projection(overviewRows(books, rows, inPrintOrder), fields), "ico", 8);
}

} // namespace obrix::debtors

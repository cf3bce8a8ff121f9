/*
 * Gathers open invoices that meet the user's conditions, and shapes them into a sorted list with
 * headings and the name of a print layout. unpaidInvoices starts from posting::openInvoices,
 * filters with meets, adds unsaved buffer invoices when asked, drops partners by priority, then
 * fills derived columns, sorts and picks the layout. unpaidRows and unpaidExport turn the finished
 * list into datasets for printing and export. Two further reports stand beside it: overdueSums
 * with overdueRows adds up open amounts by partner and lateness, and paidToPersons reads the
 * invoice register directly.
 */
#include "invoices/rules/unpaid_invoices.h"

#include "framework/values/projection.h"
#include "framework/values/text.h"
#include "invoices/rules/buffer.h"
#include "posting/rules/open_invoices.h"
#include <map>

namespace obrix::invoices {

using posting::withInvoice;

namespace {

QString dayText(const QDate& date)
{
    return date.toString("dd.MM.yyyy");
}

/// Whether an invoice meets the conditions; the court and the priority are tested apart.
bool meets(const UnpaidConditions& chosen, const Faktury& invoice)
{
    // Any smefa other than "D" counts as the issued side, so the sides are compared as two
    // booleans and not as texts.
    const bool received = invoice.smefa == "D";
    if (received != (chosen.side == "D") || !chosen.dueDates.admits(invoice.datfa) ||
        !chosen.symbols.admits(invoice.cisfa) || !chosen.periods.admits(invoice.obdfa))
        return false;
    if (!chosen.types.listsType(invoice.drufa) || !chosen.accounts.listsAccount(invoice.anufa))
        return false;
    if ((chosen.byPartner && invoice.cfmfa != chosen.partner) || (chosen.byIco && invoice.icofa != chosen.ico))
        return false;
    // Both name lines are joined with one space, so a match may run across them. The invoice's
    // side is put in capitals here, so the text looked for must be in capitals too.
    if (const QString text = chosen.text.value();
        !text.isEmpty() && !(invoice.ad1fa.trimmed() + ' ' + invoice.ad2fa.trimmed()).toUpper().contains(text))
        return false;
    // Both flags set or both clear means no filter. With just one set, cizmfa must agree with it:
    // foreign alone keeps invoices with cizmfa true, domestic alone those with it false.
    if (chosen.domestic != chosen.foreign && invoice.cizmfa != chosen.foreign)
        return false;
    return chosen.advances || !invoice.zalohova;
}

QString headingOf(const UnpaidConditions& chosen)
{
    const bool received = chosen.side == "D";
    if (chosen.dueDates.on)
        return QString(received ? "Neuhraz. dodavat. faktur splatných " : "Neuhraz. odběrat. faktur splatných ") +
               dayText(chosen.dueDates.from) + "-" + dayText(chosen.dueDates.last());
    return received ? "Přehled neuhrazených dodavatelských faktur" : "Přehled neuhrazených odběratelských faktur";
}

// Builds one line that names the conditions in force; most parts appear only when their condition
// is on, while types and advances are stated either way. The period-end note is put in last but
// goes to the front.
QString subheadingOf(const UnpaidConditions& chosen)
{
    const bool received = chosen.side == "D";
    QString text = chosen.types.value().isEmpty() ? "DR: VŠE" : "DR: " + chosen.types.text.trimmed();
    if (chosen.symbols.on)
        text += QString(", VS %1-%2").arg(chosen.symbols.from).arg(chosen.symbols.last());
    if (chosen.periods.on)
        text += QString(", Obd. %1-%2").arg(chosen.periods.from.number()).arg(chosen.periods.last().number());
    if (!chosen.accounts.value().isEmpty())
        text += ", UČT.:" + chosen.accounts.text.trimmed();
    if (chosen.byPartner)
        text += (received ? ", Č.dod.:" : ", Č.odb.:") + QString::number(chosen.partner);
    if (chosen.byIco)
        text += ", IČO:" + zeroFilled(chosen.ico, 8);
    if (!chosen.text.value().isEmpty())
        text += ", Náz.:" + chosen.text.text.trimmed();
    if (chosen.domestic != chosen.foreign)
        text += chosen.domestic ? ", TUZEMSKÉ" : ", ZAHRANIČNÍ";
    text += chosen.advances ? ", ZAL.-ANO" : ", ZAL.-NE";
    if (!received && !chosen.atCourt)
        text += ", BEZ SOUDNĚ VYM.";
    if (chosen.buffers)
        text += ", VČETNĚ FA Z POŘÍZENÍ";
    if (chosen.atPeriodEnd)
        text.prepend("STAV K " + chosen.periodEnd.toString() + ", ");
    return text;
}

/// The unsaved invoices of a buffer, whole as they would be open.
void addBuffered(const Buffer& buffer, const UnpaidConditions& chosen, int first, std::vector<UnpaidInvoice>& rows)
{
    // The number rises just for rows that pass, so buffered invoices are numbered without gaps
    // from `first`.
    int number = first;
    for (const Fakturyr& row : buffer.rows.rows()) {
        Faktury invoice;
        copyFields(row, invoice);
        // Nothing has been paid on an unsaved invoice, so the open amounts equal the full ones.
        // The side comes from the buffer and must be set before meets, which tests it.
        invoice.smefa = buffer.side;
        invoice.zbyfa = row.casfa;
        invoice.zbyfam = row.casmfa;
        if (meets(chosen, invoice))
            rows.push_back({invoice, number++});
    }
}

// Looks a partner up once and remembers the answer in `known`, which the caller keeps for the
// whole pass. A partner without a record gets priority 0 and is then tested against the range like
// the others.
int priorityOf(Books& books, std::map<qint64, int>& known, qint64 partner)
{
    const auto [place, added] = known.try_emplace(partner, 0);
    if (added)
        if (const auto found = books.afm.find(Afm::Fcis == partner))
            place->second = found->fprior;
    return place->second;
}

// Sort 2 goes by partner number, 3 by name in Czech order and then partner number, 4 by symbol;
// other values go straight to the due date, which also follows 2 and 3. The number klic settles
// what is still equal.
void sortRows(std::vector<UnpaidInvoice>& rows, int sort)
{
    std::ranges::stable_sort(rows, [sort](const UnpaidInvoice& a, const UnpaidInvoice& b) {
        const Faktury& x = a.invoice;
        const Faktury& y = b.invoice;
        if (sort == 3)
            if (const int names = czechCompare(x.ad1fa, y.ad1fa); names != 0)
                return names < 0;
        if ((sort == 2 || sort == 3) && x.cfmfa != y.cfmfa)
            return x.cfmfa < y.cfmfa;
        if (sort == 4 && x.cisfa != y.cisfa)
            return x.cisfa < y.cisfa;
        if (sort != 4 && x.datfa != y.datfa)
            return x.datfa < y.datfa;
        return a.klic < b.klic;
    });
}

// Sort 6 has one layout of its own; otherwise the name depends on the rows as well as the
// conditions. The family is "m" when a foreign invoice is listed and domestic is not chosen, "1"
// when none is listed and domestic is chosen, else "5". For example, domestic chosen, no foreign
// row and sort 2 give "r1faktc"; with a foreign row listed too, "r5faktc".
QString layoutOf(const std::vector<UnpaidInvoice>& rows, const UnpaidConditions& chosen)
{
    if (chosen.sort == 6)
        return "rfakt_ins";
    const bool someForeign = std::ranges::any_of(rows, [](const UnpaidInvoice& row) { return row.invoice.cizmfa; });
    const QString family = someForeign && !chosen.domestic ? "m" : !someForeign && chosen.domestic ? "1" : "5";
    const QString stem = family == "m" ? "r1faktm" : "r" + family + "fakt";
    switch (chosen.sort) {
    case 2:
        return family == "m" ? "r1faktm2" : stem + "c";
    case 3:
        return family == "m" ? "r1faktm2" : stem + "a";
    case 5:
        return family == "m" ? "r1faktml" : stem + "wl";
    default:
        return family == "m" ? "r1faktm" : stem + "w";
    }
}

} // namespace

UnpaidConditions UnpaidConditions::initial(Books& books, const QString& side)
{
    const Dod company = books.dod.row();
    const QDate today = books.station.datum;
    // The ranges start switched off but carry usable bounds for when they are turned on. Due dates
    // run to the station's datum, whereas overdue days are counted to the date of its clock, and
    // the two may differ.
    return {.side = side,
            .dueDates = {false, QDate(1990, 1, 1), today},
            .symbols = {false, 0, 9'999'999'999},
            .periods = {false, Period(200101), std::max(company.dobdo, company.dobdd)},
            .priorities = {false, 0, 9},
            .periodEnd = company.dobdd,
            .overdueBefore = books.station.clock.today()};
}

// Gives the open part of an invoice as a percentage from 0 to 100 with two decimals. An amount of
// 1000 with 250 open gives 25, and so does -1000 with -250 open. An open amount of the opposite
// sign gives 0, one beyond the full amount 100.
Decimal unpaidShare(const Faktury& invoice)
{
    const Decimal& amount = invoice.casfa;
    const Decimal& open = invoice.zbyfa;
    Decimal share;
    // A zero amount never reaches the division: with zero or more open the first test gives 100,
    // with less than zero open the isZero test gives 0.
    if (amount >= 0)
        share = open >= amount ? Decimal(100) : amount.isZero() || open < 0 ? Decimal() : divide(open * 100, amount, 2);
    else
        share = open <= amount ? Decimal(100) : open < 0 ? divide(open * 100, amount, 2) : Decimal();
    return std::clamp(share, Decimal(), Decimal(100));
}

std::optional<UnpaidList> unpaidInvoices(Books& books, const UnpaidConditions& chosen)
{
    if (chosen.atPeriodEnd && chosen.buffers)
        throw Refusal("Nelze tisknout za minulé období a zárověň zahrnout faktury z pořízení.", Refusal::Style::Stop);
    auto open = posting::openInvoices(books, {}, chosen.atPeriodEnd ? chosen.periodEnd : Period());
    if (!open)
        return std::nullopt;

    std::vector<UnpaidInvoice> rows;
    std::map<qint64, qint64> icos;
    // The place is counted before any filter, so an invoice keeps its number whatever the
    // conditions: the third open invoice is 3 even when the first two are left out.
    for (std::size_t place = 0; place < open->size(); ++place) {
        Faktury& invoice = (*open)[place];
        // The partner record's number takes precedence over the one on the invoice, which stays as
        // the fallback. It has to be in place before meets compares icofa, and it goes into the
        // list with the invoice.
        if (chosen.byIco) {
            const auto [known, added] = icos.try_emplace(invoice.cfmfa, invoice.icofa);
            if (added)
                if (const auto partner = books.afm.find(Afm::Fcis == invoice.cfmfa))
                    known->second = partner->fico;
            invoice.icofa = known->second;
        }
        // The court flag matters for issued invoices alone; received ones pass whatever it says.
        if (meets(chosen, invoice) && (chosen.side == "D" || chosen.atCourt || !invoice.u_soudu))
            rows.push_back({invoice, int(place) + 1});
    }
    // Starting at 10000 and 20000 tells buffered rows from register rows and one buffer from the
    // other, as long as no group outgrows its range. Since klic is the last sort key, buffered
    // rows then follow register rows that are otherwise equal.
    if (chosen.buffers) {
        if (chosen.side == "D") {
            addBuffered(Buffer::of(books, "D"), chosen, 10000, rows);
        } else {
            addBuffered(Buffer::of(books, "O"), chosen, 10000, rows);
            addBuffered(Buffer::imported(books), chosen, 20000, rows);
        }
    }
    // Comes after the other conditions and the buffers, so partners are looked up just for rows
    // still in the list, and buffered rows are tested too.
    if (chosen.priorities.on) {
        std::map<qint64, int> known;
        std::erase_if(rows, [&](const UnpaidInvoice& row) {
            return !chosen.priorities.admits(priorityOf(books, known, row.invoice.cfmfa));
        });
    }
    for (UnpaidInvoice& row : rows) {
        Faktury& invoice = row.invoice;
        // A domestic invoice shows no currency, rate or foreign amounts, even if its record holds
        // some.
        if (!invoice.cizmfa) {
            invoice.zbyfam = invoice.casmfa = Decimal();
            invoice.menafa.clear();
            invoice.kursfa = Decimal();
        }
        // The tax still open is the tax times the rounded share: 210 of tax at a share of 25 gives
        // 52.50. Other sorts leave these fields at their defaults.
        if (chosen.sort == 6) {
            row.podil = unpaidShare(invoice);
            row.danfa1o = divide(invoice.danfa1 * row.podil, 100, 2);
            row.danfa2o = divide(invoice.danfa2 * row.podil, 100, 2);
        }
    }
    sortRows(rows, chosen.sort);
    UnpaidList list{std::move(rows), {}, headingOf(chosen), subheadingOf(chosen)};
    // Must follow the building of the list, because the rows have been moved into it and the
    // layout depends on which of them are foreign.
    list.layout = layoutOf(list.rows, chosen);
    // Sorts 2 and 3 share this layout; only sort 2 fills the key, with the partner number padded
    // to ten digits, so 1234 becomes "0000001234".
    if (list.layout == "r1faktm2" && chosen.sort == 2)
        for (UnpaidInvoice& row : list.rows)
            row.key = zeroFilled(row.invoice.cfmfa, 10);
    return list;
}

Dataset unpaidRows(const UnpaidList& list, const QDate& overdueBefore)
{
    using Row = UnpaidInvoice;
    // A missing date on either side gives 0 days. The column dnu may be negative, when prifa is
    // later than overdueBefore, while po_spl stops at 0: due on the 10th and counted to the 15th
    // gives 5.
    const auto days = [](const QDate& from, const QDate& to) {
        return from.isValid() && to.isValid() ? from.daysTo(to) : qint64(0);
    };
    return withInvoice<Row>(list.rows, {{"klic", &Row::key},
                                        {"poradi", &Row::klic},
                                        {"podil", &Row::podil},
                                        {"danfa1o", &Row::danfa1o},
                                        {"danfa2o", &Row::danfa2o},
                                        {"dnu", [=](const Row& row) { return days(row.invoice.prifa, overdueBefore); }},
                                        {"po_spl", [=](const Row& row) {
                                             return std::max(qint64(0), days(row.invoice.datfa, overdueBefore));
                                         }}});
}

Dataset unpaidExport(const UnpaidList& list)
{
    // The exported klic is the row's number, taken from poradi, not the text key that unpaidRows
    // calls klic. No date is needed, as neither of the day columns is exported.
    return projection(unpaidRows(list, {}),
                      {"klic=poradi",      "obdobi=obdfa",   "druh=drufa",     "sbornik=sbofa",  "vars=cisfa",
                       "castka=casfa",     "doslo=prifa",    "splatno=datfa",  "partner=cfmfa",  "nazev1=ad1fa",
                       "nazev2=ad2fa",     "kuhrade=zbyfa",  "zalohova",       "cm_mena=menafa", "cm_kurs=kursfa",
                       "cm_castka=casmfa", "cm_kuhr=zbyfam", "dan_dokl=dddfa", "bez_dph=casfa0", "zaklad1=casfa1",
                       "zaklad2=casfa2",   "dan1=danfa1",    "dan2=danfa2",    "zaloha=zalfa"});
}

std::optional<std::vector<OverdueSums>> overdueSums(Books& books, const OverdueConditions& chosen)
{
    const auto open = posting::openInvoices(books, chosen.side, chosen.atPeriodEnd ? chosen.periodEnd : Period());
    if (!open)
        return std::nullopt;
    // At a period end lateness is counted to that period's last day, and chosen.date is ignored.
    const QDate date = chosen.atPeriodEnd ? chosen.periodEnd.lastDay() : chosen.date;
    std::map<std::pair<QString, qint64>, OverdueSums> partners;
    for (const Faktury& invoice : *open) {
        if (!chosen.partners.admits(invoice.cfmfa) || (chosen.withoutAdvances && invoice.zalohova) ||
            (chosen.withoutCourt && chosen.side != "D" && invoice.u_soudu))
            continue;
        // An invoice without a valid due date counts as not yet due. Upper bounds belong to their
        // bucket: 30 days late falls in 1, 31 in 2, 360 in 4 and 361 in 5.
        const qint64 overdue = invoice.datfa.isValid() ? invoice.datfa.daysTo(date) : 0;
        const int bucket = overdue <= 0     ? 0
                           : overdue <= 30  ? 1
                           : overdue <= 90  ? 2
                           : overdue <= 180 ? 3
                           : overdue <= 360 ? 4
                                            : 5;
        // Name and number together make the key, so a partner whose invoices carry two different
        // names gets two rows.
        OverdueSums& sums = partners[{invoice.ad1fa, invoice.cfmfa}];
        sums.cislo = invoice.cfmfa;
        sums.adresa = invoice.ad1fa;
        sums.skup[bucket] += invoice.zbyfa;
    }
    std::vector<OverdueSums> rows;
    rows.reserve(partners.size());
    for (auto& [key, sums] : partners)
        rows.push_back(sums);
    // Sort 2 puts the partner number first and uses the name for equal numbers; other sorts do the
    // reverse.
    std::ranges::stable_sort(rows, [&](const OverdueSums& a, const OverdueSums& b) {
        const int names = czechCompare(a.adresa, b.adresa);
        if (chosen.sort == 2 && a.cislo != b.cislo)
            return a.cislo < b.cislo;
        return names != 0 ? names < 0 : a.cislo < b.cislo;
    });
    return rows;
}

Dataset overdueRows(const std::vector<OverdueSums>& sums)
{
    using Row = OverdueSums;
    std::vector<Derived<Row>> columns{{"cislo", &Row::cislo}, {"adresa", &Row::adresa}};
    // Columns are numbered from 1 and buckets from 0, so skup1 holds what is not yet due. The
    // bucket is captured by value, since the loop variable is gone when the column is read.
    for (int bucket = 0; bucket < 6; ++bucket)
        columns.emplace_back(QString("skup%1").arg(bucket + 1), [bucket](const Row& row) { return row.skup[bucket]; });
    return Dataset::of(sums, std::move(columns));
}

Dataset paidToPersons(Books& books, const QDate& from, const QDate& to)
{
    struct Paid {
        Faktury invoice;
        QString name;
    };
    // Holds an empty optional for a partner without a record, so a failed lookup is not repeated
    // either.
    std::map<qint64, std::optional<Afm>> partners;
    std::vector<Paid> rows;
    books.faktury
        .where(Faktury::Smefa == "D" && Faktury::Casfa > Decimal() && between(Faktury::Zplfa, from, to) &&
               Faktury::Zpufa != "U")
        .forEach([&](const Faktury& invoice) {
            auto [known, added] = partners.try_emplace(invoice.cfmfa);
            if (added)
                known->second = books.afm.find(Afm::Fcis == invoice.cfmfa);
            // Leaves out invoices whose partner has no record or is not flagged ffyz. The name is
            // taken from the partner record, not from the invoice.
            if (known->second && known->second->ffyz)
                rows.push_back({invoice, known->second->fna1});
        });
    std::ranges::stable_sort(rows, {},
                             [](const Paid& row) { return std::tuple(row.invoice.cfmfa, row.invoice.zplfa); });
    return withInvoice<Paid>(std::move(rows), {{"fna1", &Paid::name}});
}

} // namespace obrix::invoices

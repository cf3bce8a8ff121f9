/*
 * Lists the movements of an account and fills each line from the document its `did` names.
 * movementLines selects, drops closed jobs, sorts, and then reads the named documents in bulk,
 * while completeFromDocument looks up one line's document directly. Both routes end in
 * completeFrom, where `soub` and the first letter of `dtyp` decide which table answers. The sums
 * and texts are worked out apart, from the same conditions or from finished lines.
 */
#include "books/rules/movements.h"

#include "framework/values/text.h"
#include "masterdata/rules/account_names.h"
#include "masterdata/rules/accounts.h"

#include <QHash>
#include <QSet>

namespace obrix::books {

using namespace posting;

namespace {

/// Where a line finds its document: one of each table by its ID, the first in the order stored, with only the fields
/// that the line takes.
struct DocumentFinder {
    std::function<std::optional<HeaderDates>(const QString&)> header;
    std::function<std::optional<InvoiceTexts>(const QString&)> invoice;
    std::function<std::optional<CashTexts>(const QString&)> cash;
    std::function<std::optional<BankTexts>(const QString&)> bank;
};

// Each call of the finder runs its own query, which suits a single line. The table is captured by
// value, so the finder does not depend on the caller's reference.
template <class Part, class Document>
std::function<std::optional<Part>(const QString&)> finderIn(const Table<Document>& table)
{
    return [table](const QString& id) -> std::optional<Part> {
        std::vector<Part> found = table.where(Document::Id == id).template rowsAs<Part>();
        return found.empty() ? std::nullopt : std::optional(std::move(found.front()));
    };
}

/// The documents of that table that the lines name, each read once and a few hundred at a time: a year's movements
/// on one account name as many documents as they have lines.
template <class Part, class Document>
std::function<std::optional<Part>(const QString&)> finderOf(const Table<Document>& table,
                                                            const std::vector<PairingLine>& lines,
                                                            const std::function<bool(const PairingLine&)>& names)
{
    QSet<QString> wanted;
    for (const PairingLine& line : lines)
        if (!line.did.isEmpty() && names(line))
            wanted.insert(line.did);
    const std::vector<QString> ids(wanted.begin(), wanted.end());
    // The finder is a std::function, which can be copied and outlives this call, so its copies
    // share one hash instead of each holding the documents.
    auto found = std::make_shared<QHash<QString, Part>>();
    // For 1200 wanted IDs the reads take 500, 500 and 200; std::min ends the last one at the end
    // of `ids`. With no IDs nothing is read.
    constexpr std::size_t perRead = 500;
    for (std::size_t at = 0; at < ids.size(); at += perRead) {
        const std::vector<QString> some(ids.begin() + at, ids.begin() + std::min(at + perRead, ids.size()));
        table.where(oneOf(Document::Id, some)).template forEachAs<Part>([&](const Part& document) {
            // QHash::insert would replace an entry, so the check keeps the first document of an
            // ID, as finderIn does with front().
            if (!found->contains(document.id))
                found->insert(document.id, document);
        });
    }
    return [found](const QString& id) -> std::optional<Part> {
        const auto at = found->constFind(id);
        return at == found->cend() ? std::nullopt : std::optional(*at);
    };
}

// `soub` is tested first, and the type letter only for other lines. A field that the chosen branch
// does not set keeps its value from the ledger item: a header gives two dates and leaves the text
// alone. A line with no `did`, another type or no document found stays as it was.
void completeFrom(const DocumentFinder& find, PairingLine& line)
{
    if (line.did.isEmpty())
        return;
    if (line.soub) {
        if (const auto header = find.header(line.did)) {
            line.dat_dok = header->datuskut;
            line.dat_uct = header->dat;
        }
    } else if (line.dtyp.startsWith('F')) {
        if (const auto invoice = find.invoice(line.did)) {
            line.vars = invoice->cisfa;
            line.vars2 = invoice->vars2;
            line.pozn = invoice->ad1fa;
            line.pozn2 = invoice->ad2fa;
            line.dat_dok = invoice->prifa;
        }
    } else if (line.dtyp.startsWith('P')) {
        if (const auto cash = find.cash(line.did)) {
            line.vars = cash->cispo;
            line.pozn = cash->nazpo;
            line.pozn2 = cash->naz2po.left(20);
            line.dat_dok = cash->datpo;
        }
    } else if (line.dtyp.startsWith('B')) {
        if (const auto item = find.bank(line.did)) {
            line.vars = item->cispl;
            line.pozn = item->adrpl;
            line.dat_dok = item->datpl;
        }
    }
}

} // namespace

void completeFromDocument(Books& books, PairingLine& line)
{
    completeFrom({finderIn<HeaderDates>(books.idoklady), finderIn<InvoiceTexts>(books.faktury),
                  finderIn<CashTexts>(books.pokladna), finderIn<BankTexts>(books.platby)},
                 line);
}

MovementChoice::MovementChoice(Books& books) : MovementConditions(books)
{
    qqood = qqodo = books.dod.row().dobd;
}

std::vector<PairingLine> movementLines(Books& books, const MovementConditions& choice)
{
    QSet<QString> closedJobs;
    // Unless both conditions hold the set stays empty, and the test below then keeps every item.
    if (books.station.cfzak && choice.openJobsOnly)
        books.uzakaz.where(Uzakaz::Zuzav && Uzakaz::Zcis != "").forEach([&](const Uzakaz& job) {
            closedJobs << job.zcis;
        });
    std::vector<PairingLine> lines;
    forEachLedgerItem(books, movementSelection(books.station, choice), [&](const LedgerItem& item) {
        if (!closedJobs.contains(item.zak.trimmed()))
            lines.push_back(pairingLineOf(item, true));
    });
    // The keys are sorted, not the lines, which are wide: each line then moves once.
    using Key = std::tuple<Period, bool, qint64, qint64, std::size_t>;
    // Within a period false sorts before true, so journal lines lead. Their document number is set
    // to 0 and they follow `recn` alone: records 9 and 4 come out as 4, 9, then the ledger lines
    // by `dintcis`. The last element is the line's index, which settles ties and tells the loop
    // below which line to move.
    std::vector<Key> keys;
    keys.reserve(lines.size());
    for (const PairingLine& line : lines)
        keys.emplace_back(line.obdobi, line.soub, line.soub ? line.dintcis : 0, line.recn, keys.size());
    std::ranges::sort(keys);
    std::vector<PairingLine> sorted;
    sorted.reserve(lines.size());
    for (const Key& key : keys)
        sorted.push_back(std::move(lines[std::get<4>(key)]));
    lines = std::move(sorted);
    const auto typed = [](QChar type) {
        return [type](const PairingLine& line) { return !line.soub && line.dtyp.startsWith(type); };
    };
    // The filters must match the branches of completeFrom: a line that a branch looks up but its
    // filter passed over would find no document.
    const DocumentFinder documents{finderOf<HeaderDates>(books.idoklady, lines, &PairingLine::soub),
                                   finderOf<InvoiceTexts>(books.faktury, lines, typed('F')),
                                   finderOf<CashTexts>(books.pokladna, lines, typed('P')),
                                   finderOf<BankTexts>(books.platby, lines, typed('B'))};
    for (PairingLine& line : lines) {
        completeFrom(documents, line);
        line.poradi = static_cast<int>(&line - lines.data()) + 1;
    }
    return lines;
}

QString movementConditionsText(const Station& station, const MovementConditions& choice)
{
    QString text = "Období=" + choice.qqood.toString();
    if (choice.qqodo != choice.qqood)
        text += "-" + choice.qqodo.toString();
    if (station.cfstr && choice._pstr != anyCentre)
        text += " & středisko=" + QString::number(choice._pstr);
    if (station.cfzak && choice.qzak.trimmed() != "*")
        text += " & zakázka=" + choice.qzak.trimmed();
    return text;
}

std::pair<Decimal, Decimal> earlierSums(Books& books, const MovementConditions& choice)
{
    const Station& station = books.station;
    LedgerSelection earlier = movementSelection(station, choice);
    if (choice.qqood <= station.urokp)
        return {};
    earlier.from = station.urok1;
    // A choice that starts in 2012/04 is summed up to 2012/03; one that starts beyond the year
    // still stops at `urok2`.
    earlier.to = std::min(choice.qqood.previous(), station.urok2);
    earlier.opening = station.urokp;
    Decimal md, dal;
    for (const Turnover& sum : hk_obraty(books, earlier)) {
        md += sum.md;
        dal += sum.dal;
    }
    return {md, dal};
}

std::vector<PeriodSum> sumsByPeriod(const std::vector<PairingLine>& lines)
{
    // The map puts the periods in rising order whatever the order of the lines, and a period
    // without lines gets no row.
    std::map<Period, PeriodSum> sums;
    for (const PairingLine& line : lines) {
        PeriodSum& sum = sums.try_emplace(line.obdobi, PeriodSum{.obdobi = line.obdobi}).first->second;
        sum.md += line.md;
        sum.dal += line.dal;
    }
    std::vector<PeriodSum> rows;
    rows.reserve(sums.size());
    for (const auto& [period, sum] : sums)
        rows.push_back(sum);
    return rows;
}

QString accountCaption(Books& books, const MovementConditions& choice)
{
    const Station& station = books.station;
    if (choice.analytic) {
        const auto account = masterdata::findAccount(books, choice.analyticAccount);
        return account ? masterdata::accountText(station, choice.analyticAccount) + " - " + account->anazev.trimmed()
                       : QString();
    }
    // The lookup takes the number scaled by `cfksu`, the caption the number as chosen: with a
    // factor of 1000, 311 is looked up as 311000 and shown as 311.
    const auto account = masterdata::syntheticOf(books, choice.syntheticAccount * station.cfksu);
    return account ? zeroFilled(choice.syntheticAccount, 3) + " - " + account->snazev.trimmed() : QString();
}

std::optional<std::vector<Kniha>> documentLines(Books& books, const PairingLine& line)
{
    // A missing header gives no value, whereas a header without lines in this period gives an
    // empty list, so callers can tell the two apart.
    if (!books.idoklady.find(Idoklady::Id == line.did))
        return std::nullopt;
    return books.kniha.where(Kniha::Did == line.did && Kniha::Obdobi == line.obdobi).rows();
}

} // namespace obrix::books

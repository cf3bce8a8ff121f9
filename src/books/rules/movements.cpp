#include "books/rules/movements.h"

#include "framework/values/text.h"
#include "masterdata/rules/account_names.h"
#include "masterdata/rules/accounts.h"

#include <QSet>

namespace obrix::books {

using namespace posting;

void completeFromDocument(Books& books, PairingLine& line)
{
    if (line.did.isEmpty())
        return;
    if (line.soub) {
        if (const auto header = books.idoklady.find(Idoklady::Id == line.did)) {
            line.dat_dok = header->datuskut;
            line.dat_uct = header->dat;
        }
    } else if (line.dtyp.startsWith('F')) {
        if (const auto invoice = books.faktury.find(Faktury::Id == line.did)) {
            completeFromInvoice(books, line);
            line.dat_dok = invoice->prifa;
        }
    } else if (line.dtyp.startsWith('P')) {
        if (const auto cash = books.pokladna.find(Pokladna::Id == line.did)) {
            line.vars = cash->cispo;
            line.pozn = cash->nazpo;
            line.pozn2 = cash->naz2po.left(20);
            line.dat_dok = cash->datpo;
        }
    } else if (line.dtyp.startsWith('B')) {
        if (const auto item = books.platby.find(Platby::Id == line.did)) {
            line.vars = item->cispl;
            line.pozn = item->adrpl;
            line.dat_dok = item->datpl;
        }
    }
}

MovementChoice::MovementChoice(Books& books) : MovementConditions(books)
{
    qqood = qqodo = books.dod.row().dobd;
}

std::vector<PairingLine> movementLines(Books& books, const MovementConditions& choice)
{
    QSet<QString> closedJobs;
    if (books.station.cfzak && choice.openJobsOnly)
        books.uzakaz.where(Uzakaz::Zuzav && Uzakaz::Zcis != "").forEach([&](const Uzakaz& job) {
            closedJobs << job.zcis;
        });
    std::vector<PairingLine> lines;
    forEachLedgerItem(books, movementSelection(books.station, choice), [&](const LedgerItem& item) {
        if (!closedJobs.contains(item.zak.trimmed()))
            lines.push_back(pairingLineOf(item, true));
    });
    std::ranges::stable_sort(lines, {}, [](const PairingLine& line) {
        return std::tuple(line.obdobi, line.soub, line.soub ? line.dintcis : 0, line.recn);
    });
    for (PairingLine& line : lines) {
        completeFromDocument(books, line);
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
    const auto account = masterdata::syntheticOf(books, choice.syntheticAccount * station.cfksu);
    return account ? zeroFilled(choice.syntheticAccount, 3) + " - " + account->snazev.trimmed() : QString();
}

std::optional<std::vector<Kniha>> documentLines(Books& books, const PairingLine& line)
{
    if (!books.idoklady.find(Idoklady::Id == line.did))
        return std::nullopt;
    return books.kniha.where(Kniha::Did == line.did && Kniha::Obdobi == line.obdobi).rows();
}

} // namespace obrix::books

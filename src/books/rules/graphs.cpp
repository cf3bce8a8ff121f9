/*
 * Turns the ledger turnovers of two fiscal years into the monthly points of one graph.
 * graphTurnovers reads the books once and leaves its list free of any indicator group, so graphOf
 * can run over the same list for another group, account or centre without touching the books. The
 * other functions serve the drawing: period labels, chart styles, and picture files reserved on
 * disk and noted in the station.
 */
#include "books/rules/graphs.h"

#include "books/rules/indicator_groups.h"
#include "posting/rules/other_year.h"
#include "posting/rules/turnover.h"

#include <QDir>
#include <QFile>

namespace obrix::books {

using namespace posting;

namespace {

constexpr int lastPicture = 999;

// Each turnover is rounded apart, so a point can differ from the rounded total: two turnovers of
// 400 add 0 + 0, although 800 would round to 1.
void addYear(Books& year, const LedgerSelection& selection, bool minuly, std::vector<GraphTurnover>& turnovers)
{
    for (const Turnover& sum : hk_obraty(year, selection, Split::ByCentre))
        turnovers.push_back({minuly, sum.obdobi, sum.ucet, sum.str, divide(sum.md - sum.dal, Decimal(1000), 0)});
}

} // namespace

std::vector<GraphTurnover> graphTurnovers(Books& books)
{
    const Station& station = books.station;
    std::vector<GraphTurnover> turnovers;
    LedgerSelection year = yearUpTo(station, station.urok2);
    year.journalOpening = false;
    year.closingDocument = false;
    addYear(books, year, false, turnovers);

    const Dod company = books.dod.row();
    if (company.dcknihas.trimmed().isEmpty())
        return turnovers;
    books.zq.zqwait("Vybírám data za minulý rok. ");
    LedgerSelection previous{.from = company.dobds1,
                             .to = company.dobds2,
                             .opening = Period(company.dobds1.year(), 0),
                             .journalOpening = false,
                             .closingDocument = false};
    addYear(*openLedgerOfLastYear(books), previous, true, turnovers);
    return turnovers;
}

Graph graphOf(const Station& station, const std::vector<GraphTurnover>& turnovers, int volxx, int qqucet, int qqstr)
{
    const IndicatorGroup group = skuctu(station, volxx, qqucet, qqstr);
    Graph graph{.napis = group.napis};
    graph.points.push_back({.obdobi = station.urokp});
    for (Period month = station.urok1; month <= station.urok2; month = month.next())
        graph.points.push_back({.obdobi = month});
    // The pointer aims into graph.points, which has all its points by now and must not grow while
    // the pointer is in use. A period that is not on the axis gives null, and its turnover is
    // dropped.
    const auto pointOf = [&](Period period) {
        const auto point = std::ranges::find(graph.points, period, &GraphPoint::obdobi);
        return point == graph.points.end() ? nullptr : &*point;
    };
    for (const GraphTurnover& turnover : turnovers) {
        if (!group.podm(turnover.ucet, turnover.str))
            continue;
        // Adding 100 to a period's number moves it one year on: 201103 becomes 201203, and the
        // opening 201100 meets 201200.
        if (GraphPoint* point = pointOf(turnover.minuly ? Period(turnover.obdobi.number() + 100) : turnover.obdobi))
            (turnover.minuly ? point->castkas : point->castka) += turnover.castka;
    }
    // The sign is turned before adding up, so the running totals carry it too.
    Decimal running, runningBefore;
    for (GraphPoint& point : graph.points) {
        if (group.imin) {
            point.castka = -point.castka;
            point.castkas = -point.castkas;
        }
        point.castkak = running += point.castka;
        point.castkask = runningBefore += point.castkas;
    }
    return graph;
}

QString nmesic(Period period)
{
    static const char* const months[] = {"POČ",  "LED", "ÚNOR", "BŘEZ", "DUB",  "KVĚT", "ČERN",
                                         "ČERC", "SRP", "ZÁŘÍ", "ŘÍJ",  "LIST", "PROS"};
    // A month above 12 is labelled as the twelfth, so 201213 gives "PROS/12".
    return QString::fromUtf8(months[std::clamp(period.month(), 0, 12)]) + '/' +
           QString::number(period.year() % 100).rightJustified(2, '0');
}

std::vector<int> chartStyles(bool compared)
{
    return compared ? std::vector<int>{4, 3, 13, 6} : std::vector<int>{4, 3, 13, 14, 8, 6};
}

QString takePicture(Station& station, int& counter)
{
    const QDir folder(station.startFolder);
    const auto pathOf = [&](int number) {
        return folder.filePath(QString("zqo_%1.bmp").arg(number, 3, 10, QChar('0')));
    };
    // NewOnly refuses an existing file, so the test and the reservation are one step and two runs
    // cannot get the same number. The counter stays on the number taken; while that file exists,
    // the next call moves on to a later one.
    for (int number = counter; number <= lastPicture; ++number) {
        QFile file(pathOf(number));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            counter = number;
            station.chartPictures << file.fileName();
            return file.fileName();
        }
    }
    if (!station.chartPictures.contains(pathOf(counter)))
        station.chartPictures << pathOf(counter);
    return pathOf(counter);
}

} // namespace obrix::books

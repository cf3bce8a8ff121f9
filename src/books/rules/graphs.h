#pragma once

#include "framework/data/books.h"

// The month-by-month values of an account or an indicator group over the fiscal year, in whole thousands, beside
// those of the previous year.
namespace obrix::books {

/// A turnover of one period, account and centre, debit less credit in thousands, rounded before it is added up.
struct GraphTurnover {
    bool minuly = false;
    Period obdobi;
    int ucet = 0, str = 0;
    Decimal castka;
};

/// Both years' turnovers. A blank folder of the previous year is an empty year; one that cannot be read throws.
std::vector<GraphTurnover> graphTurnovers(Books& books);

/// A point of the graph: the opening period, then each month of the fiscal year.
struct GraphPoint {
    Period obdobi;
    Decimal castka, castkak, castkas, castkask;
};

struct Graph {
    QString napis;
    std::vector<GraphPoint> points;
};

/// The points of indicator group `volxx`: last year's months land on this year's, running totals from the opening.
Graph graphOf(const Station& station, const std::vector<GraphTurnover>& turnovers, int volxx, int qqucet, int qqstr);

/// `NMESIC`: "ÚNOR/12", "POČ/12" for the opening period.
QString nmesic(Period period);

/// The chart styles in turn, as codes: six without the comparison, four with it.
std::vector<int> chartStyles(bool compared);

/// Takes the first free picture number from `counter` up to 999 by creating its file in the start folder, and gives
/// the file's path; with none free, the file of the counter's number. The file is this run's, to be deleted at its end.
QString takePicture(Station& station, int& counter);

} // namespace obrix::books

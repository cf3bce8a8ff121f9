#include "support/books/checker.h"
#include "support/core/measure.h"
#include "support/sample/sample_books.h"
#include "support/sample/stations.h"

#include <QCoreApplication>
#include <iostream>

using namespace obrix;

namespace {

/// The sample year, with its tables closed again so that the stations find the books as a new day would.
struct SampleCompany : test::Company {
    SampleCompany()
    {
        Zq own(station);
        Books fresh(own);
        test::writeSampleYear(fresh);
    }

    /// Each line a fault: a confirmed document lost or doubled, a number issued twice, or a broken rule of the books.
    QStringList faults(const test::Confirmed& confirmed)
    {
        Zq own(station);
        Books fresh(own);
        return test::lostOrDoubled(fresh, confirmed) + test::faultsOf(fresh);
    }
};

/// The share of 1000 kills, at random moments of storing, pairing and undoing, after which the books are sound.
double killsSurvived()
{
    constexpr int kills = 1000;
    SampleCompany company;
    test::Confirmed confirmed;
    int survived = 0;
    for (int kill = 0; kill < kills; ++kill) {
        confirmed += test::killStations(company.startFolder.path(), "CIS", 1, 300, 1000 + kill);
        const QStringList faults = company.faults(confirmed);
        survived += faults.isEmpty();
        if (!faults.isEmpty())
            std::cerr << "after kill " << kill << ": " << faults.join("; ").toStdString() << '\n';
    }
    return double(survived) / kills;
}

/// What eight stations of 500 actions each lost or doubled between them.
int stationsLostOrDoubled()
{
    SampleCompany company;
    const test::Confirmed confirmed = test::runStations(company.startFolder.path(), "CIS", 8, 500, 77);
    ensure(confirmed.documents() > 2000, "the stations get most of their work done");
    const QStringList faults = company.faults(confirmed);
    for (const QString& fault : faults)
        std::cerr << fault.toStdString() << '\n';
    return int(faults.size());
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const double survived = killsSurvived();
    test::printFigure("kills_survived", survived);
    const int lost = stationsLostOrDoubled();
    test::printFigure("stations_lost_or_doubled", lost);
    ensure(survived == 1 && lost == 0, "no confirmed document is lost or doubled");
    return 0;
}

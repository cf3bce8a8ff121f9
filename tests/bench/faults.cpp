#include "support/books/checker.h"
#include "support/core/measure.h"
#include "support/sample/sample_books.h"
#include "support/sample/stations.h"

#include <QCoreApplication>
#include <QDir>
#include <iostream>

using namespace obrix;

namespace {

/// The sample year, with its tables closed again so that the stations find the books as a new day would.
struct SampleCompany : test::Company {
    explicit SampleCompany(const test::SampleSize& size = {})
    {
        Zq own(station);
        Books fresh(own);
        test::writeSampleYear(fresh, size);
    }

    /// Each line a fault: a confirmed document lost or doubled, a number issued twice, or a broken rule of the books.
    QStringList faults(const test::Confirmed& confirmed, const QString& folder = "CIS")
    {
        station.useCompany(folder);
        Zq own(station);
        Books fresh(own);
        station.useCompany("CIS");
        return test::lostOrDoubled(fresh, confirmed) + test::faultsOf(fresh);
    }
};

/// 1000 kills at random moments of storing, pairing and undoing, with a check of the books after each. No station
/// ends its work on its own. Since a check reads all the books, they begin again from the sample year after each 100
/// kills, so that the checks stay as quick as the first.
test::KillRun killWhileStoring()
{
    SampleCompany company;
    const QString start = company.startFolder.path();
    test::KillRun run;
    for (int round = 0; round < 10; ++round) {
        const QString folder = "ROUND" + QString::number(round);
        test::copyCompany(start, "CIS", folder);
        test::Confirmed confirmed;
        for (int kill = 0; kill < 100; ++kill) {
            confirmed += test::killStations(start, folder, 1, 150, 1000 + run.kills);
            const QStringList faults = company.faults(confirmed, folder);
            for (const QString& fault : faults)
                run.faults << QString("after kill %1: %2").arg(run.kills).arg(fault);
            run.survived += faults.isEmpty();
            ++run.kills;
        }
        run.finished += confirmed.documents();
        QDir(start + u'/' + folder).removeRecursively();
    }
    run.cut = run.kills;
    return run;
}

/// What eight stations of 500 actions each lost or doubled between them, in the books of a busier year.
int stationsLostOrDoubled()
{
    // A busier firm than the sample's: four times its invoices and takings.
    SampleCompany company({.invoices = 16, .takings = 12});
    const test::Confirmed confirmed = test::runStations(company.startFolder.path(), "CIS", 8, 500, 77);
    ensure(confirmed.documents() > 2000, "the stations get most of their work done");
    const QStringList faults = company.faults(confirmed);
    for (const QString& fault : faults)
        std::cerr << fault.toStdString() << '\n';
    return int(faults.size());
}

/// Prints the share of the kills survived under `name`, and any fault; false when a kill was not survived or the
/// kills never cut the work short or never let it finish.
bool report(const char* name, const test::KillRun& run)
{
    for (const QString& fault : run.faults)
        std::cerr << name << ": " << fault.toStdString() << '\n';
    test::printFigure(name, double(run.survived) / run.kills);
    return run.survived == run.kills && run.cut > 0 && run.finished > 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const test::KillRun storing = killWhileStoring();
    std::vector<std::pair<QString, test::KillRun>> runs{{"storing", storing}};
    {
        SampleCompany company;
        unsigned seed = 2000;
        for (const test::KillKind& kind : test::killKinds) {
            runs.emplace_back(kind.name, kind.kill(company.station, 300, seed));
            seed += 1000;
        }
    }
    int kills = 0, survived = 0;
    for (const auto& [name, run] : runs) {
        kills += run.kills;
        survived += run.survived;
    }
    test::printFigure("kills_survived", double(survived) / kills);
    bool sound = survived == kills;
    for (const auto& [name, run] : runs)
        sound &= report(qPrintable(name + "_kills_survived"), run);
    const int lost = stationsLostOrDoubled();
    test::printFigure("stations_lost_or_doubled", lost);
    ensure(sound && lost == 0, "the books stay sound through every kill, and no confirmed document is lost or doubled");
    return 0;
}

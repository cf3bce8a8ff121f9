// The year transfer over an old year of a million journal lines, one in thirteen of them in the new year's first month,
// against a copy of the old database file; and its growth per journal line from ten thousand lines to a million. And
// over an old year whose January lines are those of invoices, with a bank statement of January loaded into both years
// against none.
#include "framework/values/errors.h"
#include "novyr/rules/run.h"
#include "support/books/company.h"
#include "support/core/measure.h"

#include <QCoreApplication>
#include <QDir>

using namespace obrix;

namespace {

/// An old year of that many journal lines: the January ones belong to cash receipts that carry no ID in their lines,
/// or to invoices whose IDs they carry.
void fill(Books& old, int lines, bool invoices)
{
    old.transaction([&] {
        for (int line = 0; line < lines; ++line) {
            const bool january = line % 13 == 0;
            const Period period = january ? Period(201201) : Period(2011, line % 12 + 1);
            const int number = line / 13 + 1;
            if (invoices) {
                old.hlaknif.append({.obdobi = period,
                                    .ucet = 31100,
                                    .md = Decimal(100),
                                    .dtyp = "FO",
                                    .ddruh = "FV",
                                    .dobdobi = period,
                                    .dintcis = number,
                                    .did = "O" + QString::number(number).rightJustified(10, '0')});
                continue;
            }
            if (january)
                old.pokladna.append({.id = "P" + QString::number(number).rightJustified(10, '0'),
                                     .obdpo = period,
                                     .cvupo = number,
                                     .oznpo = "P1",
                                     .caspop = Decimal(100),
                                     .zrupo = true});
            old.hlaknif.append({.obdobi = period,
                                .ucet = 21100,
                                .md = Decimal(100),
                                .pozn = "Tržba",
                                .dtyp = "PP",
                                .ddruh = "P1",
                                .dobdobi = period,
                                .dintcis = january ? number : line});
        }
    });
}

/// A bank item of January, in the old year's folder and in the new one's where the statement was loaded into both.
Platby januaryItem(const QString& id)
{
    return {.id = id,
            .obdpl = Period(201201),
            .banpl = "KB",
            .cvupl = 1001,
            .cispl = 2012001,
            .caspl = Decimal(500),
            .datpl = QDate(2012, 1, 3)};
}

struct Year : test::Company {
    explicit Year(int lines, bool invoices = false, bool bothYears = false)
    {
        Books old(zq, oldFolder);
        fill(old, lines, invoices);
        if (invoices)
            old.platby.append(januaryItem("B_OLD_YEAR1"));
        if (bothYears)
            books.platby.append(januaryItem("B_NEW_YEAR1"));
        for (const QString& name : QDir(startFolder / "CIS").entryList(QDir::Files))
            QFile::copy(startFolder / "CIS/" + name, startFolder / "BASE/" + name);
    }

    /// The whole run into a fresh copy of the new year's folder; the copy is not timed.
    double seconds(bool structures)
    {
        double total = 0;
        for (int run = 0; run < 3; ++run) {
            QDir(startFolder / "NEW").removeRecursively();
            QDir().mkpath(startFolder / "NEW");
            for (const QString& name : QDir(startFolder / "BASE").entryList(QDir::Files))
                QFile::copy(startFolder / "BASE/" + name, startFolder / "NEW/" + name);
            novyr::Options options = novyr::Options::of(novyr::turnOfYear(novyr::defaultNewYear));
            options.oldFolder = "OLD";
            options.newFolder = "NEW";
            options.structures = structures;
            const double taken = test::secondsOf([&] {
                const novyr::Folders folders = novyr::checkedFolders(station, options);
                const novyr::Preview seen = novyr::preview(zq, options, folders);
                if (structures)
                    novyr::repairStructures(zq, folders);
                const novyr::Outcome outcome =
                    novyr::transfer(zq, options, folders, {.ftpPassword = seen.ftpPassword, .previousYear = "OLD/"});
                ensure(outcome.cashMisses == 0, "every January line finds its receipt");
            });
            total = run == 0 ? taken : std::min(total, taken);
        }
        return total;
    }

    double copySeconds()
    {
        return test::secondsOf(
            [&] {
                QFile::remove(startFolder / "copy.db");
                ensure(QFile::copy(oldFolder + "/" + Store::databaseFileName, startFolder / "copy.db"),
                       "the old database can be copied");
            },
            3);
    }

    const QString oldFolder = addFolder("OLD");
    const bool made = QDir().mkpath(startFolder / "BASE");
};

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const int large = argc > 1 ? QString(argv[1]).toInt() : 1'000'000;
    Year big(large);
    test::printFigure("novyr_vs_copy", big.seconds(true) / big.copySeconds());
    const double perLineLarge = big.seconds(false) / large;
    Year small(large / 100);
    const double perLineSmall = small.seconds(false) / (large / 100);
    test::printFigure("novyr_growth", perLineLarge / perLineSmall);
    Year loadedOnce(large / 10, true);
    Year loadedTwice(large / 10, true, true);
    test::printFigure("novyr_statement_in_both_years", loadedTwice.seconds(false) / loadedOnce.seconds(false));
    return 0;
}

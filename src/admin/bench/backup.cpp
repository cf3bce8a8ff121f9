/*
 * Measures what a backup set costs and proves that it can be restored. A journal of a million
 * lines is filled, written out as a set and timed, and gzip then compresses the same database file
 * as the yardstick. Afterwards the journal is emptied and restored from the set, and its line
 * count and the sum of one amount column must match what was there before. The order matters,
 * because both timings need the full database and the sum has to be taken before the journal is
 * emptied.
 */
#include "admin/rules/backup_set.h"
#include "framework/values/unique_names.h"
#include "support/books/company.h"
#include "support/core/measure.h"

#include <QCoreApplication>
#include <QRandomGenerator>

using namespace obrix;

namespace {

constexpr int lines = 1'000'000;

void fillJournal(Books& books)
{
    // The fixed seed gives the same amounts, notes and accounts on each run, so that figures of
    // different runs can be compared.
    QRandomGenerator random(1);
    books.transaction([&] {
        for (int document = 0; document < lines / 2; ++document) {
            const Decimal amount = Decimal::fromScaled(random.bounded(10'000'000), 2);
            // Spreads the documents evenly over 2012: document 0 falls on 1 January, and document
            // 499,999 gets 499,999 * 730 / 1,000,000 = 364 days more, which is 30 December.
            const QDate day = QDate(2012, 1, 1).addDays(document * 730LL / lines);
            Hlaknif line{.dat = day,
                         .obdobi = obdobi(day),
                         .ucet = 21100,
                         .md = amount,
                         .dtyp = "PP",
                         .ddruh = "P1",
                         .dobdobi = obdobi(day),
                         .dintcis = document,
                         .did = "P" + uniqueName()};
            line.pozn = "Tržba, odběratel " + QString::number(random.bounded(5000));
            books.hlaknif.append(line);
            // The record is used again as the counter-entry: an account from 60200 to 60219, with
            // the amount moved to the other column, so that the two columns have equal sums.
            line.ucet = 60200 + random.bounded(20);
            std::swap(line.md, line.dal);
            books.hlaknif.append(line);
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    test::Company company;
    Books& books = company.books;
    fillJournal(books);

    const test::TempFolder set;
    const double backup = test::secondsOf([&] { admin::writeBackupSet(company.station, books.folder, set.path(), 0); });
    // Read before the restore, so that the peak does not include the memory the restore takes.
    const double megabytes = test::peakMegabytes();
    const QString database = books.folder + u'/' + Store::databaseFileName;
    // Without --keep gzip would replace the database by its compressed file, and the rest of the
    // run still needs it.
    const double gzip = test::secondsOf([&] { test::runProgram("gzip", {"--keep", database}); });

    const Decimal turnover = books.hlaknif.all().sum(Hlaknif::Md);
    books.hlaknif.zap();
    admin::restoreBackupSet(company.station, set.path(), 1, books.folder);
    ensure(books.hlaknif.count() == lines && books.hlaknif.all().sum(Hlaknif::Md) == turnover, "the backup restores");

    test::printFigure("backup_vs_gzip", backup / gzip);
    test::printFigure("backup_mb", megabytes);
}

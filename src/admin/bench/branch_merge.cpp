// The merge of a branch's pack of 1 000 new cash documents with 3 000 journal lines, from a branch of 10 000 lines,
// into books of a million journal lines against books of 10 000: the merge should cost what the pack holds, not what
// the books hold.
#include "admin/rules/branch_merge.h"
#include "framework/values/errors.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;

namespace {

constexpr int branchDocuments = 3'334;
constexpr int newDocuments = 1'000;
constexpr int linesPerDocument = 3;

QString idOf(const QString& letter, int number)
{
    return letter + QString::number(number).rightJustified(10, u'0');
}

/// A cash receipt of desk P1 with its three lines.
void addDocument(Books& books, const QString& id, int row)
{
    books.pokladna.append({.id = id,
                           .obdpo = Period(201203),
                           .cvupo = row,
                           .oznpo = "P1",
                           .typpo = "U",
                           .caspop = 121,
                           .zrupo = true,
                           .anupo = 21100,
                           .menapo = "Kč",
                           .caspopm = 121,
                           .kurspo = 1});
    const Hlaknif key{
        .obdobi = Period(201203), .dtyp = "PP", .ddruh = "P1", .dobdobi = Period(201203), .dintcis = row, .did = id};
    const auto line = [&](int account, const Decimal& md, const Decimal& dal) {
        Hlaknif each = key;
        each.ucet = account;
        each.md = md;
        each.dal = dal;
        books.hlaknif.append(each);
    };
    line(21100, 121, 0);
    line(60200, 0, 100);
    line(34320, 0, 21);
}

/// Books that hold the branch's documents but the last thousand, and enough documents of their own to reach `lines`.
void fillOffice(Books& books, int lines)
{
    test::useUsualSetting(books);
    books.pokl.all().edit([](Pokl& desk) { desk.imp_ano = true; });
    books.transaction([&] {
        const int held = branchDocuments - newDocuments;
        for (int number = 1; number <= held; ++number)
            addDocument(books, idOf("P", number), number);
        for (int number = 1; number <= (lines - held * linesPerDocument) / linesPerDocument; ++number)
            addDocument(books, idOf("Q", number), branchDocuments + number);
    });
}

struct Rollback {};

double mergeSeconds(Books& office, Books& branch)
{
    return test::secondsOf(
        [&] {
            try {
                office.transaction([&] {
                    const admin::BranchMerge merge = admin::mergeBranch(office, branch);
                    ensure(merge.cash == newDocuments, "the merge takes the new documents");
                    throw Rollback{};
                });
            } catch (const Rollback&) {
            }
        },
        3);
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    test::Company branchCompany;
    test::useUsualSetting(branchCompany.books);
    branchCompany.books.transaction([&] {
        for (int number = 1; number <= branchDocuments; ++number)
            addDocument(branchCompany.books, idOf("P", number), number);
    });

    test::Company small, large;
    fillOffice(small.books, 10'000);
    fillOffice(large.books, 1'000'000);
    Books smallBranch(small.zq, branchCompany.books.folder, Access::ReadOnly);
    Books largeBranch(large.zq, branchCompany.books.folder, Access::ReadOnly);
    const double smallSeconds = mergeSeconds(small.books, smallBranch);
    const double largeSeconds = mergeSeconds(large.books, largeBranch);
    test::printFigure("merge_growth", largeSeconds / smallSeconds);
    test::printFigure("merge_seconds", largeSeconds);
    test::printFigure("merge_mb", test::peakMegabytes());
}

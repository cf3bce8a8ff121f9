/*
 * Checks the accrual of supplier invoice costs against an in-memory set of books, from posting
 * through release to refusal. The state that one casrozl call returns is the input of the next, so
 * the tests hand it on by hand, and an empty state means that nothing is accrued yet. Whether a
 * release deletes the journal lines or reverses them depends on the period open for suppliers at
 * that moment, which a test moves between the two calls.
 */
#include "invoices/rules/accrual.h"
#include "support/books/company.h"
#include "support/core/printers.h"

#include <gmock/gmock.h>

namespace obrix::invoices {
namespace {

using testing::ElementsAre;

/// A supplier invoice of 2012/03 whose pre-posting puts 1,000.00 on the costs of 51800.
struct Accruals : testing::Test, test::Company {
    Accruals()
    {
        // The accrual lines land on uctfar, 38100 here, and not on uctfa, the 32100 that the
        // invoice itself is booked on.
        books.drufakt.append({.drufa = "DA", .nazfa = "Nájem", .uctfa = 32100, .uctfar = 38100, .smefa = "D"});
        books.doklfd.append({.ucet = 51800, .md = 1000, .koddo = "K0000001"});
        books.doklfd.append({.ucet = 32100, .dal = 1000, .koddo = "K0000001"});
        // Belongs to another code than the invoice's K0000001. Were it summed too, the accrual
        // would come to 1099,00 instead of 1000,00.
        books.doklfd.append({.ucet = 51800, .md = 99, .koddo = "K0000002"});
    }

    /// "account MD DAL state kind number" of each journal line.
    QStringList journal()
    {
        // The period closes each line, after the number. Amounts have two decimals and a comma, so
        // a plain 1000 reads 1000,00.
        QStringList lines;
        for (const Hlaknif& line : books.hlaknif.rows())
            lines << QString("%1 %2 %3 %4 %5 %6 %7")
                         .arg(line.ucet)
                         .arg(line.md.toString(2), line.dal.toString(2))
                         .arg(line.casrozl)
                         .arg(line.ddruh)
                         .arg(line.dintcis)
                         .arg(line.obdobi.number());
        return lines;
    }

    // The journal lines take cisfa as both sparzn and dvars, and ad2fa as their note pozn. The
    // flag muc must be set, or casrozl refuses the invoice.
    Fakturyr invoice{.drufa = "DA", .cisfa = 55, .ad2fa = "Nájem skladu", .kodfa = "K0000001", .muc = true};
};

TEST_F(Accruals, TheCostsArePostedAgainstTheAccrualAccountAndReleasedLater)
{
    EXPECT_EQ(accrualQuestion({}), "Zaúčtovat časové rozlišení ?");
    const AccrualOutcome posted = casrozl(books, invoice, books.doklfd, {});
    EXPECT_EQ(std::tuple(posted.accrual.crozl, posted.accrual.crozlo), std::tuple(1, Period(201203)));
    EXPECT_EQ(posted.accrual.crozlk.size(), 8);
    // The cost account is debited and 38100 credited with the same 1000,00. The number is a 9
    // followed by the period: 9 and 201203 give 9201203.
    EXPECT_THAT(journal(),
                ElementsAre("38100 0,00 1000,00 1 __ 9201203 201203", "51800 1000,00 0,00 1 __ 9201203 201203"));
    const Hlaknif first = books.hlaknif.row();
    EXPECT_EQ(std::tuple(first.dtyp, first.casrozlk, first.sparzn, first.pozn, first.dvars),
              std::tuple(QString("FD"), posted.accrual.crozlk, QString("55"), QString("Nájem skladu"), qint64(55)));

    // With April open, the accrual of March lies in an earlier period, so the release has to
    // reverse it and may not delete it.
    configure([](Dod& company) { company.dobdd = Period(201204); });
    EXPECT_EQ(accrualQuestion(posted.accrual), "Odúčtovat časové rozlišení ?");
    const AccrualOutcome released = casrozl(books, invoice, books.doklfd, posted.accrual);
    EXPECT_EQ(released.accrual.crozl, 2);
    EXPECT_EQ(released.notice,
              "Časové rozlišení bylo zaúčtováno v dřívějším období.\nBYLO  U L O Ž E N O   S T O R N O .");
    // Skips the two lines of the posting. The reversal keeps each account on its side and negates
    // the amount, under the new period, so both accounts come to zero.
    EXPECT_THAT(journal().mid(2),
                ElementsAre("38100 0,00 -1000,00 2 __ 9201204 201204", "51800 -1000,00 0,00 2 __ 9201204 201204"));
    // Two posted lines and two reversing ones share one code, which ties a release to its accrual.
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Casrozlk == posted.accrual.crozlk).count(), 4);

    // Posted again after its release, it keeps its code.
    EXPECT_EQ(casrozl(books, invoice, books.doklfd, released.accrual).accrual.crozlk, posted.accrual.crozlk);
}

TEST_F(Accruals, AnAccrualOfTheCurrentPeriodIsDeletedOnRelease)
{
    // No period changes between the two calls, so the release finds the accrual still in the open
    // month.
    const AccrualOutcome posted = casrozl(books, invoice, books.doklfd, {});
    const AccrualOutcome released = casrozl(books, invoice, books.doklfd, posted.accrual);
    // Deleting leaves no trace: state, code and period all return to their empty values, unlike a
    // reversal, which ends in state 2 and keeps the code.
    EXPECT_EQ(std::tuple(released.accrual.crozl, released.accrual.crozlk, released.accrual.crozlo),
              std::tuple(0, QString(), Period()));
    EXPECT_EQ(released.notice, "Časové rozlišení bylo zaúčtováno v tomto období.\nBYLO  V Y M A Z Á N O .");
    EXPECT_FALSE(books.hlaknif.all().exists());
}

TEST_F(Accruals, WhatCannotBeAccruedIsRefused)
{
    const auto refusal = [&](const Fakturyr& of) {
        return test::refusalOf([&] { casrozl(books, of, books.doklfd, {}); });
    };
    // Each refusal is provoked on a copy with one field changed, so that no other condition can be
    // the cause.
    Fakturyr unposted = invoice;
    unposted.muc = false;
    EXPECT_EQ(refusal(unposted), "Nejprve je potřeba zadat zaúčtování");
    Fakturyr withoutCosts = invoice;
    // No pre-posting line carries this code, so there is no cost to accrue.
    withoutCosts.kodfa = "K0000009";
    EXPECT_EQ(refusal(withoutCosts), "Nejsou zaúčtovány náklady.");
    // Changes the shared type record and not a copy, so it has to come after the other refusals.
    books.drufakt.all().edit([](Drufakt& type) { type.uctfar = 0; });
    EXPECT_EQ(refusal(invoice), "Není zadán účet čas. rozlišení.");
    EXPECT_FALSE(books.hlaknif.all().exists());
}

} // namespace
} // namespace obrix::invoices

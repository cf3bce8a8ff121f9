#include "framework/data/books.h"
#include "framework/data/year_end_balances.h"
#include "framework/formats/files.h"
#include "framework/platform/termination.h"
#include "novyr/rules/documents.h"
#include "novyr/rules/run.h"
#include "support/books/bare_database.h"
#include "support/books/company.h"
#include "support/books/recorder.h"
#include "support/core/files.h"
#include "support/core/printers.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <csignal>

#include <gmock/gmock.h>

namespace obrix::novyr {
namespace {

using testing::ElementsAre;

Hlaknif line(const QString& type, const QString& kind, Period period, qint64 number, int amount, const QString& id = {},
             const QString& invoiceType = {})
{
    return {.obdobi = period,
            .md = Decimal(amount),
            .dtyp = type,
            .ddruh = kind,
            .dobdobi = period,
            .dintcis = number,
            .did = id,
            .styp = invoiceType};
}

/// The old year of the issue's example: four customer invoices, a January receipt paying one, an expense and a bank
/// payment; the company folder CIS as the new year's, holding its own invoice G paid there.
class Documents : public testing::Test, public test::Company {
protected:
    Documents()
    {
        Books old(zq, oldFolder);
        old.faktury.append({.id = "O_INVOICE_A",
                            .obdfa = Period(201111),
                            .sbofa = 5,
                            .drufa = "OF",
                            .smefa = "O",
                            .casfa = Decimal(10000),
                            .zbyfa = Decimal(4000),
                            .zucfa = true});
        old.faktury.append({.id = "O_INVOICE_B",
                            .obdfa = Period(201110),
                            .sbofa = 4,
                            .drufa = "OF",
                            .smefa = "O",
                            .casfa = Decimal(2000),
                            .zrufa = true,
                            .zucfa = true});
        old.faktury.append({.obdfa = Period(201201),
                            .sbofa = 17,
                            .drufa = "OF",
                            .smefa = "O",
                            .casfa = Decimal(6000),
                            .zrufa = true,
                            .zucfa = true});
        old.faktury.append({.id = "O_INVOICE_D",
                            .obdfa = Period(201112),
                            .sbofa = 6,
                            .drufa = "OF",
                            .smefa = "O",
                            .casfa = Decimal(3000),
                            .zrufa = true,
                            .zucfa = true,
                            .ddpriz = 1,
                            .ddobdfa = Period(201201)});
        old.pokladna.append({.obdpo = Period(201201),
                             .cvupo = 319,
                             .oznpo = "P1",
                             .typpo = "F",
                             .caspop = Decimal(6000),
                             .zrupo = true});
        old.pokladna.append(
            {.obdpo = Period(201201), .cvupo = 320, .oznpo = "P1", .caspov = Decimal(300), .zrupo = true});
        old.platby.append({.id = "B_PAYMENT_1",
                           .obdpl = Period(201201),
                           .banpl = "KB",
                           .cvupl = 1001,
                           .caspl = Decimal(-500),
                           .zrupl = true});
        for (int i = 0; i < 3; ++i)
            old.hlaknif.append(line("FO", "OF", Period(201201), 17, 2000));
        // The receipt's line against invoice C stays behind; the expense's two lines come over.
        old.hlaknif.append(line("PP", "P1", Period(201201), 319, 6000, {}, "FO"));
        old.hlaknif.append(line("PV", "P1", Period(201201), 320, 200));
        old.hlaknif.append(line("PV", "P1", Period(201201), 320, 100));
        old.hlaknif.append(line("FO", "OF", Period(201111), 5, 10000, "O_INVOICE_A"));

        books.faktury.append({.id = "O_INVOICE_G",
                              .obdfa = Period(201201),
                              .sbofa = 1,
                              .drufa = "OF",
                              .smefa = "O",
                              .casfa = Decimal(1000),
                              .zrufa = true,
                              .zucfa = true});
        books.platby.append({.id = "B_PAYS_G_01",
                             .obdpl = Period(201201),
                             .banpl = "KB",
                             .cvupl = 1005,
                             .caspl = Decimal(1000),
                             .zrupl = true});
        books.plafa.append({.zidpl = "B_PAYS_G_01", .zplatba = "B", .zidfa = "O_INVOICE_G"});
        for (int i = 0; i < 5; ++i)
            books.hlaknif.append(line("FO", "OF", Period(201201), 1, 200, "O_INVOICE_G"));
    }

    /// At the year's end A owed 5 000 and B all of its 2 000. In January a receipt paid 1 000 of A and a bank item all
    /// of B.
    void payInJanuary()
    {
        Books old(zq, oldFolder);
        old.pokladna.append({.obdpo = Period(201201),
                             .cvupo = 321,
                             .oznpo = "P1",
                             .typpo = "F",
                             .caspop = Decimal(1000),
                             .zrupo = true});
        old.plafa.append({.zplatba = "P",
                          .zobdpl = Period(201201),
                          .zoznpl = "P1",
                          .zcvupl = 321,
                          .zcaspl = Decimal(1000),
                          .zidfa = "O_INVOICE_A",
                          .zsmefa = "O",
                          .zcasfa = Decimal(1000)});
        old.platby.append({.id = "B_PAYMENT_2",
                           .obdpl = Period(201201),
                           .banpl = "KB",
                           .cvupl = 1002,
                           .caspl = Decimal(2000),
                           .zrupl = true});
        // An older invoice of no ID is found by its side, period, type and number.
        old.faktury.edit(*old.faktury.find(Faktury::Id == "O_INVOICE_B"), [](Faktury& b) { b.id = ""; });
        old.plafa.append({.zidpl = "B_PAYMENT_2",
                          .zplatba = "B",
                          .zobdpl = Period(201201),
                          .zcaspl = Decimal(2000),
                          .zsmefa = "O",
                          .zobdfa = Period(201110),
                          .zdrufa = "OF",
                          .zsbofa = 4,
                          .zcasfa = Decimal(2000)});
        // What the old year's own payments took stays taken.
        old.plafa.append({.zplatba = "B",
                          .zobdpl = Period(201112),
                          .zcaspl = Decimal(3000),
                          .zidfa = "O_INVOICE_A",
                          .zsmefa = "O",
                          .zcasfa = Decimal(3000)});
    }

    Outcome run(bool invoicesAlone = false)
    {
        Options options = Options::of(turnOfYear(defaultNewYear));
        options.structures = options.codeLists = false;
        if (invoicesAlone)
            options.cash = options.bank = false;
        options.oldFolder = "ob2011w/cis";
        return transfer(zq, options, checkedFolders(station, options), {});
    }

    /// What the old year's repair of IDs does to its invoices and bank items besides the cash documents: gives them
    /// others, which no run has seen, and links the journal and the pairings to them.
    void giveOtherIdsToInvoicesAndBankItems()
    {
        const std::string given = "_GIVEN_" + std::to_string(++repairs) + "_";
        test::BareDatabase base(oldFolder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
        const std::string invoice = "'O" + given + "' || (SELECT SBOFA FROM FAKTURY WHERE FAKTURY.ID = ";
        base.run("UPDATE HLAKNIF SET DID = " + invoice + "DID) WHERE DID IN (SELECT ID FROM FAKTURY WHERE ID <> '')");
        base.run("UPDATE PLAFA SET ZIDFA = " + invoice +
                 "ZIDFA) WHERE ZIDFA IN (SELECT ID FROM FAKTURY WHERE ID <> '')");
        base.run("UPDATE FAKTURY SET ID = 'O" + given + "' || SBOFA");
        base.run(
            "UPDATE PLAFA SET ZIDPL = 'B" + given +
            "' || (SELECT CVUPL FROM PLATBY WHERE PLATBY.ID = ZIDPL) WHERE ZPLATBA = 'B' AND ZIDPL IN (SELECT ID FROM "
            "PLATBY WHERE ID <> '')");
        base.run("UPDATE PLATBY SET ID = 'B" + given + "' || CVUPL");
    }

    std::vector<qint64> invoiceNumbers()
    {
        std::vector<qint64> numbers;
        for (const Faktury& invoice : Books(zq).faktury.rows())
            numbers.push_back(invoice.sbofa);
        return numbers;
    }

    QStringList journal()
    {
        QStringList lines;
        for (const Hlaknif& row : Books(zq).hlaknif.rows())
            lines << row.dtyp + QString::number(row.dintcis) + (row.did.isEmpty() ? "-" : "+");
        return lines;
    }

    const QString oldFolder = addFolder("ob2011w/cis");
    int repairs = 0;
};

TEST_F(Documents, ComeOverWithTheirJournalLines)
{
    const Outcome outcome = run();
    EXPECT_EQ(outcome.cashMisses, 0);
    EXPECT_EQ(outcome.invoiceMisses, 0);
    EXPECT_THAT(interaction.notices, ElementsAre("POKLADNA", "BANKA", "FAKTURY"));
    EXPECT_THAT(interaction.held, ElementsAre("POKLADNA", "BANKA", "FAKTURY")) << "each step for a while";

    Books fresh(zq);
    EXPECT_THAT(invoiceNumbers(), ElementsAre(5, 17, 6, 1));
    const Faktury a = *fresh.faktury.find(Faktury::Sbofa == 5);
    EXPECT_TRUE(a.zucfa);
    EXPECT_EQ(a.zbyfar, Decimal(4000));
    const Faktury c = *fresh.faktury.find(Faktury::Sbofa == 17);
    EXPECT_EQ(c.zbyfa, Decimal(6000));
    EXPECT_FALSE(c.zrufa);
    EXPECT_TRUE(c.id.startsWith('O'));
    EXPECT_TRUE(fresh.faktury.find(Faktury::Sbofa == 1)->zrufa) << "G, paid in the new year, stays settled";

    const auto cash = fresh.pokladna.rows();
    ASSERT_EQ(cash.size(), 2u);
    EXPECT_EQ(cash[0].zbypo, Decimal(6000));
    EXPECT_FALSE(cash[0].zrupo);
    EXPECT_TRUE(cash[1].zrupo) << "a universal expense that paired nothing stays posted";
    const auto bank = fresh.platby.rows();
    ASSERT_EQ(bank.size(), 2u);
    EXPECT_EQ(bank[0].zbypl, Decimal(-500));
    EXPECT_FALSE(bank[0].zrupl);

    EXPECT_THAT(journal(),
                ElementsAre("FO17+", "FO17+", "FO17+", "PV320+", "PV320+", "FO1+", "FO1+", "FO1+", "FO1+", "FO1+"));
    EXPECT_EQ(fresh.hlaknif.rows()[0].did, c.id);
    EXPECT_EQ(fresh.hlaknif.rows()[3].did, cash[1].id);
}

TEST_F(Documents, ComeOverOnceWhenRunTwice)
{
    run();
    const QStringList first = journal();
    // What the new year did with the carried documents meanwhile: A paid, the receipt and the bank item posted.
    Books fresh(zq);
    fresh.faktury.edit(*fresh.faktury.find(Faktury::Sbofa == 5), [](Faktury& a) {
        a.zbyfa = Decimal();
        a.zrufa = true;
    });
    fresh.pokladna.edit(*fresh.pokladna.find(Pokladna::Cvupo == 319), [](Pokladna& receipt) {
        receipt.zbypo = Decimal();
        receipt.zrupo = true;
    });
    fresh.platby.edit(*fresh.platby.find(Platby::Cvupl == 1001), [](Platby& item) {
        item.zbypl = Decimal();
        item.zrupl = true;
    });

    const Outcome again = run();
    EXPECT_EQ(again.invoiceMisses, 0);
    EXPECT_THAT(invoiceNumbers(), ElementsAre(5, 17, 6, 1));
    EXPECT_EQ(fresh.pokladna.count(), 2);
    EXPECT_EQ(fresh.platby.count(), 2);
    EXPECT_EQ(journal(), first);
    const Faktury a = *fresh.faktury.find(Faktury::Sbofa == 5);
    EXPECT_EQ(a.zbyfa, Decimal()) << "A, paid in the new year, is not opened again";
    EXPECT_TRUE(a.zrufa);
    EXPECT_EQ(a.zbyfar, Decimal(4000));
    const Pokladna receipt = *fresh.pokladna.find(Pokladna::Cvupo == 319);
    EXPECT_EQ(receipt.zbypo, Decimal());
    EXPECT_TRUE(receipt.zrupo);
    const Platby item = *fresh.platby.find(Platby::Cvupl == 1001);
    EXPECT_EQ(item.zbypl, Decimal());
    EXPECT_TRUE(item.zrupl);
}

/// A document that the first run carried and the new year deleted, its journal lines with it, before a second run: by
/// its book's letter and number. `setUp` gives the old year a document that the fixture lacks.
struct DeletedCopy {
    const char* name;
    QChar book;
    qint64 number;
    std::function<void(Books& old)> setUp;
};

class DeletedCopies : public Documents, public testing::WithParamInterface<DeletedCopy> {
protected:
    /// The new folder's documents of the case's book and number, and their journal lines.
    qsizetype held(Books& fresh, QChar book, qint64 number)
    {
        const auto lines =
            fresh.hlaknif.where(startsWith(Hlaknif::Dtyp, QString(book)) && Hlaknif::Dintcis == number).count();
        if (book == u'P')
            return fresh.pokladna.where(Pokladna::Cvupo == number).count() + lines;
        if (book == u'B')
            return fresh.platby.where(Platby::Cvupl == number).count() + lines;
        return fresh.faktury.where(Faktury::Sbofa == number).count() + lines;
    }

    /// As the main program deletes a document with its lines, and a later pack leaves no trace of it.
    void deleteInNewYear(Books& fresh, QChar book, qint64 number)
    {
        fresh.transaction([&] {
            fresh.hlaknif.where(startsWith(Hlaknif::Dtyp, QString(book)) && Hlaknif::Dintcis == number).remove();
            if (book == u'P')
                fresh.pokladna.where(Pokladna::Cvupo == number).remove();
            else if (book == u'B')
                fresh.platby.where(Platby::Cvupl == number).remove();
            else
                fresh.faktury.where(Faktury::Sbofa == number).remove();
        });
        fresh.hlaknif.pack();
        fresh.pokladna.pack();
        fresh.platby.pack();
        fresh.faktury.pack();
    }
};

TEST_P(DeletedCopies, StayDeletedWhileNewDocumentsComeOver)
{
    const DeletedCopy& deleted = GetParam();
    if (deleted.setUp) {
        Books old(zq, oldFolder);
        deleted.setUp(old);
    }
    run();
    Books fresh(zq);
    ASSERT_GT(held(fresh, deleted.book, deleted.number), 0);
    const qsizetype cash = fresh.pokladna.count(), bank = fresh.platby.count(), invoices = fresh.faktury.count(),
                    lines = fresh.hlaknif.count();
    const qsizetype deletedLines =
        fresh.hlaknif.where(startsWith(Hlaknif::Dtyp, QString(deleted.book)) && Hlaknif::Dintcis == deleted.number)
            .count();
    deleteInNewYear(fresh, deleted.book, deleted.number);
    {
        // What the old year gained meanwhile is new, and comes over.
        Books old(zq, oldFolder);
        old.pokladna.append({.obdpo = Period(201201), .cvupo = 330, .oznpo = "P1", .caspov = Decimal(70)});
        old.hlaknif.append(line("PV", "P1", Period(201201), 330, 70));
        old.platby.append(
            {.id = "B_PAYMENT_9", .obdpl = Period(201201), .banpl = "KB", .cvupl = 1009, .caspl = Decimal(90)});
        old.faktury.append({.id = "O_INVOICE_N",
                            .obdfa = Period(201201),
                            .sbofa = 30,
                            .drufa = "OF",
                            .smefa = "O",
                            .casfa = Decimal(800),
                            .zucfa = true});
        old.hlaknif.append(line("FO", "OF", Period(201201), 30, 800, "O_INVOICE_N"));
    }

    const Outcome again = run();
    EXPECT_EQ(held(fresh, deleted.book, deleted.number), 0) << "the deleted copy and its lines stay deleted";
    EXPECT_EQ(again.cashMisses, 0);
    EXPECT_EQ(again.invoiceMisses, 0);
    EXPECT_EQ(fresh.pokladna.count(), cash + 1 - (deleted.book == u'P'));
    EXPECT_EQ(fresh.platby.count(), bank + 1 - (deleted.book == u'B'));
    EXPECT_EQ(fresh.faktury.count(), invoices + 1 - (deleted.book == u'F'));
    EXPECT_EQ(fresh.hlaknif.count(), lines + 2 - deletedLines);
    EXPECT_EQ(held(fresh, u'P', 330), 2);
    EXPECT_EQ(held(fresh, u'B', 1009), 1);
    EXPECT_EQ(held(fresh, u'F', 30), 2);

    run();
    EXPECT_EQ(held(fresh, deleted.book, deleted.number), 0) << "nor at a third run";
    EXPECT_EQ(fresh.pokladna.count(), cash + 1 - (deleted.book == u'P'));
}

INSTANTIATE_TEST_SUITE_P(
    OfEachBook, DeletedCopies,
    testing::Values(DeletedCopy{"CashWithoutId", u'P', 320},
                    DeletedCopy{"CashWithId", u'P', 322,
                                [](Books& old) {
                                    old.pokladna.append({.id = "P_WITH_ID_1",
                                                         .obdpo = Period(201201),
                                                         .cvupo = 322,
                                                         .oznpo = "P1",
                                                         .caspop = Decimal(50),
                                                         .zrupo = true});
                                    old.hlaknif.append(line("PP", "P1", Period(201201), 322, 50, "P_WITH_ID_1"));
                                }},
                    DeletedCopy{"BankWithId", u'B', 1001},
                    DeletedCopy{"BankWithoutId", u'B', 1003,
                                [](Books& old) {
                                    old.platby.append(
                                        {.obdpl = Period(201201), .banpl = "KB", .cvupl = 1003, .caspl = Decimal(700)});
                                }},
                    DeletedCopy{"InvoiceWithId", u'F', 5}, DeletedCopy{"InvoiceWithoutId", u'F', 17}),
    [](const testing::TestParamInfo<DeletedCopy>& info) { return info.param.name; });

TEST_F(Documents, LeaveEveryCashDocumentDeletedWhereTheNewYearDeletedAllThatWereCarried)
{
    run();
    Books fresh(zq);
    fresh.pokladna.all().remove();
    fresh.hlaknif.where(startsWith(Hlaknif::Dtyp, "P")).remove();
    fresh.pokladna.pack();
    run();
    EXPECT_EQ(fresh.pokladna.count(), 0);
    EXPECT_EQ(fresh.hlaknif.where(startsWith(Hlaknif::Dtyp, "P")).count(), 0);
}

TEST_F(Documents, BringAnOldInvoiceAgainThatARunLeftBehindOnceItIsOpenAgain)
{
    // Invoice A comes over open; the old year settles it, and a second run drops its copy; then it opens again.
    Books old(zq, oldFolder);
    const auto settle = [&](bool settled) {
        old.faktury.edit(*old.faktury.find(Faktury::Id == "O_INVOICE_A"), [&](Faktury& a) {
            a.zrufa = settled;
            a.zbyfa = Decimal(settled ? 0 : 4000);
        });
    };
    run();
    settle(true);
    run();
    Books fresh(zq);
    EXPECT_EQ(fresh.faktury.where(Faktury::Id == "O_INVOICE_A").count(), 0);
    settle(false);
    run();
    EXPECT_EQ(fresh.faktury.where(Faktury::Id == "O_INVOICE_A").count(), 1);
}

TEST_F(Documents, ComeOverOnceWhenRunTwiceAfterTheOldYearGaveTheirDocumentsIds)
{
    run();
    // The new year deletes the copy of expense 320; then the old year's repair gives IDs to receipt 319, expense 320
    // and invoice C, and to their lines.
    Books fresh(zq);
    fresh.pokladna.where(Pokladna::Cvupo == 320).remove();
    fresh.hlaknif.where(Hlaknif::Dintcis == 320).remove();
    fresh.pokladna.pack();
    const QStringList first = journal();
    const QString receiptId = fresh.pokladna.find(Pokladna::Cvupo == 319)->id;
    const QString invoiceId = fresh.faktury.find(Faktury::Sbofa == 17)->id;
    {
        test::BareDatabase old(oldFolder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
        for (const auto& [table, number, id] :
             {std::tuple("POKLADNA", "CVUPO = 319", "P_GAINED_19"),
              std::tuple("POKLADNA", "CVUPO = 320", "P_GAINED_20"), std::tuple("FAKTURY", "SBOFA = 17", "O_GAINED_17")})
            old.run(QString("UPDATE %1 SET ID = '%2' WHERE %3").arg(table, id, number).toStdString());
        old.run("UPDATE HLAKNIF SET DID = 'P_GAINED_20' WHERE DINTCIS = 320");
        old.run("UPDATE HLAKNIF SET DID = 'O_GAINED_17' WHERE DINTCIS = 17");
    }
    const Outcome again = run();
    EXPECT_EQ(again.cashMisses, 0);
    EXPECT_EQ(again.invoiceMisses, 0);
    QStringList receipts, invoices;
    for (const Pokladna& row : fresh.pokladna.rows())
        receipts << QString::number(row.cvupo) + ":" + row.id;
    for (const Faktury& row : fresh.faktury.where(Faktury::Sbofa == 17).rows())
        invoices << row.id;
    EXPECT_THAT(receipts, ElementsAre("319:" + receiptId)) << "the deleted expense stays deleted";
    EXPECT_THAT(invoices, ElementsAre(invoiceId));
    EXPECT_EQ(journal(), first);
}

TEST_F(Documents, ComeOverOnceAfterTheOldYearGaveDocumentsWithAnIdOthers)
{
    // Invoice A and receipt 322 came over under their IDs; then the old year's repair of IDs gives each another, its
    // lines too, or the old year replaces it by another of its number and amount of its own.
    struct Book {
        const char* name;
        const char* table;
        const char* number;
        const char* amount;
        qint64 at;
    };
    enum class Since { Kept, Deleted, ReplacedAndDeleted };
    for (const Book& book :
         {Book{"invoice", "FAKTURY", "SBOFA", "CASFA", 5}, Book{"receipt", "POKLADNA", "CVUPO", "CASPOP", 322}})
        for (const Since since : {Since::Kept, Since::Deleted, Since::ReplacedAndDeleted}) {
            SCOPED_TRACE(std::string(book.name) + " " + std::to_string(int(since)));
            Books old(zq, oldFolder), fresh(zq);
            old.pokladna.where(Pokladna::Cvupo == 322).remove();
            old.hlaknif.where(Hlaknif::Dintcis == 322 || Hlaknif::Dintcis == 5).remove();
            old.pokladna.append({.id = "P_WITH_ID_1",
                                 .obdpo = Period(201201),
                                 .cvupo = 322,
                                 .oznpo = "P1",
                                 .caspop = Decimal(50),
                                 .zrupo = true});
            old.hlaknif.append(line("PP", "P1", Period(201201), 322, 50, "P_WITH_ID_1"));
            old.faktury.where(Faktury::Sbofa == 5).edit([](Faktury& a) {
                a.id = "O_INVOICE_A";
                a.casfa = Decimal(10000);
            });
            old.hlaknif.append(line("FO", "OF", Period(201201), 5, 100, "O_INVOICE_A"));
            fresh.pokladna.all().remove();
            fresh.faktury.where(Faktury::Sbofa != 1).remove();
            fresh.hlaknif.where(Hlaknif::Dintcis != 1).remove();
            fresh.prevedene.all().remove();
            const auto copies = [&] {
                QStringList found;
                if (book.at == 5)
                    for (const Faktury& invoice : fresh.faktury.where(Faktury::Sbofa == 5).rows())
                        found << invoice.id + " " + invoice.casfa.toString(0);
                else
                    for (const Pokladna& receipt : fresh.pokladna.where(Pokladna::Cvupo == 322).rows())
                        found << receipt.id + " " + receipt.caspop.toString(0);
                return found;
            };
            const auto lines = [&] { return fresh.hlaknif.where(Hlaknif::Dintcis == book.at).count(); };
            run();
            // A first run that copies the cash documents whole keeps no more than their IDs; a later one keeps what
            // each says, which tells one deleted here. A copy kept here tells it by what it says itself.
            if (since != Since::Kept && book.at == 322)
                run();
            const QStringList first = copies();
            ASSERT_EQ(first.size(), 1);
            ASSERT_EQ(lines(), 1);
            if (since != Since::Kept) {
                if (book.at == 5)
                    fresh.faktury.where(Faktury::Sbofa == 5).remove();
                else
                    fresh.pokladna.where(Pokladna::Cvupo == 322).remove();
                fresh.hlaknif.where(Hlaknif::Dintcis == book.at).remove();
            }
            const bool replaced = since == Since::ReplacedAndDeleted;
            {
                test::BareDatabase base(oldFolder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
                // The amount as the table keeps it, in haléře.
                base.run(QString("UPDATE %1 SET ID = '%2_GIVEN_%3'%4 WHERE %5 = %3")
                             .arg(book.table, book.at == 5 ? "O" : "P", QString::number(book.at),
                                  replaced ? QString(", %1 = 7000").arg(book.amount) : QString(), book.number)
                             .toStdString());
                base.run(QString("UPDATE HLAKNIF SET DID = '%1_GIVEN_%2' WHERE DINTCIS = %2")
                             .arg(book.at == 5 ? "O" : "P", QString::number(book.at))
                             .toStdString());
            }
            const QString given = QString(book.at == 5 ? "O" : "P") + "_GIVEN_" + QString::number(book.at);
            for (int time = 0; time < 2; ++time) {
                run();
                if (since == Since::Kept)
                    EXPECT_EQ(copies(), first) << "the copy keeps the ID that the new year knows it by, " << time;
                else if (since == Since::Deleted)
                    EXPECT_THAT(copies(), ElementsAre()) << time;
                else
                    EXPECT_THAT(copies(), ElementsAre(given + " 70")) << "another of its number comes, " << time;
                EXPECT_EQ(lines(), since == Since::Deleted ? 0 : 1) << time;
            }
        }
}

TEST_F(Documents, ComeOverOnceAfterAFirstRunThatCopiedTheCashDocumentsWholeAndTheOldYearGaveThemOtherIds)
{
    // The first run copies the desk's documents whole into a new year that holds none; the new year corrects receipt
    // 319 and deletes expense 320 with its lines; the old year's repair of IDs gives both another, or gives 320 another
    // amount too, as a new document of its number would have.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "320 replaced" : "320 renamed");
        Books old(zq, oldFolder), fresh(zq);
        old.pokladna.all().edit([](Pokladna& document) { document.id = "P_FIRST_" + QString::number(document.cvupo); });
        old.hlaknif.where(startsWith(Hlaknif::Dtyp, "P")).edit([](Hlaknif& line) {
            line.did = "P_FIRST_" + QString::number(line.dintcis);
        });
        fresh.pokladna.all().remove();
        fresh.hlaknif.where(Hlaknif::Dintcis != 1).remove();
        fresh.prevedene.all().remove();
        run();
        ASSERT_EQ(fresh.pokladna.count(), 2);
        fresh.pokladna.where(Pokladna::Cvupo == 319).edit([](Pokladna& receipt) { receipt.naz2po = "Opraveno"; });
        fresh.pokladna.where(Pokladna::Cvupo == 320).remove();
        fresh.hlaknif.where(Hlaknif::Dintcis == 320).remove();
        const QStringList journalBefore = journal();
        {
            test::BareDatabase base(oldFolder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
            // The amount as the table keeps it, in haléře.
            if (replaced)
                base.run("UPDATE POKLADNA SET CASPOV = CASPOV + 10000 WHERE CVUPO = 320");
            base.run("UPDATE POKLADNA SET ID = 'P_GIVEN_' || CVUPO");
            base.run("UPDATE HLAKNIF SET DID = 'P_GIVEN_' || DINTCIS WHERE DTYP LIKE 'P%'");
        }
        giveOtherIdsToInvoicesAndBankItems();
        for (int time = 0; time < 2; ++time) {
            run();
            QStringList copies;
            for (const Pokladna& document : fresh.pokladna.rows())
                copies << (QString::number(document.cvupo) + " " + document.id + " " + document.naz2po + " " +
                           (document.caspop - document.caspov).toString(0))
                              .simplified();
            // The corrected receipt stays one copy under the ID that the new year knows it by.
            QStringList expected = {"319 P_FIRST_319 Opraveno 6000"};
            if (replaced)
                expected << "320 P_GIVEN_320 -400";
            EXPECT_THAT(copies, testing::UnorderedElementsAreArray(expected)) << time;
            if (replaced)
                EXPECT_EQ(fresh.hlaknif.where(Hlaknif::Dintcis == 320).count(), 2) << "the new one's lines, " << time;
            else
                EXPECT_EQ(journal(), journalBefore) << "the deleted one's lines stay behind, " << time;
        }
    }
}

TEST_F(Documents, BringACashDocumentThatTheOldYearTypedAgainUnderTheNumberAndAmountOfOneItDeletedAfterAWholeCopy)
{
    // The first run copies the desk's documents whole; the new year keeps or deletes its copy of expense 320; the old
    // year deletes 320 and types another of its number and amount, while receipt 319 keeps the ID that run kept, or,
    // where 320 is the desk's only document, the invoices and bank items keep theirs.
    for (const auto& [deletedHere, alone] :
         {std::pair(false, false), std::pair(true, false), std::pair(false, true), std::pair(true, true)}) {
        SCOPED_TRACE(std::string(deletedHere ? "deleted in the new year" : "kept in the new year") +
                     (alone ? ", alone on the desk" : ""));
        Books old(zq, oldFolder), fresh(zq);
        if (alone) {
            old.pokladna.where(Pokladna::Cvupo == 319).remove();
            old.hlaknif.where(Hlaknif::Dintcis == 319).remove();
        }
        // As the fixture typed them, not as the last case typed 320 again.
        old.pokladna.all().edit([](Pokladna& document) {
            document.id = "P_FIRST_" + QString::number(document.cvupo);
            document.nazpo.clear();
        });
        old.hlaknif.where(startsWith(Hlaknif::Dtyp, "P")).edit([](Hlaknif& line) {
            line.did = "P_FIRST_" + QString::number(line.dintcis);
        });
        fresh.pokladna.all().remove();
        fresh.hlaknif.where(Hlaknif::Dintcis != 1).remove();
        fresh.prevedene.all().remove();
        run();
        ASSERT_EQ(fresh.pokladna.count(), alone ? 1 : 2);
        if (deletedHere) {
            fresh.pokladna.where(Pokladna::Cvupo == 320).remove();
            fresh.hlaknif.where(Hlaknif::Dintcis == 320).remove();
        }
        Pokladna typed = *old.pokladna.find(Pokladna::Cvupo == 320);
        old.pokladna.where(Pokladna::Cvupo == 320).remove();
        old.hlaknif.where(Hlaknif::Dintcis == 320).remove();
        typed.id = "P_TYPED_320";
        typed.nazpo = "Znovu";
        old.pokladna.append(typed);
        old.hlaknif.append(line("PV", "P1", Period(201201), 320, 300, "P_TYPED_320"));
        for (int time = 0; time < 2; ++time) {
            run();
            QStringList copies;
            for (const Pokladna& document : fresh.pokladna.where(Pokladna::Cvupo == 320).rows())
                copies << document.id;
            QStringList expected = {"P_TYPED_320"};
            if (!deletedHere)
                expected << "P_FIRST_320";
            EXPECT_THAT(copies, testing::UnorderedElementsAreArray(expected)) << time;
            EXPECT_EQ(fresh.hlaknif.where(Hlaknif::Did == "P_TYPED_320").count(), 1) << time;
        }
    }
}

TEST_F(Documents, KnowTheCashDocumentsOfAWholeCopyByTheirAmountsAsMoneyWhateverDecimalsTheTablesKeep)
{
    // Both years keep the desk's amounts with other decimals, as another version laid the tables out, receipt 319 with
    // digits past the haléř in both amounts. The first run copies the documents whole; the new year corrects 319 and
    // deletes 320 with its lines; the old year's repair of IDs gives both others. A record that an earlier version kept
    // holds the amounts as the table stored them.
    struct Case {
        int decimals;
        bool keptAsStored;
    };
    for (const auto& [decimals, keptAsStored] : {Case{0, false}, Case{3, false}, Case{0, true}, Case{3, true}}) {
        SCOPED_TRACE(std::to_string(decimals) + (keptAsStored ? " kept as stored" : ""));
        std::vector<Pokladna> documents = Books(zq, oldFolder).pokladna.rows();
        Fields fields = Pokladna::structure().fields();
        for (Field& field : fields)
            if (field.name == "CASPOP" || field.name == "CASPOV")
                field.decimals = decimals;
        for (const QString& folder : {oldFolder, books.folder}) {
            station.store.drop(folder, "POKLADNA");
            station.store.create(folder, "POKLADNA", fields);
        }
        Books old(zq, oldFolder), fresh(zq);
        for (Pokladna& document : documents) {
            document.id = "P_FIRST_" + QString::number(document.cvupo);
            old.pokladna.append(document);
        }
        old.hlaknif.where(startsWith(Hlaknif::Dtyp, "P")).edit([](Hlaknif& line) {
            line.did = "P_FIRST_" + QString::number(line.dintcis);
        });
        const bool pastHaler = decimals > 2 && !keptAsStored;
        if (pastHaler) {
            test::BareDatabase base(oldFolder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
            // Less than half a haléř beside half of one, which their difference rounds away.
            base.run("UPDATE POKLADNA SET CASPOP = CASPOP + 4, CASPOV = CASPOV + 5 WHERE CVUPO = 319");
        }
        fresh.hlaknif.where(Hlaknif::Dintcis != 1).remove();
        fresh.prevedene.all().remove();
        run();
        ASSERT_EQ(fresh.pokladna.count(), 2);
        if (keptAsStored)
            fresh.prevedene.where(Prevedene::Druh == "P").edit([&](Prevedene& kept) {
                const Pokladna copy = *fresh.pokladna.find(Pokladna::Id == kept.id);
                kept.klic = kept.klic.section(u'.', 0, -2) + "." +
                            QString::number((copy.caspop - copy.caspov).toScaled(decimals));
            });
        fresh.pokladna.where(Pokladna::Cvupo == 319).edit([](Pokladna& receipt) { receipt.naz2po = "Opraveno"; });
        fresh.pokladna.where(Pokladna::Cvupo == 320).remove();
        fresh.hlaknif.where(Hlaknif::Dintcis == 320).remove();
        const QStringList journalBefore = journal();
        {
            test::BareDatabase base(oldFolder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
            base.run("UPDATE POKLADNA SET ID = 'P_GIVEN_' || CVUPO");
            base.run("UPDATE HLAKNIF SET DID = 'P_GIVEN_' || DINTCIS WHERE DTYP LIKE 'P%'");
        }
        giveOtherIdsToInvoicesAndBankItems();
        for (int time = 0; time < 2; ++time) {
            run();
            QStringList copies;
            for (const Pokladna& document : fresh.pokladna.rows())
                copies << QString::number(document.cvupo) + " " + document.id + " " + document.naz2po.trimmed() + " " +
                              document.caspop.toString(2);
            EXPECT_THAT(copies, ElementsAre("319 P_FIRST_319 Opraveno 6000,00")) << time;
            EXPECT_EQ(journal(), journalBefore) << time;
        }
    }
}

TEST_F(Documents, BringABankItemOnceThatTheOldYearGaveAnIdBetweenTwoRuns)
{
    for (const bool deletedHere : {false, true}) {
        SCOPED_TRACE(deletedHere ? "deleted in the new year" : "kept in the new year");
        Books old(zq, oldFolder), fresh(zq);
        for (Table<Platby>* items : {&old.platby, &fresh.platby})
            items->where(Platby::Cvupl == 1003).remove();
        fresh.prevedene.all().remove();
        old.platby.append({.obdpl = Period(201201), .banpl = "KB", .cvupl = 1003, .caspl = Decimal(700)});
        run();
        ASSERT_EQ(fresh.platby.where(Platby::Cvupl == 1003).count(), 1);
        if (deletedHere)
            fresh.platby.where(Platby::Cvupl == 1003).remove();
        // The old year's repair of IDs gives the item one.
        old.platby.where(Platby::Cvupl == 1003).edit([](Platby& item) { item.id = "B_GAINED_03"; });
        for (int time = 0; time < 2; ++time) {
            run();
            EXPECT_EQ(fresh.platby.where(Platby::Cvupl == 1003).count(), deletedHere ? 0 : 1);
        }
    }
}

TEST_F(Documents, ComeOverOnceWhenRunTwiceWithTextsLongerThanTheirFields)
{
    // A January line of a December expense, which stays behind while its line comes over.
    Hlaknif december = line("PV", "P1", Period(201201), 321, 100);
    december.dobdobi = Period(201112);
    Books(zq, oldFolder).hlaknif.append(december);
    // As an older layout of wider fields, or another program, left them; the journal holds them cut.
    test::BareDatabase(oldFolder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE)
        .run("UPDATE HLAKNIF SET POZN = 'Tržba za prodej dřeva z pily u Nového Města na Moravě  '");
    run();
    const QStringList first = journal();
    run();
    EXPECT_EQ(journal(), first);
}

TEST_F(Documents, GiveTheNewFoldersOwnInvoicesAnId)
{
    books.faktury.append({.obdfa = Period(201202), .sbofa = 2, .drufa = "OF", .smefa = "O", .casfa = Decimal(50)});
    run();
    const QString given = Books(zq).faktury.find(Faktury::Sbofa == 2)->id;
    EXPECT_TRUE(given.startsWith('O')) << given.toStdString();
    EXPECT_EQ(given.size(), 11);
    EXPECT_EQ(Books(zq).faktury.find(Faktury::Sbofa == 1)->id, "O_INVOICE_G");
    run();
    EXPECT_EQ(Books(zq).faktury.find(Faktury::Sbofa == 2)->id, given);
}

TEST_F(Documents, TwoOldInvoicesOfOneKeyComeOverOnceEachWhenRunTwice)
{
    Books(zq, oldFolder)
        .faktury.append(
            {.obdfa = Period(201201), .sbofa = 17, .drufa = "OF", .smefa = "O", .casfa = Decimal(60), .zucfa = true});
    const auto amounts = [&] {
        QStringList found;
        for (const Faktury& invoice : Books(zq).faktury.rows())
            found << QString::number(invoice.sbofa) + " " + invoice.casfa.toString(0);
        return found;
    };
    run();
    const QStringList first = amounts();
    EXPECT_EQ(first.count("17 6000") + first.count("17 60"), 2);
    run();
    EXPECT_EQ(amounts(), first);
}

TEST_F(Documents, TwoOldCashDocumentsOfOneIdComeOverOnceEachWhenRunTwice)
{
    Books old(zq, oldFolder);
    for (const int amount : {100, 200})
        old.pokladna.append({.id = "P_TWICE_001",
                             .obdpo = Period(201201),
                             .cvupo = 400 + amount,
                             .oznpo = "P1",
                             .caspov = Decimal(amount)});
    const auto documents = [&] {
        QStringList found;
        for (const Pokladna& document : Books(zq).pokladna.rows())
            found << document.id + " " + QString::number(document.cvupo);
        return found;
    };
    run();
    const QStringList first = documents();
    EXPECT_EQ(first.count("P_TWICE_001 500") + first.count("P_TWICE_001 600"), 2);
    run();
    EXPECT_EQ(documents(), first);
}

TEST_F(Documents, ComeOverOnceWhereBothFoldersTookTheSameDeskMonthFromAnotherInstallation)
{
    // Each folder took the month's file under an ID of its own and posted it, naming the row of the file, or, by an
    // older import, naming none. An expense of that number but of another amount is another document, and both stay.
    // A crown document holds its amount in currency too, as the import writes it, or none where a repair of it in
    // one folder cleared that.
    for (const auto& [source, repaired] :
         {std::pair<QString, bool>("PO_P1_1201 P0SENT00330", false), std::pair<QString, bool>("", false),
          std::pair<QString, bool>("PO_P1_1201 P0SENT00330", true), std::pair<QString, bool>("", true)}) {
        SCOPED_TRACE(source.toStdString() + (repaired ? " repaired" : ""));
        Books old(zq, oldFolder);
        for (Table<Pokladna>* documents : {&old.pokladna, &books.pokladna})
            documents->where(Pokladna::Cvupo >= 330).remove();
        // Each case a first transfer: the carry of the one before is forgotten with its documents.
        books.prevedene.all().remove();
        for (Table<Hlaknif>* journal : {&old.hlaknif, &books.hlaknif})
            journal->where(Hlaknif::Dintcis == 330).remove();
        const Pokladna sent{.obdpo = Period(201201),
                            .cvupo = 330,
                            .oznpo = "P1",
                            .datpo = QDate(2012, 1, 9),
                            .caspov = Decimal(250),
                            .zrupo = true,
                            .cfmpo = 12,
                            .nazpo = "Nákup kancelářských potřeb",
                            .cispo = 4410,
                            .zbykpo = 1,
                            .tip = source};
        Pokladna there = sent, other = sent;
        there.id = "P_OLD_TAKEN";
        if (repaired) {
            there.menapo = "Kč";
            there.caspovm = there.caspov;
        }
        old.pokladna.append(there);
        there.id = "P_NEW_TAKEN";
        there.menapo.clear();
        there.caspovm = Decimal();
        books.pokladna.append(there);
        other.id = "P_OLD_OTHER";
        other.cvupo = 331;
        old.pokladna.append(other);
        other.id = "P_NEW_OTHER";
        other.caspov = Decimal(260);
        books.pokladna.append(other);
        for (int i = 0; i < 2; ++i) {
            old.hlaknif.append(line("PV", "P1", Period(201201), 330, 125, "P_OLD_TAKEN"));
            books.hlaknif.append(line("PV", "P1", Period(201201), 330, 125, "P_NEW_TAKEN"));
        }

        const Outcome outcome = run();
        EXPECT_EQ(outcome.cashMisses, 0);
        QStringList documents;
        for (const Pokladna& document : Books(zq).pokladna.rows())
            documents << document.id;
        EXPECT_EQ(documents.count("P_NEW_TAKEN"), 1);
        EXPECT_FALSE(documents.contains("P_OLD_TAKEN"));
        EXPECT_TRUE(documents.contains("P_OLD_OTHER") && documents.contains("P_NEW_OTHER"));
        EXPECT_EQ(documents.size(), 5);
        EXPECT_EQ(journal().count("PV330+"), 2);
        EXPECT_EQ(Books(zq).hlaknif.where(Hlaknif::Did == "P_OLD_TAKEN").count(), 0);
    }
}

TEST_F(Documents, KeepCashDocumentsAlikeThatNothingTellsApartFromAnotherOne)
{
    // Two documents alike in one folder are two, and the other folder's one may be either of them or a third; one
    // of another VAT split or another source is another document, and two typed alike, one in each folder, are two.
    // Each keeps its lines, on a second run too.
    const Pokladna sent{.obdpo = Period(201201),
                        .cvupo = 330,
                        .oznpo = "P1",
                        .datpo = QDate(2012, 1, 9),
                        .caspop = Decimal(1210),
                        .zrupo = true,
                        .nazpo = "Tržba",
                        .cispo = 0,
                        .tip = "PO_P1_1201 P0SENT00330"};
    Pokladna withVat = sent, typed = sent, fromElsewhere = sent;
    withVat.caspo2 = Decimal(1000);
    withVat.danpo2 = Decimal(210);
    typed.tip = "";
    fromElsewhere.tip = "PO_P1_1201 P0SENT00331";
    const struct {
        const char* what;
        std::vector<std::pair<QString, Pokladna>> old, there;
    } cases[] = {
        {"two alike in the old folder", {{"P_OLD_A", sent}, {"P_OLD_B", sent}}, {{"P_NEW_C", sent}}},
        {"two alike in the new folder", {{"P_OLD_A", sent}}, {{"P_NEW_B", sent}, {"P_NEW_C", sent}}},
        {"of another VAT split", {{"P_OLD_A", sent}}, {{"P_NEW_B", withVat}}},
        {"typed alike in each folder", {{"P_OLD_A", typed}}, {{"P_NEW_B", typed}}},
        {"of another source", {{"P_OLD_A", sent}}, {{"P_NEW_B", fromElsewhere}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Books old(zq, oldFolder);
        old.pokladna.where(Pokladna::Cvupo == 330).remove();
        books.pokladna.where(Pokladna::Cvupo == 330).remove();
        // Each case a first transfer: the carry of the one before is forgotten with its documents.
        books.prevedene.all().remove();
        books.hlaknif.where(Hlaknif::Dintcis == 330).remove();
        old.hlaknif.where(Hlaknif::Dintcis == 330).remove();
        QStringList expected;
        for (const auto& [sides, table, journal] :
             {std::tuple(&c.old, &old.pokladna, &old.hlaknif), {&c.there, &books.pokladna, &books.hlaknif}})
            for (auto [id, document] : *sides) {
                document.id = id;
                table->append(document);
                journal->append(line("PP", "P1", Period(201201), 330, 1210, id));
                expected << id;
            }
        expected.sort();
        const auto kept = [&] {
            QStringList documents, lines;
            Books fresh(zq);
            for (const Pokladna& document : fresh.pokladna.where(Pokladna::Cvupo == 330).rows())
                documents << document.id;
            for (const Hlaknif& line : fresh.hlaknif.where(Hlaknif::Dintcis == 330).rows())
                lines << line.did;
            documents.sort();
            lines.sort();
            return std::pair(documents, lines);
        };
        run();
        EXPECT_EQ(kept(), std::pair(expected, expected));
        run();
        EXPECT_EQ(kept(), std::pair(expected, expected));
    }
}

TEST_F(Documents, NameTheCashDocumentsAlikeInBothYearsThatComeOverTwice)
{
    // An older import into a foreign-currency desk kept neither the row of the file nor the crown mark of a row taken
    // from one: the row is the sender's as typed, and nothing tells it from one typed alike in each folder. Both come
    // over, and the box after the run names them; rows of two sources, or one held once, need no word.
    const Pokladna euro{.obdpo = Period(201201),
                        .cvupo = 330,
                        .oznpo = "P2",
                        .datpo = QDate(2012, 1, 9),
                        .caspov = Decimal(2550),
                        .zrupo = true,
                        .nazpo = "Nákup v Drážďanech",
                        .cizmpo = true,
                        .menapo = "EUR",
                        .caspovm = Decimal(100),
                        .kurspo = Decimal::fromScaled(255, 1)};
    Pokladna crowns = euro, sourced = euro, otherSource = euro;
    crowns.cizmpo = false;
    crowns.menapo = "Kč";
    crowns.caspovm = crowns.caspov;
    crowns.zbykpo = 1;
    sourced.tip = "PO_P2_1201 P0SENT00330";
    otherSource.tip = "PO_P2_1201 P0SENT00331";
    const struct {
        const char* what;
        Pokladna old, there;
        int kept;
        bool told;
        bool twiceInOld = false;
    } cases[] = {
        {"an older import into a foreign-currency desk", euro, euro, 2, true},
        {"an older import into a crown desk", crowns, crowns, 1, false},
        {"one named its source, the other not", sourced, euro, 2, true},
        {"of two sources", sourced, otherSource, 2, false},
        {"of one source, twice in the old folder", sourced, sourced, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Books old(zq, oldFolder);
        for (Table<Pokladna>* documents : {&old.pokladna, &books.pokladna})
            documents->where(Pokladna::Cvupo == 330).remove();
        // Each case a first transfer: the carry of the one before is forgotten with its documents.
        books.prevedene.all().remove();
        Pokladna row = c.old;
        row.id = "P_OLD_TAKEN";
        old.pokladna.append(row);
        if (c.twiceInOld) {
            row.id = "P_OLD_TWICE";
            old.pokladna.append(row);
        }
        row = c.there;
        row.id = "P_NEW_TAKEN";
        books.pokladna.append(row);
        interaction.notices.clear();
        for (int time = 0; time < 2; ++time) {
            const Outcome outcome = run();
            EXPECT_EQ(Books(zq).pokladna.where(Pokladna::Cvupo == 330).count(), c.kept) << time;
            ASSERT_EQ(outcome.notices.size(), c.told ? 1 : 0) << time;
            if (c.told) {
                EXPECT_TRUE(
                    outcome.notices[0].endsWith("zrušte:\n\npokladna P2, doklad 330 ze dne 09.01.2012, 2 550,00"))
                    << outcome.notices[0].toStdString();
            }
        }
    }
}

/// A split document of 300 with lines of 100 and `second`, taken from a month's file into the folder under IDs that
/// begin with `prefix`, each row posted by one journal line. `sourced` tells whether the import kept the rows' source.
void addTakenSplit(Table<Pokladna>& documents, Table<Hlaknif>& journal, const QString& prefix, int second = 200,
                   bool lineIds = true, bool sourced = true)
{
    const Pokladna header{.hlav = true,
                          .obdpo = Period(201201),
                          .cvupo = 340,
                          .oznpo = "P1",
                          .typpo = "R",
                          .datpo = QDate(2012, 1, 10),
                          .caspov = Decimal(300),
                          .nazpo = "Nákup",
                          .zbykpo = 1,
                          .tip = sourced ? "PO_P1_1201 P0SENTHEAD0" : ""};
    Pokladna row = header;
    row.id = prefix + "HEAD";
    documents.append(row);
    for (const int place : {1, 2}) {
        Pokladna part = header;
        part.hlav = false;
        part.typpo = "U";
        part.id = lineIds ? prefix + QString::number(place) : QString();
        part.idh = prefix + "HEAD";
        part.dpor = place;
        part.caspov = Decimal(place == 1 ? 100 : second);
        part.tip = sourced ? "PO_P1_1201 P0SENTLINE" + QString::number(place) : "";
        documents.append(part);
        journal.append(line("PV", "P1", Period(201201), 340, place == 1 ? 100 : second, part.id));
    }
}

TEST_F(Documents, BringASplitCashDocumentTakenIntoBothYearsOnceWithItsLines)
{
    // Each folder names the rows of the file it took them from, or, by an older import, names none.
    for (const auto& [oldSourced, newSourced] :
         {std::pair(true, true), std::pair(false, false), std::pair(false, true), std::pair(true, false)}) {
        SCOPED_TRACE(std::to_string(oldSourced) + " " + std::to_string(newSourced));
        Books old(zq, oldFolder);
        for (Table<Pokladna>* documents : {&old.pokladna, &books.pokladna})
            documents->where(Pokladna::Cvupo == 340).remove();
        for (Table<Hlaknif>* journal : {&old.hlaknif, &books.hlaknif})
            journal->where(Hlaknif::Dintcis == 340).remove();
        addTakenSplit(old.pokladna, old.hlaknif, "P_OLD_", 200, true, oldSourced);
        addTakenSplit(books.pokladna, books.hlaknif, "P_NEW_", 200, true, newSourced);
        for (int time = 0; time < 2; ++time) {
            run();
            QStringList rows, lines;
            for (const Pokladna& row : Books(zq).pokladna.where(Pokladna::Cvupo == 340).rows())
                rows << row.id + u'<' + row.idh;
            for (const Hlaknif& line : Books(zq).hlaknif.where(Hlaknif::Dintcis == 340).rows())
                lines << line.did;
            EXPECT_THAT(rows, ElementsAre("P_NEW_HEAD<", "P_NEW_1<P_NEW_HEAD", "P_NEW_2<P_NEW_HEAD"));
            EXPECT_THAT(lines, testing::UnorderedElementsAre("P_NEW_1", "P_NEW_2"));
        }
    }
}

TEST_F(Documents, LeaveASplitCashDocumentTakenIntoBothYearsDeletedThatTheNewYearDeletedSince)
{
    Books old(zq, oldFolder);
    addTakenSplit(old.pokladna, old.hlaknif, "P_OLD_");
    addTakenSplit(books.pokladna, books.hlaknif, "P_NEW_");
    run();
    ASSERT_EQ(books.pokladna.where(Pokladna::Cvupo == 340).count(), 3);
    // The new year deletes its copy, held under its own IDs, with its journal lines.
    books.pokladna.where(Pokladna::Cvupo == 340).remove();
    books.hlaknif.where(Hlaknif::Dintcis == 340).remove();
    books.pokladna.pack();
    for (int time = 0; time < 2; ++time) {
        const Outcome again = run();
        EXPECT_EQ(again.cashMisses, 0);
        EXPECT_EQ(Books(zq).pokladna.where(Pokladna::Cvupo == 340).count(), 0);
        EXPECT_EQ(Books(zq).hlaknif.where(Hlaknif::Dintcis == 340).count(), 0);
    }
}

TEST_F(Documents, KeepTheNewFoldersOwnDocumentsOfTheKeyOfAnOldOneWithoutAnId)
{
    // The old receipt 319 and invoice 17 have no ID; the new folder numbered documents of its own alike.
    books.pokladna.append({.id = "P_NEW_OWN01",
                           .obdpo = Period(201201),
                           .cvupo = 319,
                           .oznpo = "P1",
                           .typpo = "U",
                           .caspop = Decimal(77),
                           .zrupo = true});
    books.faktury.append({.id = "O_NEW_OWN01",
                          .obdfa = Period(201201),
                          .sbofa = 17,
                          .drufa = "OF",
                          .smefa = "O",
                          .casfa = Decimal(55),
                          .zucfa = true});
    for (int time = 0; time < 2; ++time) {
        run();
        QStringList receipts, invoices;
        for (const Pokladna& row : Books(zq).pokladna.where(Pokladna::Cvupo == 319).rows())
            receipts << row.caspop.toString();
        for (const Faktury& row : Books(zq).faktury.where(Faktury::Sbofa == 17).rows())
            invoices << row.casfa.toString();
        EXPECT_THAT(receipts, ElementsAre("6000,00", "77,00"));
        EXPECT_THAT(invoices, ElementsAre("6000,00", "55,00"));
    }
}

TEST_F(Documents, KeepTheNewFoldersOwnDocumentsOfTheKeyAndAmountOfAnOldOneWithoutAnIdForAnotherPartner)
{
    // The old receipt 319 and invoice 17 have no ID; the new folder numbered its own of the same amounts alike.
    books.pokladna.append({.id = "P_NEW_OWN01",
                           .obdpo = Period(201201),
                           .cvupo = 319,
                           .oznpo = "P1",
                           .typpo = "F",
                           .caspop = Decimal(6000),
                           .zrupo = true,
                           .cfmpo = 55,
                           .nazpo = "Dvořák"});
    books.faktury.append({.id = "O_NEW_OWN01",
                          .obdfa = Period(201201),
                          .sbofa = 17,
                          .drufa = "OF",
                          .smefa = "O",
                          .casfa = Decimal(6000),
                          .zucfa = true,
                          .cfmfa = 55});
    for (int time = 0; time < 2; ++time) {
        run();
        QStringList receipts, invoices;
        for (const Pokladna& row : Books(zq).pokladna.where(Pokladna::Cvupo == 319).rows())
            receipts << QString::number(row.cfmpo);
        for (const Faktury& row : Books(zq).faktury.where(Faktury::Sbofa == 17).rows())
            invoices << QString::number(row.cfmfa);
        EXPECT_THAT(receipts, ElementsAre("0", "55")) << time;
        EXPECT_THAT(invoices, ElementsAre("0", "55")) << time;
    }
}

TEST_F(Documents, KeepTheNewFoldersOwnDocumentsOfThePartnerAndDayOfAnOldOneWithoutAnIdOrSymbol)
{
    // The old receipt 319 and invoice 17 have no ID and no symbol; the new folder numbered its own of the same partner
    // and day alike.
    Books old(zq, oldFolder);
    const QDate day(2012, 1, 9);
    old.pokladna.edit(*old.pokladna.find(Pokladna::Cvupo == 319), [&](Pokladna& receipt) {
        receipt.datpo = day;
        receipt.cfmpo = 44;
        receipt.nazpo = "Novák";
    });
    old.faktury.edit(*old.faktury.find(Faktury::Sbofa == 17), [&](Faktury& invoice) {
        invoice.cfmfa = 44;
        invoice.icofa = 12345678;
        invoice.duzpfa = invoice.prifa = day;
    });
    books.pokladna.append({.id = "P_NEW_OWN01",
                           .obdpo = Period(201201),
                           .cvupo = 319,
                           .oznpo = "P1",
                           .typpo = "F",
                           .datpo = day,
                           .caspop = Decimal(77),
                           .zrupo = true,
                           .cfmpo = 44,
                           .nazpo = "Novák"});
    books.faktury.append({.id = "O_NEW_OWN01",
                          .obdfa = Period(201201),
                          .sbofa = 17,
                          .drufa = "OF",
                          .smefa = "O",
                          .casfa = Decimal(55),
                          .prifa = day,
                          .duzpfa = day,
                          .zucfa = true,
                          .cfmfa = 44,
                          .icofa = 12345678});
    for (int time = 0; time < 2; ++time) {
        run();
        QStringList receipts, invoices;
        for (const Pokladna& row : Books(zq).pokladna.where(Pokladna::Cvupo == 319).rows())
            receipts << row.caspop.toString();
        for (const Faktury& row : Books(zq).faktury.where(Faktury::Sbofa == 17).rows())
            invoices << row.casfa.toString();
        EXPECT_THAT(receipts, ElementsAre("6000,00", "77,00")) << time;
        EXPECT_THAT(invoices, ElementsAre("6000,00", "55,00")) << time;
    }
}

TEST_F(Documents, KeepTheNewFoldersOwnPartPaymentOfTheInvoiceThatAnOldOneWithoutAnIdPaidThatDay)
{
    // Two part payments of one invoice on one day, one typed in each folder under one number: only the amounts differ.
    const Pokladna payment{.obdpo = Period(201201),
                           .cvupo = 319,
                           .oznpo = "P1",
                           .typpo = "F",
                           .datpo = QDate(2012, 1, 9),
                           .caspop = Decimal(6000),
                           .cfmpo = 44,
                           .nazpo = "Novák",
                           .cispo = 2012017};
    Books old(zq, oldFolder);
    old.pokladna.edit(*old.pokladna.find(Pokladna::Cvupo == 319), [&](Pokladna& receipt) { receipt = payment; });
    Pokladna own = payment;
    own.id = "P_NEW_OWN01";
    own.caspop = Decimal(4000);
    books.pokladna.append(own);
    for (int time = 0; time < 2; ++time) {
        run();
        QStringList receipts;
        for (const Pokladna& row : Books(zq).pokladna.where(Pokladna::Cvupo == 319).rows())
            receipts << row.caspop.toString();
        EXPECT_THAT(receipts, ElementsAre("6000,00", "4000,00")) << time;
    }
}

TEST_F(Documents, ComeOverOnceWhenRunTwiceAfterTheAmountOfACarriedCopyWasCorrected)
{
    // The old receipt 319 and invoice 17 have no ID: only what else they say tells their carried copies, the row of
    // the file that the receipt was taken from, and the invoice's symbol.
    Books old(zq, oldFolder);
    old.pokladna.edit(*old.pokladna.find(Pokladna::Cvupo == 319), [](Pokladna& receipt) {
        receipt.datpo = QDate(2012, 1, 9);
        receipt.cispo = 17;
        receipt.nazpo = "Novák";
        receipt.tip = "PO_P1_1201 P0SENT00319";
    });
    old.faktury.edit(*old.faktury.find(Faktury::Sbofa == 17), [](Faktury& invoice) {
        invoice.cisfa = 2012017;
        invoice.cfmfa = 44;
        invoice.duzpfa = invoice.prifa = QDate(2012, 1, 5);
    });
    run();
    Books fresh(zq);
    fresh.pokladna.edit(*fresh.pokladna.find(Pokladna::Cvupo == 319),
                        [](Pokladna& receipt) { receipt.caspop = Decimal(6100); });
    fresh.faktury.edit(*fresh.faktury.find(Faktury::Sbofa == 17), [](Faktury& invoice) {
        invoice.casfa = Decimal(6100);
        invoice.casfa2 = Decimal(6100);
    });
    run();
    QStringList receipts, invoices;
    for (const Pokladna& row : fresh.pokladna.where(Pokladna::Cvupo == 319).rows())
        receipts << row.caspop.toString();
    for (const Faktury& row : fresh.faktury.where(Faktury::Sbofa == 17).rows())
        invoices << row.casfa.toString();
    EXPECT_THAT(receipts, ElementsAre("6100,00"));
    EXPECT_THAT(invoices, ElementsAre("6100,00"));
}

TEST_F(Documents, ComeOverOnceWhenRunTwiceAfterACarriedCopyOfNoSymbolOrSourceWasCorrected)
{
    // The old receipt 319 and invoice 17 have no ID, no symbol and no source: nothing but the ID that the first run
    // gave their copies tells them, whatever was corrected since.
    const struct {
        const char* what;
        std::function<void(Pokladna&)> receipt;
        std::function<void(Faktury&)> invoice;
    } corrections[] = {
        {"amount", [](Pokladna& r) { r.caspop = Decimal(6100); }, [](Faktury& i) { i.casfa = Decimal(6100); }},
        {"partner", [](Pokladna& r) { r.cfmpo = 45; }, [](Faktury& i) { i.cfmfa = 45; }},
        {"date", [](Pokladna& r) { r.datpo = QDate(2012, 1, 10); }, [](Faktury& i) { i.datfa = QDate(2012, 1, 10); }},
    };
    for (const auto& c : corrections) {
        SCOPED_TRACE(c.what);
        Books fresh(zq);
        fresh.pokladna.all().remove();
        fresh.faktury.all().remove();
        // Each case a first transfer: the carry of the one before is forgotten with its documents.
        fresh.prevedene.all().remove();
        run();
        const QString receiptId = fresh.pokladna.find(Pokladna::Cvupo == 319)->id;
        const QString invoiceId = fresh.faktury.find(Faktury::Sbofa == 17)->id;
        fresh.pokladna.edit(*fresh.pokladna.find(Pokladna::Cvupo == 319), c.receipt);
        fresh.faktury.edit(*fresh.faktury.find(Faktury::Sbofa == 17), c.invoice);
        // Meanwhile the old year paired the receipt, gave it the type and symbol that posting it from the list of
        // unposted documents lets the user set, and reminded the invoice.
        Books old(zq, oldFolder);
        old.pokladna.edit(*old.pokladna.find(Pokladna::Cvupo == 319), [](Pokladna& receipt) {
            receipt.fakpo = 17;
            receipt.drfpo = "OF";
            receipt.typpo = "D";
            receipt.cispo = 5501;
        });
        old.faktury.edit(*old.faktury.find(Faktury::Sbofa == 17),
                         [](Faktury& invoice) { invoice.upofa = QDate(2012, 1, 20); });
        const QStringList lines = journal();
        run();
        QStringList receipts, invoices;
        for (const Pokladna& row : fresh.pokladna.where(Pokladna::Cvupo == 319).rows())
            receipts << row.id;
        for (const Faktury& row : fresh.faktury.where(Faktury::Sbofa == 17).rows())
            invoices << row.id;
        EXPECT_THAT(receipts, ElementsAre(receiptId));
        EXPECT_THAT(invoices, ElementsAre(invoiceId));
        EXPECT_EQ(journal(), lines);
    }
}

TEST_F(Documents, ComeOverOnceWhenRunTwiceAfterTheOldYearMendedTheTextOfACrownDocument)
{
    // The old expense 320 of no ID as the desk's entry wrote it: a crown document holds its amount in currency too.
    Books old(zq, oldFolder);
    const auto expense = [&] { return *old.pokladna.find(Pokladna::Cvupo == 320); };
    old.pokladna.edit(expense(), [](Pokladna& row) {
        row.menapo = "Kč";
        row.caspovm = Decimal(300);
        row.kurspo = Decimal(1);
    });
    run();
    const QStringList lines = journal();
    // The old year mends its text; the repair leaves a crown document without amounts in currency.
    old.pokladna.edit(expense(), [](Pokladna& row) {
        row.nazpo = "Oprava textu";
        row.menapo = "";
        row.caspovm = Decimal();
    });
    run();
    EXPECT_EQ(Books(zq).pokladna.where(Pokladna::Cvupo == 320).count(), 1);
    EXPECT_EQ(journal(), lines);
}

TEST_F(Documents, GiveOldDocumentsAlikeWithoutAnIdIdsOfTheirOwn)
{
    // Two old expenses of no ID alike in every field are two documents, on a second run too.
    Books old(zq, oldFolder);
    old.pokladna.append(*old.pokladna.find(Pokladna::Cvupo == 320));
    for (int time = 0; time < 2; ++time) {
        run();
        std::set<QString> ids;
        for (const Pokladna& row : Books(zq).pokladna.where(Pokladna::Cvupo == 320).rows())
            ids.insert(row.id);
        EXPECT_EQ(ids.size(), 2u) << time;
    }
}

// Old expenses of no ID alike in every field, which the old year's repair gives IDs between two runs, all or some of
// them, are still as many documents, each known by its copy; one of them that the new year deleted stays deleted.
TEST_F(Documents, OldDocumentsAlikeThatGainIdsBetweenTwoRunsComeOverOnceEach)
{
    // The IDs of the copies, and their journal lines.
    const auto copies = [this](qint64 number) {
        std::multiset<QString> ids;
        Books fresh(zq);
        for (const Pokladna& row : fresh.pokladna.where(Pokladna::Cvupo == number).rows())
            ids.insert(row.id);
        for (const Hlaknif& row : fresh.hlaknif.where(Hlaknif::Dintcis == number).rows())
            ids.insert("line of " + row.md.toString());
        return ids;
    };
    const struct {
        const char* what;
        qint64 number;
        int alike, gaining;
        bool deleteOne;
    } cases[] = {{"three", 330, 3, 3, false},
                 {"four, one deleted in the new year", 340, 4, 4, true},
                 {"three, the first alone gaining one", 350, 3, 1, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        {
            Books old(zq, oldFolder);
            Pokladna expense = *old.pokladna.find(Pokladna::Cvupo == 320);
            expense.id.clear();
            expense.cvupo = each.number;
            for (int n = 0; n < each.alike; ++n) {
                old.pokladna.append(expense);
                old.hlaknif.append(line("PV", "P1", Period(201201), each.number, 300));
            }
        }
        run();
        if (each.deleteOne) {
            Books fresh(zq);
            const Pokladna deleted = fresh.pokladna.where(Pokladna::Cvupo == each.number).rows().at(1);
            fresh.pokladna.remove(deleted.recno);
            // One of the lines of their number goes with it.
            fresh.hlaknif.remove(fresh.hlaknif.where(Hlaknif::Dintcis == each.number).rows().front().recno);
        }
        const std::multiset<QString> before = copies(each.number);
        ASSERT_EQ(before.size(), std::size_t(2 * (each.alike - each.deleteOne)));
        {
            Books old(zq, oldFolder);
            int gained = 0;
            old.pokladna.where(Pokladna::Cvupo == each.number).edit([&](Pokladna& row) {
                if (gained < each.gaining)
                    row.id = "P_GAINED_" + QString::number(each.number / 10 % 10) + QString::number(++gained);
            });
        }
        for (const int again : {2, 3}) {
            SCOPED_TRACE(again);
            run();
            EXPECT_EQ(copies(each.number), before);
        }
    }
}

// So are old invoices of no ID alike in every field, still open from the old year's periods.
TEST_F(Documents, OldInvoicesAlikeThatGainIdsBetweenTwoRunsComeOverOnceEach)
{
    const auto copies = [this] {
        std::multiset<QString> ids;
        for (const Faktury& row : Books(zq).faktury.where(Faktury::Sbofa == 50).rows())
            ids.insert(row.id);
        return ids;
    };
    {
        Books old(zq, oldFolder);
        Faktury invoice = *old.faktury.find(Faktury::Id == "O_INVOICE_A");
        invoice.id.clear();
        invoice.sbofa = 50;
        for (int n = 0; n < 3; ++n)
            old.faktury.append(invoice);
    }
    run();
    const std::multiset<QString> before = copies();
    ASSERT_EQ(before.size(), 3u);
    {
        Books old(zq, oldFolder);
        int gained = 0;
        old.faktury.where(Faktury::Sbofa == 50).edit([&](Faktury& row) {
            row.id = "O_GAINED_5" + QString::number(++gained);
        });
    }
    for (const int again : {2, 3}) {
        SCOPED_TRACE(again);
        run();
        EXPECT_EQ(copies(), before);
    }
}

TEST_F(Documents, KeepTheIdOfAnOldInvoiceOfNoIdWhenOneAlikeBeforeItIsPaidBetweenTwoRuns)
{
    // Two open November invoices of no ID alike in all that was typed into them, as a damaged register holds them.
    Books old(zq, oldFolder);
    for (int i = 0; i < 2; ++i)
        old.faktury.append({.obdfa = Period(201111),
                            .sbofa = 9,
                            .drufa = "OF",
                            .smefa = "O",
                            .casfa = Decimal(700),
                            .zbyfa = Decimal(700),
                            .zucfa = true});
    run();
    Books fresh(zq);
    const std::vector<Faktury> copies = fresh.faktury.where(Faktury::Sbofa == 9).rows();
    ASSERT_EQ(copies.size(), 2u);
    // The new year pays the second; the old year pays the first.
    fresh.faktury.edit(copies[1], [](Faktury& second) {
        second.zbyfa = Decimal();
        second.zrufa = true;
    });
    old.faktury.edit(*old.faktury.find(Faktury::Sbofa == 9), [](Faktury& first) {
        first.zbyfa = Decimal();
        first.zrufa = true;
    });
    run();
    const std::vector<Faktury> left = fresh.faktury.where(Faktury::Sbofa == 9).rows();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, copies[1].id);
    EXPECT_EQ(left[0].zbyfa, Decimal()) << "what the new year paid of it stays paid";
}

TEST_F(Documents, LeaveTheCopyOfAnOldDocumentOfNoIdToItWhereAnotherOfItsKeyMissesItsOwn)
{
    // Beside invoice C of no ID the old year holds another of its number, partner, symbol and dates, also of no ID.
    Books old(zq, oldFolder);
    old.faktury.edit(*old.faktury.find(Faktury::Sbofa == 17), [](Faktury& c) {
        c.cisfa = 777;
        c.datfa = QDate(2012, 1, 20);
    });
    old.faktury.append({.obdfa = Period(201201),
                        .sbofa = 17,
                        .drufa = "OF",
                        .smefa = "O",
                        .cisfa = 777,
                        .casfa = Decimal(60),
                        .zrufa = true,
                        .datfa = QDate(2012, 1, 20),
                        .zucfa = true});
    run();
    // The new year cancels the copy of C.
    Books fresh(zq);
    fresh.faktury.remove(*fresh.faktury.find(Faktury::Sbofa == 17 && Faktury::Casfa == Decimal(6000)));
    const QString other = fresh.faktury.find(Faktury::Sbofa == 17)->id;
    run();
    QStringList invoices;
    for (const Faktury& row : fresh.faktury.where(Faktury::Sbofa == 17).rows())
        invoices << row.casfa.toString(0) + (row.id == other ? " as before" : "");
    EXPECT_THAT(invoices, ElementsAre("60 as before")) << "C stays cancelled, and the other keeps its copy";
}

TEST_F(Documents, KeepTheCopyThatAnOlderVersionCarriedUnderAnIdOfItsOwnWhateverChangedSince)
{
    // Invoice A of November, of no ID, open: a version before the IDs made of what a document says carried it under
    // an ID that it drew. Then the old year's repair of IDs gives A one, or the new year corrects its amount.
    // A record that an earlier version of this one kept does not name that copy.
    for (const bool idGiven : {true, false})
        for (const bool copyNamed : {true, false}) {
            SCOPED_TRACE(std::string(idGiven ? "the old year gave it an ID" : "the new year corrected its amount") +
                         (copyNamed ? "" : ", the copy not named"));
            Books old(zq, oldFolder), fresh(zq);
            old.faktury.where(Faktury::Sbofa == 5).edit([](Faktury& a) { a.id = ""; });
            fresh.faktury.where(Faktury::Sbofa != 1).remove();
            fresh.prevedene.all().remove();
            run();
            fresh.faktury.where(Faktury::Sbofa == 5).edit([](Faktury& a) { a.id = "O_DRAWN_001"; });
            fresh.prevedene.all().remove();
            run();
            if (!copyNamed)
                fresh.prevedene.where(Prevedene::Id == "O_DRAWN_001").remove();
            if (idGiven)
                old.faktury.where(Faktury::Sbofa == 5).edit([](Faktury& a) { a.id = "O_GIVEN_005"; });
            else
                fresh.faktury.where(Faktury::Sbofa == 5).edit([](Faktury& a) { a.casfa = Decimal(9000); });
            for (int time = 0; time < 2; ++time) {
                run();
                QStringList copies;
                for (const Faktury& a : fresh.faktury.where(Faktury::Sbofa == 5).rows())
                    copies << a.id;
                EXPECT_THAT(copies, ElementsAre("O_DRAWN_001")) << time;
            }
        }
}

TEST_F(Documents, KeepTheCopyThatAnOlderVersionCarriedUnderAnIdOfItsOwnOfACashDocumentThatTheOldYearPostedSince)
{
    // Expense 320 of no ID waits unposted: a version before the IDs made of what a document says carried it under an
    // ID that it drew, and kept no record. Then the old year posts it from the list of unposted documents, setting its
    // type and symbol. One typed alike in the new folder under another partner is another document. Where the old
    // year's repair of IDs gave it one too, nothing tells the copy from one typed alike in the new folder: both stay,
    // and the box after the run names them.
    enum class Since { Posted, PostedAndGivenAnId, TypedForAnotherPartner };
    for (const Since since : {Since::Posted, Since::PostedAndGivenAnId, Since::TypedForAnotherPartner}) {
        SCOPED_TRACE(int(since));
        const bool anotherPartner = since == Since::TypedForAnotherPartner;
        Books old(zq, oldFolder), fresh(zq);
        old.pokladna.where(Pokladna::Cvupo == 320).edit([](Pokladna& expense) {
            expense.id.clear();
            expense.typpo.clear();
            expense.cispo = 0;
            expense.zrupo = false;
        });
        fresh.pokladna.all().remove();
        fresh.hlaknif.where(Hlaknif::Dintcis != 1).remove();
        fresh.prevedene.all().remove();
        run();
        fresh.pokladna.where(Pokladna::Cvupo == 320).edit([&](Pokladna& expense) {
            expense.id = "P_DRAWN_320";
            if (anotherPartner)
                expense.cfmpo = 55;
        });
        fresh.hlaknif.where(Hlaknif::Dintcis == 320).edit([](Hlaknif& line) { line.did = "P_DRAWN_320"; });
        fresh.prevedene.all().remove();
        const QStringList lines = journal();
        old.pokladna.where(Pokladna::Cvupo == 320).edit([&](Pokladna& expense) {
            expense.typpo = "U";
            expense.cispo = 5501;
            expense.zrupo = true;
            if (since == Since::PostedAndGivenAnId)
                expense.id = "P_GIVEN_320";
        });
        for (int time = 0; time < 2; ++time) {
            const Outcome outcome = run();
            QStringList copies;
            for (const Pokladna& expense : fresh.pokladna.where(Pokladna::Cvupo == 320).rows())
                copies << expense.id;
            const bool told = std::ranges::any_of(outcome.notices, [](const QString& notice) {
                return notice.contains("jeden z nich zrušte:") && notice.contains("pokladna P1, doklad 320");
            });
            EXPECT_EQ(told, since == Since::PostedAndGivenAnId) << time;
            if (anotherPartner) {
                EXPECT_EQ(copies.size(), 2) << time;
            } else if (since == Since::PostedAndGivenAnId) {
                EXPECT_THAT(copies, testing::UnorderedElementsAre("P_GIVEN_320", "P_DRAWN_320")) << time;
            } else {
                EXPECT_THAT(copies, ElementsAre("P_DRAWN_320")) << time;
                EXPECT_EQ(journal(), lines) << time;
            }
        }
    }
}

TEST_F(Documents, KnowTheCopiesThatThePreviousVersionGaveIdsOfItsOwnHoweverTheyWereCorrectedSince)
{
    // Before an open invoice 9 of no ID, the old year holds one alike that it settled. The previous version made the
    // ID of a cash document of its type and symbol too, and counted alike invoices only among those that came over.
    Books old(zq, oldFolder);
    for (const bool settled : {true, false})
        old.faktury.append({.obdfa = Period(201111),
                            .sbofa = 9,
                            .drufa = "OF",
                            .smefa = "O",
                            .casfa = Decimal(700),
                            .zbyfa = Decimal(settled ? 0 : 700),
                            .zrufa = settled,
                            .zucfa = true});
    run();
    Books fresh(zq);
    fresh.pokladna.edit(*fresh.pokladna.find(Pokladna::Cvupo == 320), [](Pokladna& expense) {
        expense.id = "P_WOG6BG7VA";
        expense.caspov = Decimal(310);
    });
    fresh.hlaknif.where(Hlaknif::Dintcis == 320).edit([](Hlaknif& line) { line.did = "P_WOG6BG7VA"; });
    fresh.faktury.edit(*fresh.faktury.find(Faktury::Sbofa == 9), [](Faktury& invoice) {
        invoice.id = "O_9K4BLRQ47";
        invoice.casfa = Decimal(710);
    });
    const QStringList lines = journal();
    run();
    QStringList expenses, invoices;
    for (const Pokladna& row : fresh.pokladna.where(Pokladna::Cvupo == 320).rows())
        expenses << row.id + " " + row.caspov.toString(0);
    for (const Faktury& row : fresh.faktury.where(Faktury::Sbofa == 9).rows())
        invoices << row.id + " " + row.casfa.toString(0);
    EXPECT_THAT(expenses, ElementsAre("P_WOG6BG7VA 310"));
    EXPECT_THAT(invoices, ElementsAre("O_9K4BLRQ47 710"));
    EXPECT_EQ(journal(), lines);
}

TEST_F(Documents, KeepASplitCashDocumentWhoseLinesHaveNoIdsBesideTheOthers)
{
    Books old(zq, oldFolder);
    addTakenSplit(old.pokladna, old.hlaknif, "P_OLD_", 200, false);
    addTakenSplit(books.pokladna, books.hlaknif, "P_NEW_", 200, false);
    // Without IDs to hold them by, both stay whole, on a second run too.
    for (int time = 0; time < 2; ++time) {
        run();
        QStringList rows;
        for (const Pokladna& row : Books(zq).pokladna.rows())
            rows << QString::number(row.cvupo) + u'<' + row.idh;
        EXPECT_THAT(rows, testing::UnorderedElementsAre("319<", "320<", "340<", "340<P_OLD_HEAD", "340<P_OLD_HEAD",
                                                        "340<", "340<P_NEW_HEAD", "340<P_NEW_HEAD"));
    }
}

TEST_F(Documents, KeepEachLineOfASplitCashDocumentWithItsHeader)
{
    // Both folders took the split document from one file; one of its lines was mended in the new folder since.
    Books old(zq, oldFolder);
    addTakenSplit(old.pokladna, old.hlaknif, "P_OLD_");
    addTakenSplit(books.pokladna, books.hlaknif, "P_NEW_", 210);

    run();
    std::set<QString> ids;
    const std::vector<Pokladna> rows = Books(zq).pokladna.where(Pokladna::Cvupo == 340).rows();
    for (const Pokladna& row : rows)
        ids.insert(row.id);
    Decimal lines;
    for (const Pokladna& row : rows) {
        if (!row.idh.isEmpty()) {
            EXPECT_TRUE(ids.contains(row.idh)) << row.id.toStdString() << " of " << row.idh.toStdString();
            lines += row.caspov;
        }
    }
    // Neither folder's document can be told for the other's: both stay whole.
    EXPECT_EQ(ids.size(), 6);
    EXPECT_EQ(lines, 610);
}

TEST_F(Documents, KeepTheInvoicesTypedInTheNewFolderBesideTheOldOnes)
{
    Books old(zq, oldFolder);
    old.fakturyr.append({.cisfa = 71, .kodfa = "OLD00001"});
    old.doklfr.append({.md = Decimal(71), .koddo = "OLD00001"});
    old.fakturyd.append({.cisfa = 72});
    books.fakturyr.append({.cisfa = 81, .kodfa = "NEW00001"});
    books.doklfr.append({.md = Decimal(81), .koddo = "NEW00001"});
    books.doklfr.append({.md = Decimal(82), .koddo = "NEW00001"});

    for (int time = 0; time < 2; ++time) {
        run();
        Books fresh(zq);
        QStringList invoices, lines;
        for (const Fakturyr& invoice : fresh.fakturyr.rows())
            invoices << invoice.kodfa.trimmed() + ' ' + QString::number(invoice.cisfa);
        for (const Doklfr& row : fresh.doklfr.rows())
            lines << row.koddo.trimmed() + ' ' + row.md.toString();
        EXPECT_THAT(invoices, ElementsAre("OLD00001 71", "NEW00001 81")) << time;
        EXPECT_THAT(lines, ElementsAre("OLD00001 71,00", "NEW00001 81,00", "NEW00001 82,00")) << time;
        EXPECT_EQ(fresh.fakturyd.count(), 1) << "a row without a link code comes over once, by its values";
    }
}

TEST_F(Documents, BringNoBufferedInvoiceAgainThatTheNewFolderStoredSinceTheFirstRun)
{
    Books old(zq, oldFolder);
    old.fakturyd.append({.drufa = "DF",
                         .cisfa = 5501,
                         .casfa = Decimal(900),
                         .duzpfa = QDate(2011, 12, 28),
                         .cfmfa = 12,
                         .kodfa = "OLD00002"});
    old.doklfd.append({.md = Decimal(900), .koddo = "OLD00002"});
    old.fakturyd.append({.drufa = "DF", .cisfa = 5502, .casfa = Decimal(300), .kodfa = "OLD00003"});
    old.doklfd.append({.md = Decimal(300), .koddo = "OLD00003"});
    run();
    // Stored in the new folder, the invoice leaves the buffer for the register, with its lines. The other one's lines
    // were cleared there, to be posted anew.
    Books fresh(zq);
    const Fakturyr buffered = *fresh.fakturyd.find(Fakturyr::Kodfa == "OLD00002");
    fresh.faktury.append({.id = "D_STORED_01",
                          .obdfa = Period(201201),
                          .sbofa = 3,
                          .drufa = "DF",
                          .smefa = "D",
                          .cisfa = buffered.cisfa,
                          .casfa = buffered.casfa,
                          .duzpfa = buffered.duzpfa,
                          .zucfa = true,
                          .cfmfa = buffered.cfmfa});
    fresh.fakturyd.where(Fakturyr::Kodfa == "OLD00002").remove();
    fresh.doklfd.all().remove();

    run();
    EXPECT_EQ(fresh.fakturyd.count(), 1);
    EXPECT_EQ(fresh.doklfd.count(), 0);
    EXPECT_EQ(fresh.faktury.where(Faktury::Cisfa == 5501).count(), 1);
}

TEST_F(Documents, BringNoBufferedInvoiceAgainThatTheNewYearDeletedSinceTheFirstRun)
{
    Books old(zq, oldFolder), fresh(zq);
    const std::tuple<Table<Fakturyr>*, Table<Doklfr>*, Table<Fakturyr>*, Table<Doklfr>*> buffers[] = {
        {&old.fakturyr, &old.doklfr, &fresh.fakturyr, &fresh.doklfr},
        {&old.fakturyd, &old.doklfd, &fresh.fakturyd, &fresh.doklfd},
        {&old.fakturyn, &old.doklfn, &fresh.fakturyn, &fresh.doklfn}};
    const auto buffer = [](Table<Fakturyr>& invoices, Table<Doklfr>& lines, const QString& code, int amount,
                           int symbol) {
        invoices.append({.drufa = "OF", .cisfa = symbol, .casfa = Decimal(amount), .kodfa = code});
        lines.append({.md = Decimal(amount), .koddo = code});
    };
    for (const auto& [invoices, lines, freshInvoices, freshLines] : buffers) {
        // The imported one to be deleted has no symbol.
        buffer(*invoices, *lines, "OLD00001", 100, invoices == &old.fakturyn ? 0 : 100);
        buffer(*invoices, *lines, "OLD00002", 200, 200);
    }
    run();
    // The new year deletes the first waiting invoice with its lines; the old year types a third one.
    for (const auto& [invoices, lines, freshInvoices, freshLines] : buffers) {
        ASSERT_EQ(freshInvoices->count(), 2);
        freshInvoices->where(Fakturyr::Kodfa == "OLD00001").remove();
        freshLines->where(Doklfr::Koddo == "OLD00001").remove();
        freshInvoices->pack();
        buffer(*invoices, *lines, "OLD00003", 300, 300);
    }
    run();
    for (const auto& [invoices, lines, freshInvoices, freshLines] : buffers) {
        SCOPED_TRACE(freshInvoices->name().toStdString());
        QStringList codes;
        for (const Fakturyr& row : freshInvoices->rows())
            codes << row.kodfa;
        for (const Doklfr& row : freshLines->rows())
            codes << row.koddo + " line";
        codes.sort();
        EXPECT_THAT(codes, ElementsAre("OLD00002", "OLD00002 line", "OLD00003", "OLD00003 line"));
    }
}

TEST_F(Documents, DropTheBufferedCopyOfAnInvoiceThatTheOldFolderStoredSinceTheFirstRun)
{
    Books old(zq, oldFolder);
    const Fakturyr waiting{.drufa = "DF",
                           .cisfa = 5501,
                           .casfa = Decimal(900),
                           .prifa = QDate(2011, 12, 28),
                           .cfmfa = 12,
                           .kodfa = "OLD00002"};
    old.fakturyd.append(waiting);
    old.doklfd.append({.md = Decimal(900), .koddo = "OLD00002"});
    old.pdp_fd.append({.druh = "F", .did = "OLD00002", .id_pln = 1, .zaklad = 900});
    old.fakturyd.append({.drufa = "DF", .cisfa = 5502, .casfa = Decimal(300), .cfmfa = 12, .kodfa = "OLD00003"});
    run();
    // The old folder stores the first one into its register, open, after the new folder took a copy of its buffer.
    old.faktury.append({.id = "D_STORED_01",
                        .obdfa = Period(201112),
                        .sbofa = 3,
                        .drufa = "DF",
                        .smefa = "D",
                        .cisfa = waiting.cisfa,
                        .casfa = waiting.casfa,
                        .zbyfa = waiting.casfa,
                        .prifa = waiting.prifa,
                        .zucfa = true,
                        .cfmfa = waiting.cfmfa});
    old.fakturyd.where(Fakturyr::Kodfa == "OLD00002").remove();
    old.doklfd.all().remove();
    old.pdp_fd.all().remove();

    run();
    Books fresh(zq);
    QStringList buffered;
    for (const Fakturyr& row : fresh.fakturyd.rows())
        buffered << row.kodfa.trimmed();
    EXPECT_THAT(buffered, ElementsAre("OLD00003"));
    EXPECT_EQ(fresh.doklfd.count(), 0);
    EXPECT_EQ(fresh.pdp_fd.count(), 0);
    EXPECT_EQ(fresh.faktury.where(Faktury::Cisfa == 5501).count(), 1);
}

TEST_F(Documents, NameAnInvoiceThatBothYearsStoredSinceTheFirstRun)
{
    // The first run brought the waiting invoice into the new buffer; then each year stored it into its register, each
    // under its own number and posted. Neither copy can go without its postings: both stay, and the box names them.
    Books old(zq, oldFolder);
    const Fakturyr waiting{.drufa = "DF",
                           .cisfa = 5501,
                           .casfa = Decimal(900),
                           .prifa = QDate(2011, 12, 28),
                           .cfmfa = 12,
                           .kodfa = "OLD00002"};
    old.fakturyd.append(waiting);
    run();
    const auto stored = [&](Books& books, const QString& id, Period period, int number) {
        books.faktury.append({.id = id,
                              .obdfa = period,
                              .sbofa = number,
                              .drufa = "DF",
                              .smefa = "D",
                              .cisfa = waiting.cisfa,
                              .casfa = waiting.casfa,
                              .zbyfa = waiting.casfa,
                              .prifa = waiting.prifa,
                              .zucfa = true,
                              .cfmfa = waiting.cfmfa});
        books.fakturyd.all().remove();
    };
    Books fresh(zq);
    stored(old, "D_STORED_OLD", Period(201112), 7);
    stored(fresh, "D_STORED_NEW", Period(201201), 3);
    for (int time = 0; time < 2; ++time) {
        const Outcome outcome = run();
        EXPECT_EQ(fresh.faktury.where(Faktury::Cisfa == 5501).count(), 2) << time;
        ASSERT_EQ(outcome.notices.size(), 1) << time;
        EXPECT_TRUE(outcome.notices[0].endsWith(
            "zrušte:\n\nfaktura DF 7 období 2011/12, VS 5501, 900,00 a faktura DF 3 období 2012/01, VS 5501, 900,00"))
            << outcome.notices[0].toStdString();
    }
}

TEST_F(Documents, NameTheWaitingInvoicesThatTheRegistersHoldAlready)
{
    // Typed into each year's buffer, each an invoice that the other year's register holds: the one in the new buffer
    // goes, as the old year's books have it, and the old one does not come over, as the new register has it. The box
    // after the run names both.
    Books old(zq, oldFolder);
    const QDate received(2011, 12, 28);
    const auto stored = [&](Books& into, int symbol, Period period) {
        into.faktury.append({.obdfa = period,
                             .sbofa = 40 + symbol % 10,
                             .drufa = "DF",
                             .smefa = "D",
                             .cisfa = symbol,
                             .casfa = Decimal(900),
                             .zrufa = true,
                             .prifa = received,
                             .zucfa = true,
                             .cfmfa = 12});
    };
    stored(old, 5501, Period(201112));
    books.fakturyd.append(
        {.drufa = "DF", .cisfa = 5501, .casfa = Decimal(900), .prifa = received, .cfmfa = 12, .kodfa = "NEW00001"});
    stored(books, 5502, Period(201201));
    old.fakturyd.append(
        {.drufa = "DF", .cisfa = 5502, .casfa = Decimal(900), .prifa = received, .cfmfa = 12, .kodfa = "OLD00001"});
    const Outcome outcome = run();
    EXPECT_EQ(Books(zq).fakturyd.count(), 0);
    EXPECT_THAT(outcome.notices,
                ElementsAre(QString("Z rozpracovaných faktur nového roku byly vyřazeny faktury, které starý rok "
                                    "mezitím uložil do knihy faktur:\n\nDF, VS 5501, firma 12, 900,00"),
                            QString("Rozpracované faktury starého roku, které kniha faktur nového roku již obsahuje, "
                                    "nebyly převedeny:\n\nDF, VS 5502, firma 12, 900,00")));
}

TEST_F(Documents, BringAnInvoiceCorrectedInEitherBufferSinceTheFirstRunOnce)
{
    // Corrected, a row takes a new link code, and its lines with it. The new folder keeps its own row.
    for (const bool inOld : {true, false}) {
        SCOPED_TRACE(inOld ? "corrected in the old folder" : "corrected in the new folder");
        Books old(zq, oldFolder), fresh(zq);
        for (Books* books : {&old, &fresh}) {
            books->fakturyd.all().remove();
            books->doklfd.all().remove();
        }
        old.fakturyd.append({.drufa = "DF", .cisfa = 5501, .casfa = Decimal(900), .cfmfa = 12, .kodfa = "OLD00002"});
        old.doklfd.append({.md = Decimal(900), .koddo = "OLD00002"});
        run();
        Books& corrected = inOld ? old : fresh;
        corrected.fakturyd.all().edit([](Fakturyr& row) {
            row.ad1fa = "Opraveno";
            row.kodfa = "NEW00009";
        });
        corrected.doklfd.all().edit([](Doklfr& line) { line.koddo = "NEW00009"; });

        run();
        QStringList buffered, lines;
        for (const Fakturyr& row : fresh.fakturyd.rows())
            buffered << row.kodfa.trimmed();
        for (const Doklfr& line : fresh.doklfd.rows())
            lines << line.koddo.trimmed();
        EXPECT_THAT(buffered, ElementsAre(inOld ? "OLD00002" : "NEW00009"));
        EXPECT_THAT(lines, ElementsAre(inOld ? "OLD00002" : "NEW00009"));
    }
}

TEST_F(Documents, KeepTheNewFoldersOwnCopyOfTheNumberAndDayOfAnOldOneWithoutAnId)
{
    // Both folders issued invoice 212010 on one day, to two customers; the copies have no IDs.
    const QDate day(2012, 1, 3);
    Books(zq, oldFolder)
        .opisy.append({.dru = "F", .dat = day, .cis = 212010, .ocastka = Decimal(500), .ocfm = 1, .odatpl = day});
    books.opisy.append({.dru = "F", .dat = day, .cis = 212010, .ocastka = Decimal(700), .ocfm = 2, .odatpl = day});
    for (int time = 0; time < 2; ++time) {
        run();
        QStringList copies;
        for (const Opisy& copy : Books(zq).opisy.rows())
            copies << QString::number(copy.ocfm);
        EXPECT_THAT(copies, ElementsAre("1", "2")) << time;
    }
}

TEST_F(Documents, BringNoCopyOfAnIssuedDocumentAgainThatTheNewYearDeletedSinceTheFirstRun)
{
    // Two copies of January, one of them without an ID; the new year deletes both, and the old year issues a third.
    const QDate day(2012, 1, 3);
    Books old(zq, oldFolder), fresh(zq);
    old.opisy.append({.id = "R_COPY_0001",
                      .dru = "F",
                      .dat = day,
                      .cis = 212010,
                      .ocastka = Decimal(500),
                      .ocfm = 1,
                      .odatpl = day});
    old.opisy.append({.dru = "F", .dat = day, .cis = 212011, .ocastka = Decimal(600), .ocfm = 1, .odatpl = day});
    run();
    ASSERT_EQ(fresh.opisy.count(), 2);
    fresh.opisy.all().remove();
    fresh.opisy.pack();
    old.opisy.append({.dru = "F", .dat = day, .cis = 212012, .ocastka = Decimal(700), .ocfm = 1, .odatpl = day});
    run();
    QStringList copies;
    for (const Opisy& copy : fresh.opisy.rows())
        copies << QString::number(copy.cis);
    EXPECT_THAT(copies, ElementsAre("212012"));
}

TEST_F(Documents, BringACopyOfAnIssuedDocumentOnceThatTheOldYearGaveAnIdBetweenTwoRuns)
{
    const QDate day(2012, 1, 3);
    // The old year's repair of IDs gives every copy a new one, whether it had one or not. A record of an earlier
    // version kept no digest of a copy with an ID.
    struct Case {
        QString idBefore;
        bool deletedHere;
        bool withoutDigests = false;
        bool changedHere = false;
    };
    for (const auto& [idBefore, deletedHere, withoutDigests, changedHere] :
         {Case{{}, false}, Case{{}, true}, Case{"R_COPY_0001", false}, Case{"R_COPY_0001", true},
          Case{"R_COPY_0001", false, true}, Case{"R_COPY_0001", false, true, true},
          Case{"R_COPY_0001", false, false, true}}) {
        SCOPED_TRACE((idBefore.isEmpty() ? "without an ID, " : "with an ID, ") +
                     std::string(deletedHere ? "deleted in the new year" : "kept in the new year") +
                     (changedHere ? ", changed there" : "") + (withoutDigests ? ", kept without digests" : ""));
        Books old(zq, oldFolder), fresh(zq);
        old.opisy.all().remove();
        fresh.opisy.all().remove();
        fresh.prevedene.all().remove();
        old.opisy.append(
            {.id = idBefore, .dru = "F", .dat = day, .cis = 212011, .ocastka = Decimal(600), .ocfm = 1, .odatpl = day});
        run();
        ASSERT_EQ(fresh.opisy.count(), 1);
        if (deletedHere)
            fresh.opisy.all().remove();
        if (changedHere)
            fresh.opisy.all().edit([](Opisy& copy) {
                copy.ocastka = Decimal(650);
                copy.ocfm = 2;
            });
        if (withoutDigests)
            fresh.prevedene.where(Prevedene::Druh == "O" && Prevedene::Id == "").remove();
        old.opisy.all().edit([](Opisy& copy) { copy.id = "R_GAINED_01"; });
        // It renames the rows of the other books at the same time.
        giveOtherIdsToInvoicesAndBankItems();
        old.pokladna.all().edit([&](Pokladna& document) {
            document.id = "P_GIVEN_" + QString::number(repairs) + "_" + QString::number(document.cvupo);
        });
        for (int time = 0; time < 2; ++time) {
            run();
            EXPECT_EQ(fresh.opisy.count(), deletedHere ? 0 : 1) << time;
            if (changedHere) {
                EXPECT_EQ(fresh.opisy.where(Opisy::Ocastka == Decimal(650)).count(), 1) << "the change stays, " << time;
            }
        }
    }
}

TEST_F(Documents, BringACopyThatTheOldYearIssuedUnderTheNumberOfOneItDeletedWithoutRepairingIds)
{
    // The old year deletes a brought copy and issues another under its kind and number; the new year keeps its copy of
    // the deleted one. No repair of IDs ran: another brought copy, a cash document or an invoice keeps its ID, or the
    // record knows the copy here by its digest. The cash documents tell it also where the next runs carry the invoices
    // alone, and the invoices where the desks hold nothing that the last run kept.
    const QDate day(2012, 1, 3);
    struct Case {
        bool anotherKept;
        bool withoutDigests;
        bool cashKept = false;
        bool invoicesKept = false;
        bool invoicesAloneAfter = false;
    };
    for (const auto& [anotherKept, withoutDigests, cashKept, invoicesKept, invoicesAloneAfter] :
         {Case{false, true, true}, Case{true, false}, Case{true, true}, Case{false, false},
          Case{false, true, false, true}, Case{false, true, true, false, true}}) {
        SCOPED_TRACE(std::string(anotherKept ? "another kept" : "alone") + (withoutDigests ? ", no digests" : "") +
                     (cashKept ? ", cash kept" : "") + (invoicesKept ? ", invoices kept" : "") +
                     (invoicesAloneAfter ? ", invoices alone after" : ""));
        Books old(zq, oldFolder), fresh(zq);
        old.opisy.all().remove();
        fresh.opisy.all().remove();
        fresh.prevedene.all().remove();
        old.pokladna.all().edit([&](Pokladna& document) {
            document.id = cashKept ? "P_KEPT_" + QString::number(document.cvupo) : QString();
        });
        old.opisy.append({.id = "R_DELETED",
                          .dru = "F",
                          .dat = day,
                          .cis = 212011,
                          .ocastka = Decimal(600),
                          .ocfm = 1,
                          .odatpl = day});
        if (anotherKept)
            old.opisy.append({.id = "R_KEPT",
                              .dru = "F",
                              .dat = day,
                              .cis = 212012,
                              .ocastka = Decimal(700),
                              .ocfm = 1,
                              .odatpl = day});
        run();
        ASSERT_EQ(fresh.opisy.count(), anotherKept ? 2 : 1);
        if (withoutDigests)
            fresh.prevedene.where(Prevedene::Druh == "O" && Prevedene::Id == "").remove();
        if (!invoicesKept) {
            fresh.prevedene.where(Prevedene::Druh == "F").remove();
            fresh.prevedene.where(Prevedene::Druh == "B").remove();
        }
        old.opisy.where(Opisy::Id == "R_DELETED").remove();
        old.opisy.append({.id = "R_ISSUED",
                          .dru = "F",
                          .dat = day,
                          .cis = 212011,
                          .ocastka = Decimal(650),
                          .ocfm = 2,
                          .odatpl = day});
        for (int time = 0; time < 2; ++time) {
            run(invoicesAloneAfter);
            QStringList copies;
            for (const Opisy& copy : fresh.opisy.rows())
                copies << QString::number(copy.cis) + " " + copy.id.trimmed();
            std::ranges::sort(copies);
            QStringList expected{"212011 R_DELETED", "212011 R_ISSUED"};
            if (anotherKept)
                expected << "212012 R_KEPT";
            EXPECT_EQ(copies, expected) << time;
        }
    }
}

TEST_F(Documents, BringTheBufferedInvoicesThatTheNewRegisterHoldsNoneOf)
{
    // Unstored in the old folder: one of no symbol, and two alike of one symbol.
    Books old(zq, oldFolder);
    const QDate received(2011, 12, 28);
    old.fakturyd.append({.drufa = "DF", .casfa = Decimal(900), .prifa = received, .cfmfa = 12, .kodfa = "OLD00002"});
    for (const char* code : {"OLD00003", "OLD00004"})
        old.fakturyd.append(
            {.drufa = "DF", .cisfa = 5502, .casfa = Decimal(300), .prifa = received, .cfmfa = 12, .kodfa = code});
    // The new register holds another of the same supplier, amount and day, of no symbol, and one of the two alike.
    for (const auto& [symbol, amount] : {std::pair(0, 900), std::pair(5502, 300)})
        books.faktury.append({.obdfa = Period(201201),
                              .sbofa = 3 + symbol,
                              .drufa = "DF",
                              .smefa = "D",
                              .cisfa = symbol,
                              .casfa = Decimal(amount),
                              .prifa = received,
                              .zucfa = true,
                              .cfmfa = 12});
    const Outcome outcome = run();
    QStringList waiting;
    for (const Fakturyr& row : Books(zq).fakturyd.rows())
        waiting << row.kodfa.trimmed();
    EXPECT_THAT(waiting, ElementsAre("OLD00002", "OLD00004"));
    // The one of no symbol may be the stored one: the user is told.
    EXPECT_THAT(outcome.notices,
                ElementsAre(testing::_, QString("Rozpracované faktury starého roku bez variabilního symbolu byly "
                                                "převedeny, ač kniha faktur nového roku obsahuje fakturu téže firmy, "
                                                "částky a data. Je-li to tatáž faktura, z rozpracovaných ji vyřaďte:"
                                                "\n\nDF, VS 0, firma 12, 900,00")));
}

TEST_F(Documents, BringTheReverseChargeSuppliesOfTheUnstoredInvoicesOnce)
{
    Books old(zq, oldFolder);
    old.fakturyr.append({.cisfa = 73, .pdp_ano = true, .kodfa = "OLD00003"});
    for (const int base : {700, 300})
        old.pdp_fr.append({.druh = "F", .did = "OLD00003", .id_pln = 1, .zaklad = base});
    for (int runs = 1; runs <= 2; ++runs) {
        run();
        QStringList waiting;
        for (const PdpZaz& supply : Books(zq).pdp_fr.rows())
            waiting << supply.did.trimmed() + ' ' + QString::number(supply.zaklad);
        EXPECT_THAT(waiting, ElementsAre("OLD00003 700", "OLD00003 300")) << runs;
    }
}

TEST_F(Documents, ReopenAUniversalReceiptThatAPairingUsed)
{
    Books old(zq, oldFolder);
    old.pokladna.edit(*old.pokladna.find(Pokladna::Cvupo == 319), [](Pokladna& receipt) {
        receipt.typpo = "";
        receipt.id = "P_RECEIPT_1";
        receipt.zbypo = Decimal();
    });
    old.plafa.append({.zidpl = "P_RECEIPT_1", .zplatba = "P", .zcaspl = Decimal(6000)});
    // The expense has no ID: its pairings are found by its period, desk and number.
    for (int part = 0; part < 2; ++part)
        old.plafa.append({.zplatba = "P",
                          .zobdpl = Period(201201),
                          .zoznpl = "P1",
                          .zcvupl = 320,
                          .zcaspl = Decimal(-150),
                          .zcasplm = Decimal(-1)});
    // The expense was paid in euros from a foreign-currency desk.
    old.pokladna.edit(*old.pokladna.find(Pokladna::Cvupo == 320), [](Pokladna& expense) {
        expense.cizmpo = true;
        expense.menapo = "EUR";
    });
    run();
    const Pokladna receipt = *Books(zq).pokladna.find(Pokladna::Cvupo == 319);
    EXPECT_EQ(receipt.zbypo, Decimal(6000));
    EXPECT_EQ(receipt.zbypom, Decimal(6000)) << "a crown receipt owes as much in its currency";
    EXPECT_FALSE(receipt.zrupo);
    const Pokladna expense = *Books(zq).pokladna.find(Pokladna::Cvupo == 320);
    EXPECT_EQ(expense.zbypo, Decimal(-300));
    EXPECT_EQ(expense.zbypom, Decimal(-2));
    EXPECT_FALSE(expense.zrupo);
}

/// Receipt 322 paired 400 of its 1 000, and the January closing moved its rest of 600 to the interim account;
/// receipt 323 paired nothing, and the closing moved all of it.
class ClosedInJanuary : public Documents {
protected:
    ClosedInJanuary()
    {
        books.pokl.edit(*books.pokl.find(Pokl::Drupo == "P1"), [](Pokl& desk) {
            desk.uctpo = 21100;
            desk.stapop = 39501;
        });
        Books old(zq, oldFolder);
        for (const auto& [number, id, rest] :
             {std::tuple(322, "P_CLOSED_01", 600), std::tuple(323, "P_CLOSED_02", 500)})
            old.pokladna.append({.id = id,
                                 .obdpo = Period(201201),
                                 .cvupo = number,
                                 .oznpo = "P1",
                                 .caspop = Decimal(number == 322 ? 1000 : rest),
                                 .zbypo = Decimal(rest),
                                 .stapo = true,
                                 .anupo = 39501,
                                 .zbypom = Decimal(rest)});
        old.plafa.append({.zidpl = "P_CLOSED_01", .zplatba = "P", .zobdpl = Period(201201), .zcaspl = Decimal(400)});
        const auto cashLine = [](qint64 number, const QString& id, int account, int md, int dal,
                                 const QString& invoice) {
            return Hlaknif{.obdobi = Period(201201),
                           .ucet = account,
                           .md = Decimal(md),
                           .dal = Decimal(dal),
                           .dtyp = "PP",
                           .ddruh = "P1",
                           .dobdobi = Period(201201),
                           .dintcis = number,
                           .did = id,
                           .styp = invoice};
        };
        old.hlaknif.append(cashLine(322, "P_CLOSED_01", 21100, 400, 0, "FO"));
        old.hlaknif.append(cashLine(322, "P_CLOSED_01", 21100, 600, 0, ""));
        old.hlaknif.append(cashLine(322, "", 39501, 0, 600, ""));
        old.hlaknif.append(cashLine(323, "P_CLOSED_02", 21100, 500, 0, ""));
        old.hlaknif.append(cashLine(323, "P_CLOSED_02", 39501, 0, 500, ""));
    }

    void expectBroughtBackOnce()
    {
        for (int time = 0; time < 2; ++time) {
            run();
            Books fresh(zq);
            const Pokladna paired = *fresh.pokladna.find(Pokladna::Cvupo == 322);
            EXPECT_EQ(std::tuple(paired.zbypo, paired.zrupo, paired.stapo, paired.anupo),
                      std::tuple(Decimal(1000), false, false, 21100))
                << time;
            const Pokladna whole = *fresh.pokladna.find(Pokladna::Cvupo == 323);
            EXPECT_EQ(std::tuple(whole.zbypo, whole.stapo, whole.anupo), std::tuple(Decimal(500), true, 39501))
                << "its closing's lines hold all of it on the interim account " << time;
            EXPECT_EQ(journal().filter("PP322").size(), 0) << time;
            EXPECT_EQ(journal().filter("PP323").size(), 2) << time;
        }
    }
};

TEST_F(ClosedInJanuary, AReceiptPairedBeforeTheClosingComesBackToItsDesk)
{
    expectBroughtBackOnce();
}

TEST_F(ClosedInJanuary, AReceiptPairedBeforeTheClosingComesBackToItsDeskBesideTheNewFoldersOwn)
{
    books.pokladna.append(
        {.id = "P_NEW_0001", .obdpo = Period(201201), .cvupo = 1, .oznpo = "P1", .caspov = Decimal(5)});
    expectBroughtBackOnce();
}

TEST_F(Documents, GiveOldInvoicesBackWhatTheNewYearsPaymentsTook)
{
    payInJanuary();
    run();
    Books fresh(zq);
    const Faktury a = *fresh.faktury.find(Faktury::Id == "O_INVOICE_A");
    EXPECT_EQ(a.zbyfa, Decimal(5000));
    EXPECT_EQ(a.zbyfar, Decimal(5000));
    EXPECT_FALSE(a.zrufa);
    const auto b = fresh.faktury.find(Faktury::Sbofa == 4);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->zbyfa, Decimal(2000));
    EXPECT_EQ(b->zbyfam, Decimal(2000));
    EXPECT_FALSE(b->zrufa);
    EXPECT_TRUE(b->zucfa);
    EXPECT_EQ(fresh.pokladna.find(Pokladna::Cvupo == 321)->zbypo, Decimal(1000));
    EXPECT_EQ(fresh.platby.find(Platby::Cvupl == 1002)->zbypl, Decimal(2000));
}

TEST_F(Documents, LeaveOldInvoicesPaidWhereTheirPaymentsStayBehind)
{
    payInJanuary();
    run(true);
    Books fresh(zq);
    EXPECT_EQ(fresh.faktury.find(Faktury::Id == "O_INVOICE_A")->zbyfa, Decimal(4000));
    EXPECT_FALSE(fresh.faktury.find(Faktury::Sbofa == 4));
}

TEST_F(Documents, OweAgainWhatTheOldFolderWroteOffReturnedOrSetOffInJanuary)
{
    // In the old folder in January: January's H of 800 (its own line comes over) and November's K of 500 were written
    // off, December's J, written off in December, was returned to the saldo, October's L of 700 was set off whole and
    // 150 of December's M of 400. Those saldo lines stay behind, so the new year owes as the journal it gets does: H,
    // K, L and M whole, J nothing; run twice, it is the same.
    Books old(zq, oldFolder);
    struct Case {
        const char* id;
        int period, number, amount, remainder;
        const char* kind;
        int january;
    };
    for (const Case& each :
         {Case{"O_INVOICE_H", 201201, 18, 800, 0, "U", 800}, Case{"O_INVOICE_K", 201111, 9, 500, 0, "U", 500},
          Case{"O_INVOICE_J", 201112, 7, 300, 300, "U", -300}, Case{"O_INVOICE_L", 201110, 5, 700, 0, "Z", 700},
          Case{"O_INVOICE_M", 201112, 11, 400, 250, "Z", 150}}) {
        old.faktury.append({.id = each.id,
                            .obdfa = Period(each.period),
                            .sbofa = each.number,
                            .drufa = "OF",
                            .smefa = "O",
                            .casfa = Decimal(each.amount),
                            .zbyfa = Decimal(each.remainder),
                            .zrufa = each.remainder == 0,
                            .zucfa = true});
        Plafa saldo{.zobd = Period(201201),
                    .zplatba = each.kind,
                    .zidfa = each.id,
                    .zsmefa = "O",
                    .zobdfa = Period(each.period),
                    .zdrufa = "OF",
                    .zsbofa = each.number,
                    .zcasfa = Decimal(each.january)};
        old.plafa.append(saldo);
        if (each.id == std::string_view("O_INVOICE_J")) {
            saldo.zobd = Period(201112);
            saldo.zcasfa = Decimal(each.amount);
            old.plafa.append(saldo);
        }
        Hlaknif own = line("FO", "OF", Period(each.period), each.number, each.amount, each.id);
        own.dal = Decimal(each.january);
        own.md = Decimal();
        own.dtyp = "UC";
        own.ddruh.clear();
        own.dintcis = 0;
        own.did.clear();
        own.obdobi = Period(201201);
        own.styp = "FO";
        own.sdruh = "OF";
        own.sobdobi = Period(each.period);
        own.sintcis = each.number;
        own.sid = each.id;
        old.hlaknif.append(own);
        if (each.period == 201201)
            old.hlaknif.append(line("FO", "OF", Period(each.period), each.number, each.amount, each.id));
    }
    for (int runs = 1; runs <= 2; ++runs) {
        run();
        Books fresh(zq);
        EXPECT_FALSE(fresh.hlaknif.where(Hlaknif::Dtyp == "UC").exists()) << "no step carries saldo lines";
        EXPECT_FALSE(fresh.plafa.where(Plafa::Zplatba == "U" || Plafa::Zplatba == "Z").exists());
        const auto now = [&](const char* id) {
            const auto row = fresh.faktury.find(Faktury::Id == id);
            return row ? std::tuple(row->zbyfa, row->zbyfar, row->zrufa) : std::tuple(Decimal(-1), Decimal(-1), false);
        };
        EXPECT_EQ(now("O_INVOICE_H"), std::tuple(Decimal(800), Decimal(), false)) << runs;
        EXPECT_EQ(now("O_INVOICE_K"), std::tuple(Decimal(500), Decimal(500), false)) << runs;
        EXPECT_EQ(now("O_INVOICE_J"), std::tuple(Decimal(), Decimal(), true)) << runs;
        EXPECT_EQ(now("O_INVOICE_L"), std::tuple(Decimal(700), Decimal(700), false)) << runs;
        EXPECT_EQ(now("O_INVOICE_M"), std::tuple(Decimal(400), Decimal(400), false)) << runs;
    }
}

/// Invoices of both sides on their own accounts, 311 and 321, posted in the old year, and settled in its January in
/// every way the old folder knows: the new year's bank item and receipt, a December bank item, a write-off, an offset,
/// a return to the saldo and the revaluation of a currency invoice.
class SettledInJanuaryOnTheirAccounts : public Documents {
protected:
    SettledInJanuaryOnTheirAccounts()
    {
        Books old(zq, oldFolder);
        struct Invoice {
            const char* id;
            const char* side;
            int period, number, amount, currency, remainder;
        };
        // What each owed at the old year's end, as its December lines leave it, and what January left of it.
        for (const Invoice& each :
             {Invoice{"Y_BANK", "O", 201111, 41, 5000, 0, 3000}, Invoice{"Y_CASH", "O", 201112, 42, 1000, 0, 0},
              Invoice{"Y_OLDITEM", "O", 201111, 43, 1000, 0, 0}, Invoice{"Y_WRITE_OFF", "O", 201111, 44, 800, 0, 0},
              Invoice{"Y_SET_OFF", "O", 201110, 45, 700, 0, 0}, Invoice{"Y_RETURNED", "O", 201112, 46, 300, 0, 300},
              Invoice{"Y_REVALUED", "D", 201112, 47, 2400, 100, 2500},
              Invoice{"Y_SUPPLIER", "D", 201112, 48, 500, 0, 0}}) {
            const bool foreign = each.currency != 0;
            old.faktury.append({.id = each.id,
                                .obdfa = Period(each.period),
                                .sbofa = each.number,
                                .drufa = QString(each.side) + "F",
                                .smefa = each.side,
                                .casfa = Decimal(each.amount),
                                .zbyfa = Decimal(each.remainder),
                                .zrufa = each.remainder == 0,
                                .zucfa = true,
                                .cizmfa = foreign,
                                .menafa = foreign ? "EUR" : "",
                                .casmfa = Decimal(each.currency),
                                .zbyfam = foreign ? Decimal(each.currency) : Decimal(each.remainder)});
            Hlaknif own =
                line(QString("F") + each.side, QString(each.side) + "F", Period(each.period), each.number, 0, each.id);
            own.ucet = accountOf(each.side);
            (each.side == QString("O") ? own.md : own.dal) = Decimal(each.amount);
            old.hlaknif.append(own);
        }
        // J was written off in December.
        settle("Y_RETURNED", "UC", {}, Period(201112), 0, 300, Period(201112));

        // In January: the new year's bank item pays 2 000 of Y_BANK and all of Y_SUPPLIER, its receipt all of Y_CASH,
        // a December bank item all of Y_OLDITEM; Y_WRITE_OFF is written off, Y_SET_OFF set off, Y_RETURNED returned
        // to the saldo, and the revaluation adds 100 crowns to Y_REVALUED.
        old.platby.append({.id = "B_Y_JANUARY",
                           .obdpl = Period(201201),
                           .banpl = "KB",
                           .cvupl = 2001,
                           .caspl = Decimal(1500),
                           .zrupl = true});
        old.pokladna.append({.obdpo = Period(201201),
                             .cvupo = 330,
                             .oznpo = "P1",
                             .typpo = "F",
                             .caspop = Decimal(1000),
                             .zrupo = true});
        settle("Y_BANK", "BP", "B_Y_JANUARY", Period(201201), 2001, 2000);
        settle("Y_SUPPLIER", "BV", "B_Y_JANUARY", Period(201201), 2001, 500);
        settle("Y_CASH", "PP", {}, Period(201201), 330, 1000);
        settle("Y_OLDITEM", "BP", "B_Y_DECEMBER", Period(201112), 12002, 1000);
        settle("Y_WRITE_OFF", "UC", {}, Period(201201), 0, 800);
        settle("Y_SET_OFF", "UC", {}, Period(201201), 0, 700, Period(201201), "Z");
        settle("Y_RETURNED", "UC", {}, Period(201201), 0, -300);
        settle("Y_REVALUED", "UC", {}, Period(201201), 0, -100);
    }

    static int accountOf(const QString& side) { return side == "O" ? 311 : 321; }

    /// A line settling the invoice by `amount` on its account, of the document of `type` in `period`, with its row of
    /// the pairing log, logged in `logged`.
    void settle(const char* id, const QString& type, const QString& payment, Period period, int number, int amount,
                Period logged = Period(201201), const QString& saldoKind = "U")
    {
        Books old(zq, oldFolder);
        const Faktury invoice = *old.faktury.find(Faktury::Id == id);
        const bool bySaldo = type == "UC";
        const QString kind = bySaldo ? QString() : type.startsWith(u'B') ? QString("KB") : QString("P1");
        Hlaknif settling = line(type, kind, period, bySaldo ? 0 : number, 0, payment, "F" + invoice.smefa);
        settling.obdobi = logged;
        settling.ucet = accountOf(invoice.smefa);
        (invoice.smefa == "O" ? settling.dal : settling.md) = Decimal(amount);
        settling.sdruh = invoice.drufa;
        settling.sobdobi = invoice.obdfa;
        settling.sintcis = invoice.sbofa;
        settling.sid = invoice.id;
        old.hlaknif.append(settling);
        old.plafa.append({.zobd = logged,
                          .zidpl = payment,
                          .zplatba = bySaldo ? saldoKind : type.left(1),
                          .zobdpl = bySaldo ? Period() : period,
                          .zoznpl = kind,
                          .zcvupl = number,
                          .zcaspl = Decimal(amount),
                          .zidfa = invoice.id,
                          .zsmefa = invoice.smefa,
                          .zobdfa = invoice.obdfa,
                          .zdrufa = invoice.drufa,
                          .zsbofa = invoice.sbofa,
                          .zcasfa = Decimal(amount),
                          .zcasfam = invoice.cizmfa ? Decimal() : Decimal(amount)});
    }

    /// The account's balance on the invoices' side: the old year's lines up to its end, then the new folder's of the
    /// new year.
    Decimal ledger(const QString& side)
    {
        const int account = accountOf(side);
        Decimal balance;
        const auto add = [&](const Hlaknif& row) { balance += side == "O" ? row.md - row.dal : row.dal - row.md; };
        for (const Hlaknif& row : Books(zq, oldFolder).hlaknif.where(Hlaknif::Ucet == account).rows())
            if (row.obdobi < Period(201201))
                add(row);
        for (const Hlaknif& row : Books(zq).hlaknif.where(Hlaknif::Ucet == account).rows())
            if (row.obdobi >= Period(201201))
                add(row);
        return balance;
    }

    /// What the new register's invoices of the side owe.
    Decimal owed(const QString& side)
    {
        Decimal sum;
        for (const Faktury& invoice : Books(zq).faktury.where(Faktury::Smefa == side).rows())
            if (invoice.id.startsWith(u"Y_"))
                sum += invoice.zbyfa;
        return sum;
    }
};

TEST_F(SettledInJanuaryOnTheirAccounts, LeaveTheNewRegisterOwingWhatTheNewLedgerHolds)
{
    for (int runs = 1; runs <= 2; ++runs) {
        run();
        for (const QString side : {"O", "D"})
            EXPECT_EQ(owed(side), ledger(side)) << side.toStdString() << " run " << runs;
        // The new pairing log is the new year's own; what settled an invoice since the year's start is logged by the
        // old year's payments whose January lines came over.
        Books fresh(zq);
        EXPECT_FALSE(fresh.plafa.where(Plafa::Zidfa != "O_INVOICE_G").exists());
        const TakenFromInvoices logged(Books(zq, oldFolder).plafa.rows(), [](const Plafa& pairing) {
            return pairing.zplatba == "B" && pairing.zobdpl < Period(201201) && pairing.zobd >= Period(201201);
        });
        for (const Faktury& invoice : fresh.faktury.rows()) {
            if (invoice.id.startsWith(u"Y_")) {
                EXPECT_EQ(invoice.zbyfar - invoice.zbyfa, logged.of(invoice).crowns)
                    << invoice.id.toStdString() << " run " << runs;
            }
        }
    }
}

/// A December bank item and a December receipt, which stay in the old year, paired in January: the bank item 2 000 of
/// the January invoice C and all 1 000 of invoice E of November, the receipt 500 of C. Their January lines stay
/// theirs; no payment of the new year redoes them.
class PairedInJanuaryByTheOldYear : public Documents {
protected:
    PairedInJanuaryByTheOldYear()
    {
        Books old(zq, oldFolder);
        old.faktury.append({.id = "O_INVOICE_E",
                            .obdfa = Period(201111),
                            .sbofa = 7,
                            .drufa = "OF",
                            .smefa = "O",
                            .casfa = Decimal(1000),
                            .zrufa = true,
                            .zucfa = true});
        const Plafa ofC{.zobd = Period(201201), .zobdfa = Period(201201), .zdrufa = "OF", .zsbofa = 17};
        Plafa bankC = ofC, cashC = ofC;
        bankC.zidpl = "B_DECEMBER1";
        bankC.zplatba = "B";
        bankC.zobdpl = Period(201112);
        bankC.zoznpl = "KB";
        bankC.zcvupl = 12001;
        bankC.zsmefa = "O";
        bankC.zcaspl = bankC.zcasfa = Decimal(2000);
        cashC.zplatba = "P";
        cashC.zobdpl = Period(201112);
        cashC.zoznpl = "P1";
        cashC.zcvupl = 300;
        cashC.zsmefa = "O";
        cashC.zcaspl = cashC.zcasfa = Decimal(500);
        old.plafa.append(bankC);
        old.plafa.append(cashC);
        old.plafa.append({.zobd = Period(201201),
                          .zidpl = "B_DECEMBER1",
                          .zplatba = "B",
                          .zobdpl = Period(201112),
                          .zoznpl = "KB",
                          .zcvupl = 12001,
                          .zcaspl = Decimal(1000),
                          .zidfa = "O_INVOICE_E",
                          .zsmefa = "O",
                          .zcasfa = Decimal(1000)});
        // The receipt's line, of older data, names its document by its place alone.
        for (const auto& [type, kind, number, amount, id] :
             {std::tuple("BP", "KB", 12001, 2000, "B_DECEMBER1"), std::tuple("BP", "KB", 12001, 1000, "B_DECEMBER1"),
              std::tuple("PP", "P1", 300, 500, "")}) {
            Hlaknif paired = line(type, kind, Period(201112), number, amount, id, "FO");
            paired.obdobi = Period(201201);
            old.hlaknif.append(paired);
        }
    }

    QStringList pairingLines() { return journal().filter(QRegularExpression("^(BP12001|PP300)")); }
};

TEST_F(PairedInJanuaryByTheOldYear, ComeOverWithTheirInvoicesPaidByThem)
{
    run();
    Books fresh(zq);
    const Faktury c = *fresh.faktury.find(Faktury::Sbofa == 17);
    EXPECT_EQ(c.zbyfa, Decimal(3500));
    EXPECT_EQ(c.zbyfam, Decimal(3500));
    EXPECT_FALSE(c.zrufa);
    // E, open at the year's end, opens the year owing what it owed then, and is settled by the bank item's lines.
    const auto e = fresh.faktury.find(Faktury::Id == "O_INVOICE_E");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->zbyfar, Decimal(1000));
    EXPECT_EQ(e->zbyfa, Decimal());
    EXPECT_TRUE(e->zrufa);
    EXPECT_THAT(pairingLines(), ElementsAre("BP12001+", "BP12001+", "PP300-"));

    run();
    EXPECT_EQ(fresh.faktury.find(Faktury::Sbofa == 17)->zbyfa, Decimal(3500));
    EXPECT_EQ(fresh.faktury.where(Faktury::Id == "O_INVOICE_E").count(), 1);
    EXPECT_EQ(pairingLines().size(), 3) << "a second run takes them once";
}

TEST_F(PairedInJanuaryByTheOldYear, SettleTheInvoicesOfAnEarlierRunWhenTheyComeOnASecondOne)
{
    // The first run came before the old year paired anything in January.
    Books old(zq, oldFolder);
    const std::vector<Plafa> pairings = old.plafa.rows();
    const std::vector<Hlaknif> lines = old.hlaknif.where(Hlaknif::Dobdobi < Period(201201)).rows();
    old.plafa.all().remove();
    old.hlaknif.where(Hlaknif::Dobdobi < Period(201201)).remove();
    old.faktury.edit(*old.faktury.find(Faktury::Id == "O_INVOICE_E"), [](Faktury& e) {
        e.zbyfa = Decimal(1000);
        e.zrufa = false;
    });
    run();
    Books fresh(zq);
    EXPECT_EQ(fresh.faktury.find(Faktury::Id == "O_INVOICE_E")->zbyfa, Decimal(1000));

    old.faktury.edit(*old.faktury.find(Faktury::Id == "O_INVOICE_E"), [](Faktury& e) {
        e.zbyfa = Decimal();
        e.zrufa = true;
    });
    for (Plafa pairing : pairings) {
        pairing.recno = 0;
        old.plafa.append(pairing);
    }
    for (Hlaknif line : lines) {
        line.recno = 0;
        old.hlaknif.append(line);
    }
    run();
    const Faktury e = *fresh.faktury.find(Faktury::Id == "O_INVOICE_E");
    EXPECT_EQ(std::tuple(e.zbyfa, e.zbyfar, e.zrufa), std::tuple(Decimal(), Decimal(1000), true));
    const Faktury c = *fresh.faktury.find(Faktury::Sbofa == 17);
    EXPECT_EQ(std::tuple(c.zbyfa, c.zrufa), std::tuple(Decimal(3500), false));
    EXPECT_EQ(pairingLines().size(), 3);

    run();
    EXPECT_EQ(fresh.faktury.find(Faktury::Sbofa == 17)->zbyfa, Decimal(3500)) << "a third run changes nothing";
    EXPECT_EQ(fresh.faktury.find(Faktury::Id == "O_INVOICE_E")->zbyfa, Decimal());
}

TEST_F(PairedInJanuaryByTheOldYear, AnOldInvoiceOfARunWithoutTheBankIsNotSettledTwiceByALaterFullRun)
{
    // E owed 1 500 at the year's end; the bank item's 1 000 in January left 500, and so the old folder holds it.
    Books(zq, oldFolder).faktury.edit(*Books(zq, oldFolder).faktury.find(Faktury::Id == "O_INVOICE_E"), [](Faktury& e) {
        e.casfa = Decimal(1500);
        e.zbyfa = Decimal(500);
        e.zrufa = false;
    });
    run(true);
    Books fresh(zq);
    EXPECT_EQ(fresh.faktury.find(Faktury::Id == "O_INVOICE_E")->zbyfa, Decimal(500));
    run();
    const Faktury e = *fresh.faktury.find(Faktury::Id == "O_INVOICE_E");
    EXPECT_EQ(std::tuple(e.zbyfa, e.zbyfar, e.zrufa), std::tuple(Decimal(500), Decimal(1500), false))
        << "the January 1 000 is taken once, and the year opens with what E owed at its end";
    EXPECT_EQ(pairingLines().size(), 3);
    run();
    EXPECT_EQ(fresh.faktury.find(Faktury::Id == "O_INVOICE_E")->zbyfa, Decimal(500)) << "a third run changes nothing";
}

TEST_F(PairedInJanuaryByTheOldYear, StayBehindWithTheirPairingsWhereTheirStepsDoNotRun)
{
    run(true);
    EXPECT_EQ(Books(zq).faktury.find(Faktury::Sbofa == 17)->zbyfa, Decimal(6000));
    EXPECT_FALSE(Books(zq).faktury.find(Faktury::Id == "O_INVOICE_E"));
    EXPECT_THAT(pairingLines(), testing::IsEmpty());
}

TEST_F(Documents, CountLinesWhoseDocumentIsMissing)
{
    Books(zq, oldFolder).hlaknif.append(line("PV", "P1", Period(201202), 999, 1));
    Books(zq, oldFolder).hlaknif.append(line("FO", "OF", Period(201203), 999, 1));
    // Receipt 319 has that place, but an expense's line is not its own.
    Books(zq, oldFolder).hlaknif.append(line("PV", "P1", Period(201201), 319, 1));
    const Outcome outcome = run();
    EXPECT_EQ(outcome.cashMisses, 2);
    EXPECT_EQ(outcome.invoiceMisses, 1);
    const auto missing = [&] {
        return journal().count("PV999-") + journal().count("PV319-") + journal().count("FO999-");
    };
    EXPECT_EQ(missing(), 3);
    run();
    EXPECT_EQ(missing(), 3) << "a second run takes them once";
}

/// With false the old year has no cash documents of January, so that its cash lines are copied within the database.
class LinesOfDocumentsThatStayBehind : public Documents, public testing::WithParamInterface<bool> {};

TEST_P(LinesOfDocumentsThatStayBehind, ComeOverOnceWhenRunTwice)
{
    Books old(zq, oldFolder);
    if (!GetParam())
        old.pokladna.all().remove();
    // January lines of a December receipt and of invoice B, paid in the old year: neither document comes over.
    old.pokladna.append(
        {.id = "P_DECEMBER1", .obdpo = Period(201112), .cvupo = 300, .oznpo = "P1", .caspop = Decimal(50)});
    Hlaknif december = line("PP", "P1", Period(201201), 300, 50, "P_DECEMBER1");
    december.dobdobi = Period(201112);
    old.hlaknif.append(december);
    Hlaknif paid = line("FO", "OF", Period(201201), 4, 20, "O_INVOICE_B");
    paid.dobdobi = Period(201110);
    old.hlaknif.append(paid);

    for (int time = 0; time < 2; ++time) {
        run();
        Books fresh(zq);
        EXPECT_EQ(fresh.hlaknif.where(Hlaknif::Did == "P_DECEMBER1").count(), 1) << time;
        EXPECT_EQ(fresh.hlaknif.where(Hlaknif::Did == "O_INVOICE_B").count(), 1) << time;
    }
}

INSTANTIATE_TEST_SUITE_P(WithinTheDatabaseOrRowByRow, LinesOfDocumentsThatStayBehind, testing::Bool());

TEST_F(Documents, FindTheCopiedCashDocumentsOfLinesThatComeOverOneByOne)
{
    // A line of the new folder without a document's ID keeps the old lines from being copied within the database.
    books.hlaknif.append(line("UC", "", Period(201201), 0, 7));
    const Outcome outcome = run();
    EXPECT_EQ(outcome.cashMisses, 0);
    EXPECT_EQ(journal().count("PV320+"), 2);
}

/// With true the new folder also holds a journal line without an ID, so that the old lines come over one by one.
class OwnCashDocuments : public Documents, public testing::WithParamInterface<bool> {};

TEST_P(OwnCashDocuments, GiveTheirIdsToNoOldLine)
{
    // Expense 5 was typed in the new folder; the old year's line of its place lost its own document there.
    books.pokladna.append(
        {.id = "P_OWN_00005", .obdpo = Period(201201), .cvupo = 5, .oznpo = "P1", .caspov = Decimal(40)});
    if (GetParam())
        books.hlaknif.append(line("UC", "", Period(201201), 0, 7));
    Books(zq, oldFolder).hlaknif.append(line("PV", "P1", Period(201201), 5, 1));
    const Outcome outcome = run();
    EXPECT_EQ(outcome.cashMisses, 1);
    EXPECT_EQ(journal().count("PV5-"), 1);
    EXPECT_EQ(journal().count("PV320+"), 2) << "the carried documents still give their IDs";
}

INSTANTIATE_TEST_SUITE_P(WithinTheDatabaseOrRowByRow, OwnCashDocuments, testing::Bool());

/// Old cash documents that all have their IDs, so that their lines find them among the old documents while these are
/// copied. With true the first of two documents of one place has its desk written too long, which cuts it to the
/// place of the other, and the lines find it among the copies.
class CashDocumentsWithIds : public Documents, public testing::WithParamInterface<bool> {};

TEST_P(CashDocumentsWithIds, GiveTheirIdsToTheLinesOfTheirPlaceAndKind)
{
    {
        Books old(zq, oldFolder);
        old.pokladna.append({.id = "P_DECEMBER1", .obdpo = Period(201112), .cvupo = 321, .oznpo = "P1"});
        old.pokladna.append({.id = "P_FIRST_322", .obdpo = Period(201201), .cvupo = 322, .oznpo = "P1"});
        old.pokladna.append({.id = "P_OTHER_322", .obdpo = Period(201201), .cvupo = 322, .oznpo = "P1"});
        // A January line of the December expense, which does not come over: its line does, without it.
        Hlaknif december = line("PV", "P1", Period(201201), 321, 1);
        december.dobdobi = Period(201112);
        old.hlaknif.append(december);
        old.hlaknif.append(line("PV", "P1", Period(201201), 322, 1));
        // Receipt 319 has that place, but an expense's line is not its own.
        old.hlaknif.append(line("PV", "P1", Period(201201), 319, 1));
    }
    {
        test::BareDatabase old(oldFolder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
        old.run("UPDATE POKLADNA SET ID = 'P_RECEIPT_1' WHERE CVUPO = 319");
        old.run("UPDATE POKLADNA SET ID = 'P_EXPENSE_1' WHERE CVUPO = 320");
        if (GetParam())
            old.run("UPDATE POKLADNA SET OZNPO = 'P1X' WHERE ID = 'P_FIRST_322'");
    }
    const Outcome outcome = run();
    EXPECT_EQ(outcome.cashMisses, 2);
    QStringList ids;
    for (const Hlaknif& carried : Books(zq).hlaknif.where(startsWith(Hlaknif::Dtyp, "P")).rows())
        ids << QString::number(carried.dintcis) + ":" + carried.did;
    EXPECT_THAT(ids, ElementsAre("320:P_EXPENSE_1", "320:P_EXPENSE_1", "321:", "322:P_FIRST_322", "319:"));
}

INSTANTIATE_TEST_SUITE_P(AsTheyWereOrCut, CashDocumentsWithIds, testing::Bool());

TEST_F(Documents, StopWithNothingWrittenForANumberWithoutRoom)
{
    Store& store = station.store;
    store.drop(oldFolder, "PLATBY");
    store.create(oldFolder, "PLATBY",
                 {{.name = "ID", .width = 11},
                  {.name = "OBDPL", .type = FieldType::Number, .width = 6, .period = true},
                  {.name = "BANPL", .width = 2},
                  {.name = "CVUPL", .type = FieldType::Number, .width = 8}});
    AnyTable items = store.table({oldFolder}, "PLATBY");
    items.appendRecord({.values = {Value("B_WIDE_NUMB"), Value(Period(201201)), Value("KB"), Value(12345678)}});
    const auto invoicesBefore = books.faktury.count();
    try {
        run();
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Převod nebyl proveden: soubor PLATBY, věta 1, položka CVUPL.");
    }
    EXPECT_EQ(Books(zq).faktury.count(), invoicesBefore);
    EXPECT_EQ(Books(zq).platby.rows()[0].id, "B_PAYS_G_01");
}

TEST_F(Documents, RoundANumberOfAnOlderLayoutBeforeTryingItsWidth)
{
    Store& store = station.store;
    const auto oldItems = [&](std::initializer_list<const char*> amounts) {
        store.drop(oldFolder, "PLATBY");
        store.create(oldFolder, "PLATBY",
                     {{.name = "OBDPL", .type = FieldType::Number, .width = 6, .period = true},
                      {.name = "CASPL", .type = FieldType::Number, .width = 18, .decimals = 3}});
        AnyTable items = store.table({oldFolder}, "PLATBY");
        for (const char* amount : amounts)
            items.appendRecord({.values = {Value(Period(201201)), Value(*Decimal::parse(QString(amount)))}});
    };
    // Thirteen whole digits and two decimals, one whole digit fewer below zero.
    oldItems({"9999999999999.994", "-999999999999.994", "9999999999999.995"});
    try {
        run();
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Převod nebyl proveden: soubor PLATBY, věta 3, položka CASPL.");
    }
    oldItems({"9999999999999.994", "-999999999999.994"});
    run();
    std::vector<QString> amounts;
    for (const Platby& item : Books(zq).platby.where(Platby::Id != "B_PAYS_G_01").rows())
        amounts.push_back(item.caspl.toString());
    EXPECT_THAT(amounts, ElementsAre("9999999999999,99", "-999999999999,99"));
    oldItems({"-999999999999.995"});
    EXPECT_THROW(run(), Refusal);
}

/// Texts that another program wrote into the old database beyond their fields' widths. With true the new folder holds
/// a cash document of the new year and a journal line without an ID, so that the rows pass one by one.
class OverlongTexts : public Documents, public testing::WithParamInterface<bool> {};

TEST_P(OverlongTexts, AreCutToTheirWidthsOnEitherWayOfCopying)
{
    {
        test::BareDatabase old(oldFolder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
        old.run("UPDATE POKLADNA SET NAZ2PO = 'Žluťoučký kůň úpěl ďábelské ódy' WHERE CVUPO = 320");
        old.run("UPDATE HLAKNIF SET POZN = 'Úhrada za opravu střech dílny ve Žďáru' WHERE DINTCIS = 320");
    }
    if (GetParam()) {
        books.pokladna.append({.id = "P_OWN_00001", .obdpo = Period(201201), .cvupo = 1, .oznpo = "P2"});
        books.hlaknif.append(line("UC", "", Period(201201), 0, 7));
    }
    run();
    Books fresh(zq);
    EXPECT_EQ(fresh.pokladna.find(Pokladna::Cvupo == 320)->naz2po, "Žluťoučký kůň úpěl ďábelské ód");
    const auto lines = fresh.hlaknif.where(Hlaknif::Dintcis == 320).rows();
    ASSERT_EQ(lines.size(), 2u);
    for (const Hlaknif& carried : lines)
        EXPECT_EQ(carried.pozn, "Úhrada za opravu střech dílny") << "cut to 30 characters, then its blank dropped";
}

INSTANTIATE_TEST_SUITE_P(WithinTheDatabaseOrRowByRow, OverlongTexts, testing::Bool());

/// A value that another program wrote into the old database and that its new field cannot hold, and the refusal.
struct Misfit {
    std::string sql;
    QString refusal;
};

/// Each case on either way of copying: with true the rows pass one by one, as for OverlongTexts.
class Misfits : public Documents, public testing::WithParamInterface<std::tuple<Misfit, bool>> {};

TEST_P(Misfits, StopTheRunWithNothingWritten)
{
    const auto& [misfit, oneByOne] = GetParam();
    if (oneByOne) {
        books.pokladna.append({.id = "P_OWN_00001", .obdpo = Period(201201), .cvupo = 1, .oznpo = "P2"});
        books.hlaknif.append(line("UC", "", Period(201201), 0, 7));
    }
    const auto state = [&] {
        QStringList rows;
        for (const QString name : {"FAKTURY", "POKLADNA", "PLATBY", "HLAKNIF"})
            station.store.table({books.folder}, name).forEachRecord({.withDeleted = true}, [&](const Record& row) {
                QStringList values;
                for (const Value& value : row.values)
                    values << value.toString();
                rows << name + ":" + values.join(u'|');
            });
        return rows;
    };
    const QStringList before = state();
    test::BareDatabase(oldFolder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE).run(misfit.sql);
    try {
        run();
        FAIL() << misfit.sql;
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), misfit.refusal) << misfit.sql;
    }
    EXPECT_EQ(state(), before) << misfit.sql;
}

INSTANTIATE_TEST_SUITE_P(
    OnEitherWayOfCopying, Misfits,
    testing::Combine(
        testing::Values(
            // An amount one digit too wide, in the second of two lines of the expense.
            Misfit{"UPDATE HLAKNIF SET MD = 1000000000000000 WHERE _recno = 6",
                   "Převod nebyl proveden: soubor HLAKNIF, věta 6, položka MD."},
            // A negative amount gives a digit to its sign.
            Misfit{"UPDATE POKLADNA SET CASPOV = -100000000000000 WHERE CVUPO = 320",
                   "Převod nebyl proveden: soubor POKLADNA, věta 2, položka CASPOV."},
            // Neither a text nor a real is one of the stored numbers, and neither is a text in a date.
            Misfit{"UPDATE POKLADNA SET CVUPO = 'tři sta dvacet' WHERE CVUPO = 320",
                   "Převod nebyl proveden: soubor POKLADNA, věta 2, položka CVUPO."},
            Misfit{"UPDATE HLAKNIF SET DAL = 12.5 WHERE _recno = 5",
                   "Převod nebyl proveden: soubor HLAKNIF, věta 5, položka DAL."},
            Misfit{"UPDATE POKLADNA SET DATPO = 'včera' WHERE CVUPO = 319",
                   "Převod nebyl proveden: soubor POKLADNA, věta 1, položka DATPO."},
            // Of the first row, the field that its layout gives first.
            Misfit{"UPDATE POKLADNA SET DATPO = 'včera', CVUPO = 1e20",
                   "Převod nebyl proveden: soubor POKLADNA, věta 1, položka CVUPO."},
            // Each fits, but the payment of an invoice is opened again for their difference, which does not.
            Misfit{"UPDATE POKLADNA SET CASPOP = 999999999999999, CASPOV = -1 WHERE CVUPO = 319",
                   "Převod nebyl proveden: soubor POKLADNA, věta 1, položka ZBYPO."},
            // Invoices and bank items always pass one by one.
            Misfit{"UPDATE FAKTURY SET CASFA = 1000000000000000 WHERE SBOFA = 6",
                   "Převod nebyl proveden: soubor FAKTURY, věta 4, položka CASFA."},
            Misfit{"UPDATE PLATBY SET CASPL = 'pět set'",
                   "Převod nebyl proveden: soubor PLATBY, věta 1, položka CASPL."}),
        testing::Bool()));

TEST_F(Documents, StopWithNothingWrittenWhereTheOldYearLacksADocumentTable)
{
    const auto state = [&] {
        Books fresh(zq);
        return QString("%1 %2 %3 %4")
            .arg(fresh.faktury.count())
            .arg(fresh.pokladna.count())
            .arg(fresh.platby.count())
            .arg(fresh.hlaknif.count());
    };
    const QString before = state();
    Options options = Options::of(turnOfYear(defaultNewYear));
    options.structures = options.codeLists = false;
    options.oldFolder = "ob2011w/cis";
    const Folders folders = checkedFolders(station, options);
    for (const QString name : {"POKLADNA", "HLAKNIF", "PLATBY", "FAKTURY"}) {
        station.store.drop(oldFolder, name);
        for (const auto& step : std::initializer_list<std::function<void()>>{
                 [&] { preview(zq, options, folders); }, [&] { transfer(zq, options, folders, {}); }}) {
            try {
                step();
                ADD_FAILURE() << name.toStdString();
            } catch (const Refusal& refusal) {
                EXPECT_EQ(refusal.text(), "Soubor ve starém roce ob2011w/cis/" + name + " nebyl nalezen !");
            }
        }
        EXPECT_EQ(state(), before) << name.toStdString();
        // Only its absence matters to the next case.
        station.store.create(oldFolder, name, soubory(name)->fields());
    }
}

TEST_F(Documents, FinishARestoreKilledInEitherFolderBeforeTheRunOrStop)
{
    // A restore of each folder was killed while its layouts took their places, the old ones waiting beside them.
    for (const QString& folder : {oldFolder, books.folder}) {
        formats::writeBytes(folder + "/r0.yaml", "new");
        formats::writeBytes(folder + "/r0.yaml.pred_obnovou", "old");
        formats::writeBytes(folder + "/OBNOVA.pred_obnovou", "placing\n1 r0.yaml");
    }
    run();
    for (const QString& folder : {oldFolder, books.folder}) {
        EXPECT_EQ(test::readFile(folder + "/r0.yaml"), "old") << folder.toStdString();
        EXPECT_FALSE(QFile::exists(folder + "/OBNOVA.pred_obnovou")) << folder.toStdString();
    }

    // One that cannot be finished now, a folder in the way of its file, stops the run with nothing written.
    formats::writeBytes(oldFolder + "/a.yaml.pred_obnovou", "old");
    QDir(oldFolder).mkpath("a.yaml/taken");
    formats::writeBytes(oldFolder + "/OBNOVA.pred_obnovou", "placing\n1 a.yaml");
    const qint64 invoices = Books(zq).faktury.count();
    EXPECT_EQ(test::refusalOf([&] { run(); }),
              "Obnova dat ve složce " + station.path("ob2011w/cis") + " nebyla dokončena. Převod nebyl proveden.");
    EXPECT_EQ(Books(zq).faktury.count(), invoices);
}

TEST_F(Documents, StopWithNothingWrittenWhenTheDesktopSessionEndsDuringTheRun)
{
    // The session ends once the cash documents have come over.
    struct EndingSession : test::Recorder {
        void hold(const QString& text, int) override
        {
            if (text == "BANKA")
                std::raise(SIGTERM);
        }
    } session;
    interaction.target = &session;
    platform::quitOnTermination();
    // As when the application goes: the signal's handling is the process's own again.
    const auto restore = qScopeGuard([&] {
        qDeleteAll(qApp->findChildren<QSocketNotifier*>());
        interaction.target = nullptr;
    });
    EXPECT_THROW(run(), ProgramEnd);
    EXPECT_EQ(Books(zq).pokladna.count(), 0);
    EXPECT_THAT(invoiceNumbers(), ElementsAre(1));
    EXPECT_EQ(Books(zq).hlaknif.count(), 5);
}

TEST_F(Documents, GoOnWithoutOldCopiesOfIssuedDocuments)
{
    books.opisy.append({.id = "OWN_COPY_01"});
    station.store.drop(oldFolder, "OPISY");
    Options options = Options::of(turnOfYear(defaultNewYear));
    options.structures = options.codeLists = false;
    options.oldFolder = "ob2011w/cis";
    EXPECT_THAT(preview(zq, options, checkedFolders(station, options)).missingTables, ElementsAre());
    run();
    EXPECT_THAT(invoiceNumbers(), ElementsAre(5, 17, 6, 1));
    EXPECT_EQ(Books(zq).opisy.row().id, "OWN_COPY_01");
}

TEST_F(Documents, HoldBothFoldersWhileTheOutcomeLives)
{
    test::Workstation second(*this);
    const auto opens = [&](const QString& folder) {
        try {
            Books(second.zq, folder).faktury.open();
            return true;
        } catch (const Refusal&) {
            return false;
        }
    };
    std::optional<Outcome> outcome = run();
    EXPECT_FALSE(opens(books.folder));
    EXPECT_FALSE(opens(oldFolder));
    outcome.reset();
    EXPECT_TRUE(opens(books.folder));
    EXPECT_TRUE(opens(oldFolder));
}

TEST_F(Documents, WarnOfUnpostedDocumentsOfTheOldYear)
{
    Books old(zq, oldFolder);
    old.pokladna.append({.obdpo = Period(201112), .cvupo = 300, .oznpo = "P1", .caspop = Decimal(5)});
    old.faktury.append({.obdfa = Period(201112), .sbofa = 9, .drufa = "OF", .smefa = "O", .casfa = Decimal(5)});
    EXPECT_THAT(documentWarnings(old, Period(201201), true, true),
                ElementsAre("V pokladně jsou nazaúčtované platby a neproběhla uzáverka !",
                            "Ve fakturách jsou nezaúčtované faktury !"));
}

} // namespace
} // namespace obrix::novyr

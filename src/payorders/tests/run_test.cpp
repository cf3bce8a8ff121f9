#include "framework/formats/files.h"
#include "payorders/commands.h"
#include "payorders/rules/export_settings.h"
#include "payorders/rules/other_payments.h"
#include "payorders/rules/run.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"

#include <QDir>
#include <gmock/gmock.h>

namespace obrix::payorders {
namespace {

using testing::ElementsAre;

struct PaymentOrders : test::FormTest {
    PaymentOrders()
    {
        clock.time = QDateTime(QDate(2012, 3, 5), QTime(9, 0));
        station.datum = QDate(2012, 3, 6);
        books.drufakt.where(Drufakt::Drufa == "DF").edit([](Drufakt& type) { type.konfa = 308; });
        QDir(startFolder.path()).mkdir("BANKA");
    }
    ~PaymentOrders() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    Nastimp addExport(int format, const QString& name, const QString& options, const QString& pattern = {})
    {
        ExportOptions set;
        set.skbuct = options;
        set.skbinp = 7;
        return books.nastimp.append({.nazev = name,
                                     .typimp = 3,
                                     .druhimp = format,
                                     .soubvf = startFolder.path() + "/BANKA/",
                                     .soubuc = pattern,
                                     .popis = optionsText(set, format)});
    }

    Faktury supplierInvoice(qint64 symbol, const char* amount, const QString& account, QDate due)
    {
        return test::addInvoice(books, {.smefa = "D",
                                        .cisfa = symbol,
                                        .casfa = *Decimal::parse(QString(amount)),
                                        .datfa = due,
                                        .ad1fa = "Dodavatel " + QString::number(symbol),
                                        .uctfa = account});
    }

    test::User& start() { return user.run(addCommands, "ppriks"); }
    Faktury stored(const Faktury& invoice) { return books.faktury.read(invoice.recno); }
    QByteArray file(const QString& name) { return formats::readBytes(startFolder.path() + "/BANKA/" + name); }

    test::GridUser grid{user};
};

TEST_F(PaymentOrders, WritesTheAboFileAndMarksTheOrderedInvoices)
{
    addExport(Abo, "KB", "1000000005/0100");
    const Faktury first = supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    const Faktury second = supplierInvoice(4712, "5000", "300000002/0300", QDate(2012, 3, 20));

    start();
    EXPECT_EQ(user.value("Export:"), "KB");
    EXPECT_THAT(grid.rows(), ElementsAre("N|10.03.2012|12 100,00|4711|Dodavatel 4711|19-2000000018/0800|308|DF|1|",
                                         "N|20.03.2012|5 000,00|4712|Dodavatel 4712|300000002/0300|308|DF|2|"));
    grid.click(0, "Ano");
    user.press(Qt::Key_Return).press(Qt::Key_Space);
    grid.fill(1, "Částka", "2000");
    EXPECT_TRUE(user.sees("14 100,00"));
    user.page("Jiné platby");
    test::GridUser others(user);
    others.fill(0, "Částka", "750,50");
    others.fill(0, "Účet příjemce", "55500002/0600");
    others.fill(0, "Var.s.", "99");
    EXPECT_TRUE(user.sees("14 850,50"));
    user.click("Generovat soubor plateb");
    EXPECT_EQ(user.value("Číslo účetního souboru:"), "007");
    user.click("OK").yes("Proběhlo vytváření souboru bez chyb ?").ok("Vybrané faktury byly označeny jako uhrazené");
    user.finish();

    const QByteArray expected = "UHL1050312                              000999000000000000\r\n"
                                "1 1501 007000 0100\r\n"
                                "2 1000000005 1485050 060312\r\n"
                                "55500002 75050 99 06000000 0\r\n"
                                "19-2000000018 1210000 4711 08000308 0\r\n"
                                "300000002 200000 4712 03000308 0\r\n"
                                "3 +\r\n"
                                "5 +\r\n";
    EXPECT_EQ(file("BANKA.TXT").toStdString(), expected.toStdString());
    EXPECT_TRUE(stored(first).plcfa);
    EXPECT_EQ(stored(first).splfa, QDate(2012, 3, 6));
    EXPECT_FALSE(stored(second).plcfa);
    EXPECT_EQ(stored(second).cplfa, Decimal(2000));
    EXPECT_FALSE(books.uhradyo.all().exists());

    const QString archive = startFolder.path() + "/#PRIKAZY/120305.pkb";
    const std::vector<Uhradyo> archived = readPkb(archive);
    ASSERT_EQ(archived.size(), 3u);
    EXPECT_EQ(archived[0].cisfa, 4711);
    EXPECT_EQ(archived[2].zbyfa, *Decimal::parse(QString("750,50")));
    EXPECT_EQ(loadPkb(books, archived, station.datum), 3);
    loadPkb(books, readPkb(archive), station.datum);
    EXPECT_EQ(books.uhradyo.all().count(), 3);
    books.uhradyo.zap();

    const PaymentRun next = startRun(books);
    ASSERT_EQ(next.invoices.size(), 1u);
    EXPECT_EQ(next.invoices[0].cisfa, 4712);
    EXPECT_EQ(next.invoices[0].zbyfa, Decimal(3000));
}

} // namespace
} // namespace obrix::payorders

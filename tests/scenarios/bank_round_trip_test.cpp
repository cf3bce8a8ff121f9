// A payment order file goes to the bank, and comes back as the bank's statement of those payments: the import pays
// the invoice that the order paid whole, and leaves open what it cannot pair.
#include "bankimport/commands.h"
#include "bankimport/rules/settings.h"
#include "framework/formats/files.h"
#include "payorders/commands.h"
#include "payorders/rules/export_settings.h"
#include "payorders/rules/run.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"

#include <QDir>
#include <QRegularExpression>

namespace obrix {
namespace {

using test::journalOf;
using testing::ElementsAre;

/// Account "01", 1000000005 at KB on 22100 with 10,000.00; suppliers' invoices 4711 and 4712 of a type with constant
/// symbol 308.
struct ThroughTheBank : test::FormTest {
    ThroughTheBank()
    {
        test::useUsualSetting(books);
        clock.time = QDateTime(QDate(2012, 3, 5), QTime(9, 0));
        station.datum = QDate(2012, 3, 6);
        books.transaction([&] {
            books.drufakt.where(Drufakt::Drufa == "DF").edit([](Drufakt& type) { type.konfa = 308; });
            // The number is kept split before its last three digits: 1000000 and 5 stand for
            // 1000000005, which the export options below spell out with the bank code.
            books.uctyb.all().edit([](Uctyb& account) {
                account.druuc = "01";
                account.ucetb2 = 1000000;
                account.ucetb3 = 5;
                account.kodb = 100;
                account.uctuc = 22100;
                account.zustuc = 10000;
            });
        });
        QDir(startFolder.path()).mkdir("BANKA");
        QDir(startFolder.path()).mkdir("VYPISY");
        payorders::ExportOptions options;
        options.skbuct = "1000000005/0100";
        options.skbinp = 7;
        books.nastimp.append({.nazev = "KB",
                              .typimp = 3,
                              .druhimp = payorders::Abo,
                              .soubvf = folder("BANKA"),
                              .popis = payorders::optionsText(options, payorders::Abo)});
        books.nastimp.append(
            {.nazev = "Výpisy KB", .typimp = bankimport::bankImport, .druhimp = 1, .soubvf = folder("VYPISY")});
    }

    // Ends in a slash, so that a file name can be put straight behind it.
    QString folder(const QString& name) const { return startFolder.path() + '/' + name + '/'; }

    // `account` is the supplier's full number with its bank code, and a prefix where it has one.
    // The row given back is a copy from before the payment, so the later checks read the invoice
    // again by its recno.
    Faktury supplierInvoice(qint64 symbol, int amount, const QString& account)
    {
        return test::addInvoice(books, {.smefa = "D",
                                        .cisfa = symbol,
                                        .casfa = amount,
                                        .datfa = QDate(2012, 3, 10),
                                        .ad1fa = "Dodavatel " + QString::number(symbol),
                                        .uctfa = account});
    }

    Uctyb account() { return books.uctyb.find(Uctyb::Druuc == "01").value(); }
};

/// A 16-digit account field of the KB statement: the prefix last, the base number in the bank's order of digits.
QByteArray kbAccount(qint64 prefix, qint64 base)
{
    const QByteArray digits = QByteArray::number(base).rightJustified(10, '0');
    QByteArray field(10, '0');
    // Digit i goes to position positions[i], counted from 1. For 1000000005 the leading 1 goes to
    // position 5 and the final 5 to position 1, which gives 5000100000; the prefix follows as six
    // digits.
    const int positions[] = {5, 6, 7, 8, 9, 4, 10, 2, 3, 1};
    for (int i = 0; i < 10; ++i)
        field[positions[i] - 1] = digits[i];
    return field + QByteArray::number(prefix).rightJustified(6, '0');
}

/// The bank's statement 3 of 07.03.2012: a debit for each item line of the payment order file.
QByteArray statementOf(const QByteArray& orders)
{
    const QByteArray own = kbAccount(0, 1000000005);
    QByteArray statement = "074" + own + QByteArray("Firma").leftJustified(20) + "060312" + QByteArray(14, '0') + "+" +
                           QByteArray(14, '0') + "+" + QByteArray(30, '0') + "003070312" + QByteArray(14, ' ') + "\r\n";
    // The groups are prefix, base number, amount, variable symbol, bank code and constant symbol:
    // 08000308 splits into 0800 and 0308. A line of any other shape is skipped.
    static const QRegularExpression item(R"(^(?:(\d+)-)?(\d+) (\d+) (\d+) (\d{4})(\d{4}) 0$)");
    for (const QByteArray& line : orders.split('\n')) {
        const QRegularExpressionMatch match = item.match(QString::fromLatin1(line.trimmed()));
        if (!match.hasMatch())
            continue;
        // A missing prefix is captured as empty text, which toLongLong turns into 0, so kbAccount
        // fills its place with zeros.
        const auto number = [&](int group) { return match.captured(group).toLongLong(); };
        // The fields have fixed widths, so each number is padded with zeros on the left. The
        // amount is copied digit for digit, as both files count in hellers; the 1 behind it marks
        // a debit.
        statement += "075" + own + kbAccount(number(1), number(2)) + QByteArray(13, '0') +
                     QByteArray::number(number(3)).rightJustified(12, '0') + "1" +
                     QByteArray::number(number(4)).rightJustified(10, '0') + "00" + match.captured(5).toLatin1() +
                     match.captured(6).toLatin1() + QByteArray(10, '0') + "070312" +
                     QByteArray("Platba").leftJustified(20) + "\r\n";
    }
    return statement;
}

TEST_F(ThroughTheBank, TheOrderedPaymentsComeBackAndPayTheInvoiceOrderedWhole)
{
    const Faktury paid = supplierInvoice(4711, 12100, "19-2000000018/0800");
    const Faktury partly = supplierInvoice(4712, 5000, "300000002/0300");

    user.run(payorders::addCommands, "ppriks");
    test::GridUser invoices(user);
    // Both invoices are marked: the first keeps its whole amount, the second is cut to 2 000 of
    // its 5 000.
    invoices.click(0, "Ano").press(Qt::Key_Down).press(Qt::Key_Space);
    invoices.fill(1, "Částka", "2000");
    user.page("Jiné platby");
    test::GridUser others(user);
    others.fill(0, "Částka", "750,50");
    others.fill(0, "Účet příjemce", "55500002/0600");
    others.fill(0, "Var.s.", "99");
    user.click("Generovat soubor plateb").click("OK").yes("Proběhlo vytváření souboru bez chyb ?");
    user.ok("Vybrané faktury byly označeny jako uhrazené").finish();

    const QByteArray statement = statementOf(formats::readBytes(folder("BANKA") + "BANKA.TXT"));
    // The line break is part of the search, so that 075 inside an account or an amount is not
    // counted.
    ASSERT_EQ(statement.count("\r\n075"), 3) << statement.toStdString();
    EXPECT_TRUE(statement.contains("0755000100000000000" + QByteArray("8010200000000019")));
    formats::writeBytes(folder("VYPISY") + "kb.gpc", statement);

    user.run(bankimport::addCommands, "vstb").press(Qt::Key_Return);
    test::GridUser review(user);
    // The payment typed by hand comes first, then the two invoices. The stored items keep this
    // order, so items[1] is the one that pays 4711.
    EXPECT_THAT(review.column("Částka"), ElementsAre("-750,50", "-12 100,00", "-2 000,00"));
    EXPECT_THAT(review.column("Účet partnera"),
                ElementsAre("55500-002/0600", "19-2000000-018/0800", "300000-002/0300"));
    user.click("uložit").yes("Uložit nahrané platby do sborníku banky ?");
    user.ok("Nahrané platby byly uloženy").finish();

    const std::vector<Platby> items = books.platby.rows();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].uctpl, "19-2000000-018/0800");
    EXPECT_TRUE(items[1].zrupl);
    EXPECT_FALSE(items[0].zrupl);
    EXPECT_FALSE(items[2].zrupl);
    EXPECT_TRUE(books.faktury.read(paid.recno).zrufa);
    // The part payment is stored but not paired, so the invoice stays open with all its 5 000
    // although 2 000 has left the account.
    EXPECT_EQ(books.faktury.read(partly.recno).zbyfa, 5000);
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 22100 DAL 12100,00", "2012/03 32100 MD 12100,00"));
    // The balance moves by all three debits, 750.50 + 12100 + 2000 = 14850.50, while the journal
    // above holds the paired one alone.
    EXPECT_EQ(account().zustuc, Decimal(10000) - *Decimal::parse(QString("14850.50")));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

} // namespace
} // namespace obrix

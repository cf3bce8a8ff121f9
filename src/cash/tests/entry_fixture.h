/*
 * Prepares company books and a scripted user, so that a derived test can start an entry, type into
 * the form and compare what was stored. A test calls startEntry, drives the user and ends with
 * leave, which closes the form and looks for faults in the books. The desk and the rows are read
 * from the books at each call, so they show the state after the last save.
 */
#pragma once

#include "cash/commands.h"
#include "cash/rules/row_writer.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::cash {

/// Desk P1 with two number series and 1 000,00 in it, and a user about to enter documents.
class EntryTest : public test::FormTest {
public:
    EntryTest()
    {
        test::useUsualSetting(books);
        configure([](Dod& company) {
            company.dcazr = 10;
            company.dtpd = true;
            company.pd_roz = company.dneparovat = company.dzaplfas = false;
        });
        editDesk([](Pokl& row) { row.zustpo = row.zustmpo = 1000; });
    }

    Pokl desk() { return requireDesk(books, "P1"); }
    void editDesk(const std::function<void(Pokl&)>& change) { books.pokl.edit(desk(), change); }

    Faktury addInvoice(qint64 symbol, const Decimal& amount, Period period = {}, const QString& side = "O")
    {
        Faktury invoice;
        invoice.cisfa = symbol;
        invoice.casfa = amount;
        invoice.obdfa = period;
        invoice.smefa = side;
        invoice.ad1fa = "Firma " + QString::number(symbol);
        return test::addInvoice(books, invoice);
    }

    test::User& startEntry() { return user.run(addCommands, "vstpokl").type("\n\n"); }
    test::User& startEntry(const QString& kind) { return startEntry().choose("Doklad", kind); }

    // Needs a form that one Escape closes. With unsaved input the form asks first, and the test
    // has to answer that itself.
    void leave()
    {
        user.press(Qt::Key_Escape).finish();
        EXPECT_EQ(test::faultsOf(books), test::noFaults);
    }

    /// Each row as its number, kind, balance before, amount and remainder.
    QStringList rows()
    {
        // Receipt less expense gives the amount its sign, so an expense of 900,00 reads -900,00.
        QStringList texts;
        for (const Pokladna& row : books.pokladna.rows())
            texts.push_back(QStringList{QString::number(row.cvupo), row.typpo, row.caspoz.toString(2),
                                        (row.caspop - row.caspov).toString(2), row.zbypo.toString(2)}
                                .join(u' '));
        return texts;
    }

    QStringList journal() { return test::journalOf(books); }

    test::GridUser grid{user};
};

} // namespace obrix::cash

#pragma once

#include "invoices/commands.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <gmock/gmock.h>

namespace obrix::invoices {

/// The usual books with a user at the register.
class RegisterTest : public test::FormTest {
public:
    RegisterTest() { test::useUsualSetting(books); }

    test::User& open(const QString& side) { return user.run(addCommands, "hledfa('" + side + "')"); }
    void leave() { user.press(Qt::Key_Escape).finish(); }

    /// Pays `amount` of the invoice by a bank item of account B1 posted in the open period.
    Faktury pay(const Faktury& invoice, const Decimal& amount)
    {
        const bool received = invoice.smefa == "D";
        const Platby item = test::addBankItem(books, received ? -amount : amount, {.cispl = invoice.cisfa});
        const auto payment = posting::Payment::of(item);
        posting::Settlement settlement = posting::Settlement::of(books, payment, invoice);
        settlement.treat(books, posting::Treatment::KeepInInvoice);
        posting::settle(books, payment, invoice, settlement, posting::deferredPeriod(books, payment),
                        posting::zamkni_hkf(books, "BF"));
        return stored(invoice);
    }

    /// A customer invoice of 2012/03 on 31100, posted in March with a correction posted in April, and paid.
    Faktury postedAndPaid()
    {
        const Faktury invoice = test::addInvoice(books, {.cisfa = 41, .casfa = 1000, .ad2fa = "Služby", .zucfa = true});
        const auto locks = posting::zamkni_hkf(books, "F");
        posting::uctfaktp(books, invoice)
            .add(Period(201203), posting::Side::Md, {31100}, 1000)
            .add(Period(201203), posting::Side::Dal, {60200}, 1000)
            .commit(locks);
        posting::uctfaktp(books, invoice)
            .add(Period(201204), posting::Side::Md, {60200}, 50)
            .add(Period(201204), posting::Side::Dal, {60400}, 50)
            .commit(locks);
        return pay(invoice, 1000);
    }

    Faktury stored(const Faktury& invoice) { return books.faktury.read(invoice.recno); }

    test::GridUser grid{user};
};

} // namespace obrix::invoices

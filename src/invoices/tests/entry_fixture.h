/*
 * Gives the entry tests a set of books and two ways to work on them: straight through the rules,
 * or by keys and clicks in the form. Rows get into a side's buffer through enter or the opened
 * form, and store moves them into the register. Both ways share the same books, so a test may
 * prepare rows by one and check them by the other.
 */
#pragma once

#include "invoices/commands.h"
#include "invoices/rules/entry.h"
#include "invoices/rules/storing.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <gmock/gmock.h>

namespace obrix::invoices {

/// The usual setting with the shipped types "DF" and "OF", and the supplier's advance type "ZD".
class EntryTest : public test::FormTest {
public:
    EntryTest()
    {
        test::useUsualSetting(books);
        books.drufakt.append({.drufa = "ZD", .nazfa = "Zálohy", .uctfa = 31400, .smefa = "D", .zalohova = true});
    }

    /// Saves an invoice into the buffer without the form. It is wholly untaxed unless `change` says otherwise.
    Fakturyr enter(const Decimal& amount, const std::function<void(Fakturyr&)>& change = {}, const QString& side = "D")
    {
        const Buffer buffer = Buffer::of(books, side);
        BufferedInvoice invoice = newInvoice(books, buffer, EntryDefaults::of(books, buffer));
        Fakturyr& row = invoice.row;
        row.casfa = row.casfa0 = amount;
        // The change runs before the lines are proposed, so proposedLines sees what it set, such
        // as muc from prePosted. Changing the amount here leaves casfa0 at the old one, which
        // suits a test that fills in a split of its own.
        if (change)
            change(row);
        // zucfa follows muc whatever the change wrote into it.
        row.zucfa = row.muc;
        invoice.lines = proposedLines(books, row);
        return saveInvoice(books, buffer, invoice);
    }
    static void prePosted(Fakturyr& row) { row.muc = true; }

    std::vector<Faktury> store(const QString& side = "D", Storing which = Storing::All)
    {
        return ulozfa(books, Buffer::of(books, side), which, posting::zamkni_hkf(books, "F"));
    }

    void changeType(const QString& code, const std::function<void(Drufakt&)>& change)
    {
        books.drufakt.where(Drufakt::Drufa == code).edit(change);
    }
    Drufakt type(const QString& code) { return books.drufakt.find(Drufakt::Drufa == code).value(); }

    test::User& run(const QString& key) { return user.run(addCommands, key); }
    test::User& openEntry(const QString& side = "D") { return run("vstfakt(false, '" + side + "')"); }

    test::GridUser grid{user};
};

} // namespace obrix::invoices

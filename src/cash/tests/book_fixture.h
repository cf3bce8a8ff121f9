/*
 * Seeds the test books and stores cash documents through the same rule functions the program uses.
 * Each helper adds a row and hands back the stored record, so a test can pass it on: a header from
 * addHeader() goes to split(), which hangs its lines under it. Posting is a separate step that
 * only addPosted() and its callers take, and commands are driven through the shared `user`.
 */
#pragma once

#include "cash/commands.h"
#include "cash/rules/row_writer.h"
#include "cash/rules/split_document.h"
#include "posting/rules/journal_writer.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <gmock/gmock.h>

namespace obrix::cash {

using test::HasText;
using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

/// The usual books with 1 000 in desk P1, the euro desk E1, and ways to store documents without the entry form.
struct StoredDocuments : test::FormTest {
    StoredDocuments()
    {
        test::useUsualSetting(books);
        // This runs before the euro desk is appended, so E1 does not get the opening 1 000.
        books.pokl.all().edit([](Pokl& row) { row.zustpo = row.zustmpo = 1000; });
        books.pokl.append({.drupo = "E1", .nazpo = "Eura", .uctpo = 21110, .cizmpo = true, .menapo = "EUR"});
    }

    Pokladna add(const Decimal& amount, const Pokladna& document = {})
    {
        return test::addCashDocument(books, amount, document);
    }

    // Stores the row first because the payment is built from it, then reads it back so that the
    // caller sees the record as posting left it.
    Pokladna addPosted(const Decimal& amount, const Pokladna& document = {})
    {
        const Pokladna row = add(amount, document);
        const auto payment = posting::Payment::of(row);
        postPayment(books, payment, prePostPayment(books, payment, amount), row.obdpo, posting::zamkni_hkf(books, "P"));
        return stored(row);
    }

    /// 1 000 and 200 of VAT.
    Pokladna addTaxReceipt()
    {
        const QString kind = books.dandok.find(Dandok::Smedd == "P")->drudd;
        return addPosted(1200, {.typpo = "D", .nazpo = "Záloha", .dddpo = kind, .caspo2 = 1000, .danpo2 = 200});
    }

    // Overrides `hlav` and `typpo` whatever the caller passes; the amount is that of the whole
    // document, not of one line.
    Pokladna addHeader(const Decimal& amount, Pokladna header = {})
    {
        header.hlav = true;
        header.typpo = "R";
        return add(amount, header);
    }

    // Numbers the lines from 1 in the order given. The lines need not add up to the header's
    // amount.
    void split(const Pokladna& header, std::vector<Doklpr> lines)
    {
        for (int order = 0; Doklpr & line : lines) {
            line.dpor = ++order;
            line.typpo = "U";
        }
        addLines(books, header, lines, posting::zamkni_hkf(books, "PF"));
    }

    Pokladna stored(const Pokladna& row) { return books.pokladna.read(row.recno); }
    Pokl desk(const QString& code = "P1") { return requireDesk(books, code); }
    test::User& run(const QString& command) { return user.run(addCommands, command); }

    test::GridUser grid{user};
};

} // namespace obrix::cash

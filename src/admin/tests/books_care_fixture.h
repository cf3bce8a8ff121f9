/*
 * Fills a test's books with a small accounting state in which some journal, ledger and VAT rows
 * belong to documents that are gone, and starts admin commands on it. The constructor writes the
 * rows straight into the tables, so balances agree only because the amounts are chosen to fit.
 * Tests then call the rules on the shared books directly, or go through the command starter, which
 * returns the simulated user for answers and clicks. Changing an amount here shifts the figures
 * that the card tests expect.
 */
#pragma once

#include "admin/commands.h"
#include "support/books/documents.h"
#include "support/ui/user.h"

namespace obrix::admin {

/// Desk P1 holds 5,000.00 in ten documents, one of them unposted with 50.00; the opening balance puts 1,000.00 on
/// its account, and the journal of 2012/03 another 3,800.00 of live documents besides 150.00 of the deleted expense
/// row 7. The deleted internal document OD 12 has left two ledger lines and a VAT record. Supplier types D1 and D2
/// share 32100, on which an unposted invoice of 2,420.00 is open.
struct BooksCare : test::FormTest {
    BooksCare()
    {
        test::useUsualSetting(books);
        const Period march(2012, 3);
        books.transaction([&] {
            // The balance is written by hand: 1,000.00 opening, 3,950.00 posted by live documents
            // (4,500 - 550) and 50.00 waiting make 5,000.00. The 150.00 posted by the deleted
            // document is thus the whole difference.
            books.pokl.edit(*books.pokl.find(Pokl::Drupo == "P1"), [](Pokl& desk) { desk.zustpo = 5000; });
            for (int row = 1; row <= 10; ++row)
                books.pokladna.append({.id = "PLIVE" + QString::number(row),
                                       .obdpo = march,
                                       .cvupo = row,
                                       .oznpo = "P1",
                                       .caspop = row == 2 ? Decimal() : Decimal(500),
                                       .caspov = row == 2 ? Decimal(550) : Decimal(),
                                       .zbypo = row == 10 ? Decimal(50) : Decimal(),
                                       .zrupo = row != 10,
                                       .anupo = 21100});
            // Appending and removing at once leaves the ID PGONE7 without a live document, while
            // the two journal lines below still name it.
            books.pokladna.remove(books.pokladna.append(
                {.id = "PGONE7", .obdpo = march, .cvupo = 7, .oznpo = "P1", .caspov = 150, .zrupo = true}));

            books.idoklady.append({.id = "IOPEN", .druh = "PS", .doklad = 0, .obdobi = Period(2012, 0)});
            // The opening line needs the live document IOPEN above; without it the line would
            // count as an orphan too.
            books.kniha.append({.zust = true,
                                .ddruh = "PS",
                                .did = "IOPEN",
                                .doklad = 0,
                                .obdobi = Period(2012, 0),
                                .ucet = 21100,
                                .md = 1000});
            books.kniha.append(
                {.ddruh = "OD", .did = "IGONE12", .doklad = 12, .obdobi = march, .ucet = 51800, .md = 200});
            books.kniha.append(
                {.ddruh = "OD", .did = "IGONE12", .doklad = 12, .obdobi = march, .ucet = 39500, .dal = 200});
            books.dane_id.append({.id = "VGONE",
                                  .id_idokl = "IGONE12",
                                  .obdobi = march,
                                  .cisdd = 12,
                                  .popisdd = "Nákup",
                                  .casdd2 = 1000,
                                  .dandd2 = 200});

            // One line stands for all nine receipts of 500.00 and names only the first, as the
            // orphan rule asks whether the named document exists, not whether amounts match.
            journal({.ucet = 21100, .md = 4500, .dtyp = "PP", .dintcis = 1, .did = "PLIVE1"});
            journal({.ucet = 60200, .dal = 4500, .dtyp = "PP", .dintcis = 1, .did = "PLIVE1"});
            // Written before documents had IDs: found by the document's key.
            journal({.ucet = 21100, .dal = 550, .dtyp = "PV", .dintcis = 2});
            journal({.ucet = 50100, .md = 550, .dtyp = "PV", .dintcis = 2});
            journal({.ucet = 21100, .dal = 150, .pozn = "Nájem", .dtyp = "PV", .dintcis = 7, .did = "PGONE7"});
            journal({.ucet = 50100, .md = 150, .pozn = "Nájem", .dtyp = "PV", .dintcis = 7, .did = "PGONE7"});

            books.drufakt.zap();
            books.drufakt.append({.drufa = "D1", .uctfa = 32100, .smefa = "D"});
            books.drufakt.append({.drufa = "D2", .uctfa = 32100, .smefa = "D"});
            books.drufakt.append({.drufa = "OF", .uctfa = 31100, .smefa = "O"});
        });
        test::addInvoice(
            books,
            {.id = "DINV3", .sbofa = 3, .drufa = "D1", .smefa = "D", .casfa = 2420, .zbyfa = 2420, .anufa = 32100});
    }

    void journal(Hlaknif line)
    {
        // These three fields overwrite whatever the caller set, so lines for another period or
        // another desk must be appended directly.
        line.obdobi = Period(2012, 3);
        line.ddruh = "P1";
        line.dobdobi = Period(2012, 3);
        books.hlaknif.append(line);
    }

    test::User& run(const QString& command)
    {
        Commands commands;
        addCommands(commands);
        // The action is captured by value because the local command table is gone once this method
        // returns.
        return user.start([this, action = commands.at(command)] { action(books); });
    }
};

} // namespace obrix::admin

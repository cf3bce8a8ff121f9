/*
 * Gives the bank tests prepared books, a user who can run the bank's commands, and a reader for
 * the grid on the screen. The helpers read accounts and items from the books at the time of the
 * call, so a test must call them again after a command to see its changes.
 */
#pragma once

#include "bank/commands.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::bank {

/// The usual books with a user at the bank's commands.
struct BankTest : test::FormTest {
    BankTest() { test::useUsualSetting(books); }

    test::User& run(const QString& command) { return user.run(addCommands, command); }

    /// "E2", on 22110.
    Uctyb addEuroAccount()
    {
        return books.uctyb.append({.druuc = "E2",
                                   .nazuc = "Eurový účet",
                                   .uctuc = 22110,
                                   .preplp = 64800,
                                   .preplv = 51800,
                                   .staucm = 39530,
                                   .staucd = 39540,
                                   .cizmuc = true,
                                   .menauc = "EUR"});
    }

    Uctyb account(const QString& code = "B1") { return books.uctyb.find(Uctyb::Druuc == code).value(); }
    Platby stored(const Platby& item) { return books.platby.read(item.recno); }

    test::GridUser grid{user};
};

} // namespace obrix::bank

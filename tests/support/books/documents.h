#pragma once

#include "framework/data/books.h"

// Puts documents into the books without their commands, and reads the journal back in a form that is easy to compare.
namespace obrix::test {

/// The setting of most scenarios. All books are open at `period`, the rates are 14 % and 20 %, both tolerances 1.00,
/// rounding goes to 54800 and exchange differences to 66300 and 56300. There are no other desks and accounts than
///   desk P1:    cash 21100, counter accounts 60200 and 50100, interim 39510 and 39520, VAT 34310 and 34320
///   account B1: bank 22100, counter accounts 64800 and 51800, interim 39530 and 39540, VAT the same.
void useUsualSetting(Books& books, Period period = Period(201203));

/// An open invoice without journal lines. What is left blank gets a usual value: a customer's, of the open period, on
/// 31100 or 32100, with the next register number.
Faktury addInvoice(Books& books, Faktury invoice);
/// An unposted document of desk P1, or of `document.oznpo`, that moves the desk's balance and counter.
Pokladna addCashDocument(Books& books, const Decimal& amount, Pokladna document = {});
/// An unposted item of account B1, or of `item.banpl`, that moves the account's balance.
Platby addBankItem(Books& books, const Decimal& amount, Platby item = {});

/// `count` journal lines of cash sales of 100,00 through 2012, in one transaction: each document "P<n>" a line on 21100
/// MD and one on 60200 DAL.
void addCashSaleLines(Books& books, int count);

/// One text for each line: "2012/03 21100 MD 1000,00".
QStringList journalOf(Books& books, const Where<Hlaknif>& which = {});
/// MD less DAL of each account of the journal and the ledger; accounts at zero are left out.
std::map<int, Decimal> balancesOf(Books& books);

} // namespace obrix::test

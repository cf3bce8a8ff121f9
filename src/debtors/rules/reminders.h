#pragma once

#include "debtors/rules/reminders.table.h"
#include "framework/data/books.h"
#include "framework/values/dataset.h"

#include <future>
#include <map>
#include <optional>

// Reminders of overdue customer invoices, in three levels, on paper or by e-mail, and the letters that ask customers to
// confirm what they owe.
namespace obrix::debtors {

/// `dodupom`: the header of a reminder of level 1 to 3 for `n` 1 to 3, its footer for 4 to 6, and a blank otherwise.
QString dodupom(const Udod& texts, int n);

/// The layout of a printed reminder: a user's own "UPOMINKA3" for the third level, when there is one.
QString reminderLayout(int level, bool ownThirdLevel);

/// The lines of a print, with the customer's name and address from the partners as columns `fna1`, `fna2`, `fuli`,
/// `fpsc` and `fobe`; a customer missing there gets blanks.
Dataset reminderRows(Books& books, const std::vector<ReminderLine>& lines);

/// Due-date bounds of a list, both included. No value takes every due date.
using DueDates = std::optional<std::pair<QDate, QDate>>;

// The reminders one customer at a time.

/// The open customer invoices with a positive remainder, by customer and due date, whether due or not: the
/// candidates of single reminders, taken once when the command starts.
std::vector<ReminderLine> reminderCandidates(Books& books);
/// The candidates of one customer, none ticked, with the level that each invoice has now, plus 1.
std::vector<ReminderLine> candidatesOf(Books& books, const std::vector<ReminderLine>& candidates, qint64 customer);
/// Whether any customer has such an invoice.
bool hasReminderCandidates(Books& books);
/// The candidates of one customer as they are stored now, by due date, none ticked, each with its next level.
std::vector<ReminderLine> customerCandidates(Books& books, qint64 customer);

// The reminders from the list of customers.

/// One row for each customer of the partners who has open invoices with a positive remainder due within `due`, with
/// their count and sum and those of the overdue ones. None is ticked.
std::vector<ReminderCustomer> reminderCustomers(Books& books, const DueDates& due);
/// How SQLite reads that list, for the tests that it seeks the open invoices instead of reading all.
QString reminderCustomersPlan(Books& books, const DueDates& due);
/// Whether the list shows the customer as one to remind: with overdue invoices and not reminded on `today`.
bool toBeReminded(const ReminderCustomer& customer, QDate today);
/// Every unsettled invoice of a customer, whatever its remainder and due date, by due date; the overdue ones ticked.
std::vector<ReminderLine> invoicesOf(Books& books, qint64 customer);
/// Every unsettled invoice of the customers, within `due`, by customer and due date; none ticked.
std::vector<ReminderLine> invoicesOf(Books& books, const std::vector<qint64>& customers, const DueDates& due);

/// The text of a reminder e-mail over the ticked lines: the opening, a line for each invoice, the total, an empty line
/// and the closing. Each line ends with LF and CR.
QString reminderMail(const Udod& texts, const std::vector<ReminderLine>& lines);

// Another station may remind the same customer while a list is open. An invoice that it has reminded since the list
// read it, on the working date and at the level asked or above, is neither reminded nor recorded again that day.

/// The levels of the customers' unsettled invoices that bear a reminder of `day`, by their records: what the list of
/// customers keeps from when it was built, adding what it records itself.
std::map<qint64, int> remindedOn(Books& books, QDate day);
/// remindedOn() as of the moment it is made, sought on another thread while this one goes on (a busy year has many
/// unsettled invoices to pass), or at once where the rows cannot be read there. The books must outlive it.
class RemindedOn {
public:
    RemindedOn(Books& books, QDate day);
    /// The levels, once they are found.
    std::map<qint64, int>& levels();

private:
    Books* books_;
    QDate day_;
    std::optional<std::future<AnyTable::TextsByRecord>> aside_;
    std::map<qint64, int> levels_;
};
/// Takes the lines as the list of customers saw their invoices: reminded on the working date only when among
/// `remindedBefore` at the level they bear now.
void asListed(std::vector<ReminderLine>& lines, const std::map<qint64, int>& remindedBefore, QDate today);
/// Whether two lines are of one invoice.
bool sameInvoice(const ReminderLine& one, const ReminderLine& other);
/// The ticked lines whose invoice another station has reminded since the line was read, by the rule above.
std::vector<ReminderLine> remindedMeanwhile(Books& books, const std::vector<ReminderLine>& lines, int level);
/// Tells which invoices of `skipped` were left out, and whether their reminder was left unprinted or unrecorded;
/// empty when none was.
QString skippedReminders(const std::vector<ReminderLine>& skipped, bool printed);

/// What a recording did.
struct RecordedReminder {
    /// The ticked lines left out, as another station had reminded their invoices meanwhile.
    std::vector<ReminderLine> skipped;
    /// The customers given today's date, those of them with an invoice recorded.
    std::vector<qint64> customers;
};

/// Records a reminder of `level` on the invoices of `lines` that are ticked, each found by its record and its ID,
/// except those that another station has reminded meanwhile; with `customers`, also today's date as the date of the
/// last reminder of each one who had an invoice recorded. All or nothing. An invoice that is gone, or a supplier's, is
/// refused.
RecordedReminder recordReminder(Books& books, const std::vector<ReminderLine>& lines, int level,
                                const std::vector<qint64>& customers = {});

} // namespace obrix::debtors

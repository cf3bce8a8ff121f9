#include "debtors/rules/reminders.h"

#include "framework/store/sql.h"
#include "framework/values/dates.h"
#include "framework/values/errors.h"

#include <algorithm>
#include <map>
#include <set>

namespace obrix::debtors {
namespace {

/// Lines end with LF and CR, in this order, as reminders have always been written; the hand-over to the mail program
/// ends them the way mail does.
const QString lineBreak = "\n\r";

/// The picture "999 999 999.99": blank-separated thousands, a decimal comma, 14 characters.
QString amountPicture(const Decimal& amount)
{
    return amount.round(2).grouped(2).rightJustified(14);
}

int daysAfterDue(QDate due, QDate today)
{
    return daysBetween(due, today).value_or(0);
}

ReminderLine lineOf(const Faktury& invoice, QDate today)
{
    return {.cfmfa = invoice.cfmfa,
            .cisfa = invoice.cisfa,
            .prifa = invoice.prifa,
            .datfa = invoice.datfa,
            .casfa = invoice.casfa,
            .zbyfa = invoice.zbyfa,
            .ad1fa = invoice.ad1fa,
            .cupfa = invoice.cupfa + 1,
            .upofa = invoice.upofa,
            .pospl = daysAfterDue(invoice.datfa, today),
            .id = invoice.id,
            .recnfa = invoice.recno};
}

bool overdue(QDate due, QDate today)
{
    return due.isValid() && due < today;
}

/// The invoice of a line as it is stored now. Older invoices may all have a blank ID, so the record that the line was
/// taken from is the one sought, while it still has the line's ID.
std::optional<Faktury> storedInvoice(Books& books, const ReminderLine& line)
{
    const Where<Faktury> same = Faktury::Id == line.id;
    if (line.recnfa == 0)
        return books.faktury.find(same);
    return books.faktury.find(Where<Faktury>(Condition::recordNumber(Condition::Test::Equal, line.recnfa)) && same);
}

Where<Faktury> reminderCandidate()
{
    return !Faktury::Zrufa && Faktury::Zbyfa > 0 && Faktury::Smefa != "D";
}

Where<Faktury> unsettledOfCustomers()
{
    return !Faktury::Zrufa && Faktury::Smefa == "O";
}

/// Whether another station has reminded the invoice since the line read it: today, at `level` or above.
bool remindedSince(const Faktury& stored, const ReminderLine& line, int level, QDate today)
{
    const bool changed = stored.upofa != line.upofa || stored.cupfa + 1 != line.cupfa;
    return changed && stored.upofa == today && stored.cupfa >= level;
}

Where<Faktury> withinDue(const DueDates& due)
{
    if (!due)
        return {};
    return Faktury::Datfa >= due->first && Faktury::Datfa <= due->second;
}

} // namespace

QString dodupom(const Udod& texts, int n)
{
    switch (n) {
    case 1:
        return texts.uhlav;
    case 2:
        return texts.uhlav2;
    case 3:
        return texts.uhlav3;
    case 4:
        return texts.upat;
    case 5:
        return texts.upat2;
    case 6:
        return texts.upat3;
    default:
        return " ";
    }
}

QString reminderLayout(int level, bool ownThirdLevel)
{
    return level == 3 && ownThirdLevel ? "UPOMINKA3" : "r0upomw";
}

Dataset reminderRows(Books& books, const std::vector<ReminderLine>& lines)
{
    std::map<qint64, Afm> partners;
    for (const ReminderLine& line : lines)
        if (!partners.contains(line.cfmfa))
            partners[line.cfmfa] = books.afm.find(Afm::Fcis == line.cfmfa).value_or(Afm{});
    const auto partner = [partners](const ReminderLine& line) -> const Afm& { return partners.at(line.cfmfa); };
    return Dataset::of(lines, {{"fna1", [=](const ReminderLine& line) { return partner(line).fna1; }},
                               {"fna2", [=](const ReminderLine& line) { return partner(line).fna2; }},
                               {"fuli", [=](const ReminderLine& line) { return partner(line).fuli; }},
                               {"fpsc", [=](const ReminderLine& line) { return partner(line).fpsc; }},
                               {"fobe", [=](const ReminderLine& line) { return partner(line).fobe; }}});
}

bool hasReminderCandidates(Books& books)
{
    // The sides below and above "D" apart, each a seek in the index of open invoices by side; a search for any side
    // but "D" would read that index from its first entry, through all the open received invoices.
    bool found = false;
    Sql("SELECT EXISTS (SELECT 1 FROM f WHERE SMEFA < 'D') OR EXISTS (SELECT 1 FROM f WHERE SMEFA > 'D')")
        .with("f", books.faktury.where(!Faktury::Zrufa && Faktury::Zbyfa > 0))
        .forEach([&](const SqlRow& row) { found = row.integer(0) != 0; });
    return found;
}

std::vector<ReminderLine> customerCandidates(Books& books, qint64 customer)
{
    std::vector<ReminderLine> lines;
    const QDate today = books.station.datum;
    books.faktury.where(reminderCandidate() && Faktury::Cfmfa == customer)
        .orderBy(Faktury::Datfa)
        .forEach([&](const Faktury& invoice) {
            ReminderLine& line = lines.emplace_back(lineOf(invoice, today));
            line.oznac = false;
            line.vyber = true;
        });
    return lines;
}

std::vector<ReminderLine> reminderCandidates(Books& books)
{
    std::vector<ReminderLine> lines;
    const QDate today = books.station.datum;
    books.faktury.where(reminderCandidate())
        .orderBy(Faktury::Cfmfa, Faktury::Datfa)
        .forEach([&](const Faktury& invoice) { lines.push_back(lineOf(invoice, today)); });
    return lines;
}

std::vector<ReminderLine> candidatesOf(Books& books, const std::vector<ReminderLine>& candidates, qint64 customer)
{
    std::vector<ReminderLine> lines;
    for (const ReminderLine& candidate : candidates) {
        if (candidate.cfmfa != customer)
            continue;
        ReminderLine& line = lines.emplace_back(candidate);
        line.oznac = false;
        line.vyber = true;
        // The level may have risen since the candidates were taken.
        if (const auto invoice = storedInvoice(books, line)) {
            line.cupfa = invoice->cupfa + 1;
            line.upofa = invoice->upofa;
        }
    }
    return lines;
}

namespace {

/// The list's invoices, each with each record of its customer in the partners, in no order. A customer missing there
/// is left out. "Not a received invoice" is taken as the side's ranges below, between and above "D" and "O", so that
/// each is a seek in the index of open invoices by side and due date instead of a scan of every invoice of the year.
/// The invoices come first, so that each customer's records are sought by number in the partners. They are few, and
/// adding them up here costs less than SQLite's grouping, which sorts them.
Sql listedInvoices(Books& books, const DueDates& due)
{
    return Sql("SELECT u.CFMFA, u.ZBYFA, u.DATFA > 0 AND u.DATFA < ?, "
               "p.recno, p.FNA1, p.FOBE, p.UPOM_EML, p.UPOM_ADR, p.UPOM_DAT "
               "FROM (SELECT CFMFA, ZBYFA, DATFA FROM f WHERE SMEFA < 'D' "
               "UNION ALL SELECT CFMFA, ZBYFA, DATFA FROM f WHERE SMEFA > 'D' AND SMEFA < 'O' "
               "UNION ALL SELECT CFMFA, ZBYFA, DATFA FROM f WHERE SMEFA = 'O' "
               "UNION ALL SELECT CFMFA, ZBYFA, DATFA FROM f WHERE SMEFA > 'O') AS u "
               "CROSS JOIN p ON p.FCIS = u.CFMFA")
        .with("f", books.faktury.where(!Faktury::Zrufa && Faktury::Zbyfa > 0 && withinDue(due)))
        .with("p", books.afm.all())
        .bind(Faktury::Datfa, books.station.datum);
}

} // namespace

std::vector<ReminderCustomer> reminderCustomers(Books& books, const DueDates& due)
{
    // The totals of each customer with each of its records in the partners, by number and record.
    std::map<std::pair<qint64, qint64>, ReminderCustomer> totals;
    // Each invoice adds its remainder, read as the whole haléře that it is stored as.
    const int decimals = Faktury::Zbyfa.field().decimals;
    listedInvoices(books, due).forEach([&](const SqlRow& row) {
        const qint64 number = row.integer(0);
        const auto [entry, added] = totals.try_emplace({number, row.integer(3)});
        ReminderCustomer& customer = entry->second;
        if (added) {
            customer.cfmfa = number;
            customer.fna1 = row.get(4, Afm::Fna1);
            customer.fobe = row.get(5, Afm::Fobe);
            customer.upom_eml = row.get(6, Afm::UpomEml);
            customer.upom_adr = row.get(7, Afm::UpomAdr);
            customer.upom_dat = row.get(8, Afm::UpomDat);
        }
        const Decimal remainder = Decimal::fromScaled(row.integer(1), decimals);
        ++customer.pocet;
        customer.zbyfa += remainder;
        if (row.integer(2) != 0) {
            ++customer.poc_spl;
            customer.cas_spl += remainder;
        }
    });
    // A customer with several records in the partners is listed once, with the first of them.
    std::vector<ReminderCustomer> list;
    for (auto& [key, customer] : totals)
        if (list.empty() || list.back().cfmfa != key.first)
            list.push_back(std::move(customer));
    return list;
}

QString reminderCustomersPlan(Books& books, const DueDates& due)
{
    return listedInvoices(books, due).plan();
}

bool toBeReminded(const ReminderCustomer& customer, QDate today)
{
    return customer.poc_spl > 0 && (!customer.upom_dat.isValid() || customer.upom_dat < today);
}

std::vector<ReminderLine> invoicesOf(Books& books, qint64 customer)
{
    const QDate today = books.station.datum;
    std::vector<ReminderLine> lines;
    books.faktury.where(unsettledOfCustomers() && Faktury::Cfmfa == customer)
        .orderBy(Faktury::Datfa)
        .forEach([&](const Faktury& invoice) {
            ReminderLine& line = lines.emplace_back(lineOf(invoice, today));
            line.vyber = overdue(invoice.datfa, today);
        });
    return lines;
}

std::vector<ReminderLine> invoicesOf(Books& books, const std::vector<qint64>& customers, const DueDates& due)
{
    const QDate today = books.station.datum;
    const std::set<qint64> wanted(customers.begin(), customers.end());
    std::vector<ReminderLine> lines;
    books.faktury.where(unsettledOfCustomers() && withinDue(due))
        .orderBy(Faktury::Cfmfa, Faktury::Datfa)
        .forEach([&](const Faktury& invoice) {
            if (wanted.contains(invoice.cfmfa))
                lines.push_back(lineOf(invoice, today));
        });
    return lines;
}

QString reminderMail(const Udod& texts, const std::vector<ReminderLine>& lines)
{
    QString text = texts.eml_hlav + lineBreak;
    Decimal total;
    for (const ReminderLine& line : lines) {
        if (!line.vyber)
            continue;
        text += "Faktura: " + QString::number(line.cisfa).rightJustified(10) + " splatná " +
                line.datfa.toString("dd.MM.yyyy") + " - zbývá k úhradě " + amountPicture(line.zbyfa) + " -" +
                QString::number(line.pospl).rightJustified(5) + " dnů po splatnosti" + lineBreak;
        total += line.zbyfa;
    }
    text += "Dlužná částka celkem: " + amountPicture(total) + " Kč" + lineBreak;
    text += lineBreak;
    text += texts.eml_pat + lineBreak;
    return text;
}

std::map<qint64, int> remindedOn(Books& books, QDate day)
{
    std::map<qint64, int> levels;
    books.faktury.where(unsettledOfCustomers() && Faktury::Upofa == day).forEach([&](const Faktury& invoice) {
        levels.emplace(invoice.recno, invoice.cupfa);
    });
    return levels;
}

RemindedOn::RemindedOn(Books& books, QDate day) : books_(&books), day_(day)
{
    const Query<Faktury> rows = books.faktury.where(unsettledOfCustomers() && Faktury::Upofa == day);
    aside_ = rows.table().textsAside(rows.selection(), {.sql = "ifnull(CAST(CUPFA AS TEXT), '0')"});
    if (!aside_)
        levels_ = remindedOn(books, day);
}

std::map<qint64, int>& RemindedOn::levels()
{
    if (!aside_)
        return levels_;
    auto aside = std::move(*aside_);
    aside_.reset();
    try {
        for (const auto& [record, level] : aside.get())
            levels_.emplace(record, level.toInt());
    } catch (const std::exception&) {
        // Where the other thread could not read them, they are read here, as they are now.
        levels_ = remindedOn(*books_, day_);
    }
    return levels_;
}

void asListed(std::vector<ReminderLine>& lines, const std::map<qint64, int>& remindedBefore, QDate today)
{
    for (ReminderLine& line : lines) {
        if (line.upofa != today)
            continue;
        // Reminded again since, at another level, it is as if the list had not seen today's reminder.
        if (const auto listed = remindedBefore.find(line.recnfa);
            listed == remindedBefore.end() || listed->second + 1 != line.cupfa)
            line.upofa = QDate();
    }
}

bool sameInvoice(const ReminderLine& one, const ReminderLine& other)
{
    return one.recnfa == other.recnfa && one.id == other.id;
}

std::vector<ReminderLine> remindedMeanwhile(Books& books, const std::vector<ReminderLine>& lines, int level)
{
    const QDate today = books.station.datum;
    std::vector<ReminderLine> reminded;
    for (const ReminderLine& line : lines)
        if (line.vyber)
            if (const auto invoice = storedInvoice(books, line); invoice && remindedSince(*invoice, line, level, today))
                reminded.push_back(line);
    return reminded;
}

QString skippedReminders(const std::vector<ReminderLine>& skipped, bool printed)
{
    if (skipped.empty())
        return {};
    QStringList numbers;
    for (const ReminderLine& line : skipped)
        numbers << QString::number(line.cisfa);
    const bool one = skipped.size() == 1;
    // Another station, or this one from another form, may have recorded it: the books do not say which.
    QString text = QString(one ? "Na fakturu %1 byla mezitím zaznamenána upomínka."
                               : "Na faktury %1 byly mezitím zaznamenány upomínky.")
                       .arg(numbers.join(", "));
    if (printed)
        return text + (one ? " Tato upomínka na ni nebyla zaznamenána znovu."
                           : " Tato upomínka na ně nebyla zaznamenána znovu.");
    return text + (one ? " Dnes se na ni znovu neposílá." : " Dnes se na ně znovu neposílá.");
}

RecordedReminder recordReminder(Books& books, const std::vector<ReminderLine>& lines, int level,
                                const std::vector<qint64>& customers)
{
    if (level < 1 || level > 3)
        throw Refusal(QString("Upomínka %1. stupně neexistuje.").arg(level));
    const QDate today = books.station.datum;
    return books.transaction([&] {
        RecordedReminder result;
        std::set<qint64> reminded;
        for (const ReminderLine& line : lines) {
            if (!line.vyber)
                continue;
            const auto invoice = storedInvoice(books, line);
            if (!invoice)
                throw Refusal(
                    QString("Fakturu %1 mezitím smazal jiný uživatel. Upomínka nebyla zaznamenána.").arg(line.cisfa));
            if (invoice->smefa == "D")
                throw Refusal(QString("Faktura %1 je dodavatelská, upomínka se na ni nezaznamenává.").arg(line.cisfa));
            if (remindedSince(*invoice, line, level, today)) {
                result.skipped.push_back(line);
                continue;
            }
            books.faktury.edit(*invoice, [&](Faktury& row) {
                row.upofa = today;
                row.cupfa = level;
                row.pupfa = true;
            });
            reminded.insert(line.cfmfa);
        }
        for (const qint64 customer : customers) {
            if (!reminded.contains(customer))
                continue;
            if (const auto partner = books.afm.find(Afm::Fcis == customer))
                books.afm.edit(*partner, [&](Afm& row) { row.upom_dat = today; });
            result.customers.push_back(customer);
        }
        return result;
    });
}

} // namespace obrix::debtors

/*
 * Generates a year of invoices, payments and cash sales, with the journal lines that post them.
 * Partners are written first, because each invoice picks one. The working days are then walked in
 * order: each takes its share of the invoices, and cash sales fill the journal up to that day's
 * quota. All postings go through post(), whose count of lines steers the filling and is checked at
 * the end. The random engine has a fixed seed, so amounts and choices repeat from run to run, and
 * a change in the order of draws changes all that follow.
 */
#include "support/books/busy_year.h"

#include "framework/values/errors.h"
#include "framework/values/unique_names.h"

#include <random>

namespace obrix::test {
namespace {

constexpr int year = 2012;
/// Of a hundred partners so many are customers; of a hundred invoices so many are issued.
constexpr int customerShare = 60, issuedShare = 60;
/// Of twenty invoices due before the middle of December, one stays unpaid.
constexpr int unpaidOneIn = 20;

// Monday to Friday, public holidays included: 261 days in 2012.
std::vector<QDate> workingDays()
{
    std::vector<QDate> days;
    for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1))
        if (day.dayOfWeek() <= 5)
            days.push_back(day);
    return days;
}

// Amounts are reckoned in whole hundredths, so 12345 becomes 123.45 and no fraction is lost on the
// way.
Decimal haler(qint64 units)
{
    return Decimal::fromScaled(units, 2);
}

// Serves for one run: its counters start at zero and are never reset.
class Writer {
public:
    Writer(Books& books, const BusyYearSize& size) : books_(books), size_(size), days_(workingDays()) {}

    /// Day by day, so that the journal is in the order of time as a real one is.
    void write()
    {
        addPartners();
        const auto days = static_cast<qint64>(days_.size());
        int invoice = 0, taking = 0;
        for (qint64 day = 0; day < days; ++day) {
            // Spreads the invoices evenly. With 100,000 of them over 261 days, numbers 0 to 383
            // fall on day 0, as 383 * 261 / 100,000 is 0, and 384 opens day 1. With no invoices
            // the first condition ends the loop before the division.
            for (; invoice < size_.invoices && invoice * days / size_.invoices == day; ++invoice)
                addInvoice(days_[day]);
            // The quota grows in proportion to the days: of 1,000,000 lines, 3,831 are due by the
            // end of the first day. A sale takes two lines, hence the 2; a single line left over
            // waits for the next day.
            for (const qint64 until = size_.journalLines * (day + 1) / days; written_ + 2 <= until;)
                addTaking(days_[day], ++taking);
        }
        // An invoice posts three or five lines and a sale two, so the total is odd or even as the
        // number of invoices is. The sizes asked for must agree in that, as 1,000,000 and 100,000
        // do, and leave room for up to five lines per invoice.
        ensure(written_ == size_.journalLines, "the journal has as many lines as asked for");
    }

private:
    void addPartners()
    {
        static const char* const towns[] = {"Praha",   "Brno",    "Ostrava", "Plzeň",
                                            "Olomouc", "Liberec", "Zlín",    "Jihlava"};
        // Customers fill the front of partners_ and suppliers the rest: of 2,000 partners, indexes
        // 0 to 1,199 are customers. partnerOf() relies on this split.
        customers_ = std::max(1, size_.partners * customerShare / 100);
        for (int index = 0; index < size_.partners; ++index) {
            const bool customer = index < customers_;
            const int ico = 20'000'000 + index * 37;
            partners_.push_back(books_.afm.append(
                {.fcis = index + 1,
                 .fna1 = QString(customer ? "Odběratel %1 s.r.o." : "Dodavatel %1 a.s.").arg(index + 1),
                 .fuli = QString("Dlouhá %1").arg(index % 300 + 1),
                 .fobe = towns[index % std::size(towns)],
                 .fpsc = 10000 + index % 70000,
                 .fico = ico,
                 .fdic = "CZ" + QString::number(ico),
                 .fuct = QString("%1/0800").arg(1'000'000 + index),
                 .fspl = customer ? 14 : 30,
                 .fdph = true}));
        }
    }

    /// A partner of that side; a few of them have most of the invoices, as in a real firm.
    const Afm& partnerOf(bool issued)
    {
        // At least 1, so that the remainders below never divide by zero.
        const int count = issued ? customers_ : std::max(1, size_.partners - customers_);
        // The lower of two even draws favours the front: the first half of a side gets about three
        // quarters of its invoices.
        const int first = static_cast<int>(random_() % count), second = static_cast<int>(random_() % count);
        const int index = std::min(first, second) + (issued ? 0 : customers_);
        // With a single partner there is no supplier, and index 1 is brought back to 0.
        return partners_[std::min(index, size_.partners - 1)];
    }

    void addInvoice(QDate day)
    {
        const bool issued = static_cast<int>(random_() % 100) < issuedShare;
        const Afm& partner = partnerOf(issued);
        const bool reduced = random_() % 5 == 0;
        // From 200.00 to 100,199.99.
        const qint64 base = 20'000 + static_cast<qint64>(random_() % 10'000'000);
        // Adding 50 before the division rounds to the nearest hundredth: 14 % of 20,004 is
        // 2,800.56, which gives 2,801.
        const qint64 vat = (base * (reduced ? 14 : 20) + 50) / 100;
        // Issued and received invoices are numbered apart, each from 1.
        const int number = ++(issued ? issuedCount_ : receivedCount_);
        const Period period = obdobi(day);
        Faktury invoice{.id = (issued ? "O" : "D") + uniqueName(),
                        .obdfa = period,
                        .sbofa = number,
                        .drufa = issued ? "OF" : "DF",
                        .smefa = issued ? "O" : "D",
                        .cisfa = issued ? year * 100'000LL + number
                                        : 7'000'000LL + static_cast<qint64>(random_() % 90'000'000),
                        .casfa = haler(base + vat),
                        .zbyfa = haler(base + vat),
                        .prifa = day,
                        .datfa = day.addDays(partner.fspl),
                        .duzpfa = day,
                        .ad1fa = partner.fna1,
                        .ad2fa = issued ? "Dodávka zboží" : "Materiál",
                        .uctfa = partner.fuct,
                        .zucfa = true,
                        .anufa = issued ? 31100 : 32100,
                        .cfmfa = partner.fcis,
                        .icofa = partner.fico,
                        .dddfa = issued ? "B6" : "A1",
                        .uzivatel = 1};
        (reduced ? invoice.casfa1 : invoice.casfa2) = haler(base);
        (reduced ? invoice.danfa1 : invoice.danfa2) = haler(vat);
        // An invoice due on 15 December or later stays open, and no random number is drawn for it.
        const bool paid = invoice.datfa < QDate(year, 12, 15) && random_() % unpaidOneIn != 0;
        if (paid) {
            invoice.zrufa = true;
            invoice.zbyfa = Decimal();
            invoice.zpufa = "B";
            invoice.ozbfa = "B1";
            // Up to nine days before it is due, but never before the day of issue.
            invoice.zplfa = std::max(day, invoice.datfa.addDays(-static_cast<int>(random_() % 10)));
            invoice.pobdfa = obdobi(invoice.zplfa);
            // addPayment() reads this counter again for the number of the bank item, so it must
            // run before the next paid invoice raises it.
            invoice.cvufa = ++bankItems_;
            invoice.pcafa = invoice.casfa;
        }
        books_.faktury.append(invoice);

        Hlaknif line{.dat = day,
                     .obdobi = period,
                     .pozn = partner.fna1,
                     .dtyp = issued ? "FO" : "FD",
                     .ddruh = invoice.drufa,
                     .dobdobi = period,
                     .dintcis = number,
                     .dvars = invoice.cisfa,
                     .did = invoice.id,
                     .uzivatel = 1};
        const int vatAccount = reduced ? 34310 : 34320;
        // An issued invoice of 1,000 and VAT 200 debits 1,200 to 31100 and credits 1,000 to 60200
        // and 200 to 34320. A received one swaps the sides, so the three lines balance either way.
        post(line, invoice.anufa, issued, haler(base + vat));
        post(line, issued ? 60200 : 51800, !issued, haler(base));
        post(line, vatAccount, !issued, haler(vat));
        if (paid)
            addPayment(invoice, issued);
    }

    /// The bank item that pays the invoice, posted against its receivable or payable.
    void addPayment(const Faktury& invoice, bool issued)
    {
        const Period period = invoice.pobdfa;
        // The d fields name the bank item and the s fields the invoice it pays. The item's number
        // begins with the month: item 812 paid in March is 300812.
        Hlaknif line{.dat = invoice.zplfa,
                     .obdobi = period,
                     .pozn = invoice.ad1fa,
                     .dtyp = issued ? "BP" : "BV",
                     .ddruh = "B1",
                     .dobdobi = period,
                     .dintcis = static_cast<qint64>(period.month()) * 100'000 + bankItems_,
                     .dvars = invoice.cisfa,
                     .did = "B" + uniqueName(),
                     .styp = issued ? "FO" : "FD",
                     .sdruh = invoice.drufa,
                     .sobdobi = invoice.obdfa,
                     .sintcis = invoice.sbofa,
                     .svars = invoice.cisfa,
                     .sid = invoice.id,
                     .uzivatel = 1};
        // The second line reverses the invoice's own posting, so a paid invoice leaves nothing on
        // 31100 or 32100.
        post(line, 22100, issued, invoice.casfa);
        post(line, invoice.anufa, !issued, invoice.casfa);
    }

    /// A cash sale of the day.
    void addTaking(QDate day, int number)
    {
        const Period period = obdobi(day);
        // From 1.00 to 9,000.99.
        const Decimal amount = haler(100 + static_cast<qint64>(random_() % 900'000));
        Hlaknif line{.dat = day,
                     .obdobi = period,
                     .pozn = "Tržba",
                     .dtyp = "PP",
                     .ddruh = "P1",
                     .dobdobi = period,
                     .dintcis = number,
                     .did = "P" + uniqueName(),
                     .uzivatel = 1};
        post(line, 21100, true, amount);
        post(line, 60200, false, amount);
    }

    // The line is taken by value: the caller's copy keeps both sides empty, so it can serve for
    // the next posting without carrying over an amount.
    void post(Hlaknif line, int account, bool debit, const Decimal& amount)
    {
        line.ucet = account;
        (debit ? line.md : line.dal) = amount;
        books_.hlaknif.append(line);
        ++written_;
    }

    Books& books_;
    const BusyYearSize size_;
    const std::vector<QDate> days_;
    std::vector<Afm> partners_;
    std::mt19937 random_{year};
    int customers_ = 0, issuedCount_ = 0, receivedCount_ = 0, bankItems_ = 0;
    qint64 written_ = 0;
};

} // namespace

void writeBusyYear(Books& books, const BusyYearSize& size)
{
    books.transaction([&] { Writer(books, size).write(); });
}

} // namespace obrix::test

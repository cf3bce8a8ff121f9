#include "support/sample/debt_collection.h"

#include "debtors/rules/reminders.h"
#include "invoices/rules/invoice_notes.h"

namespace obrix::test {
namespace {

constexpr qint64 drevostav = 101, stastny = 103;
/// The guesthouse's June invoice, which it never paid before its insolvency.
constexpr qint64 insolventDebt = 1200601;
/// Mr Šťastný's September invoice, open for a quarter when it goes to court.
constexpr qint64 suedDebt = 1200901;

Faktury invoice(Books& books, qint64 number)
{
    return books.faktury.find(Faktury::Smefa == "O" && Faktury::Cisfa == number).value();
}

/// A reminder on the customer's overdue invoices, each at the next level of its own. By e-mail it is sent from the
/// list of customers, which also records the day of the customer's last reminder; what the mail program was handed
/// leaves no trace in the books.
void remind(Books& books, qint64 customer, bool byMail)
{
    std::vector<debtors::ReminderLine> lines =
        byMail ? debtors::invoicesOf(books, customer)
               : debtors::candidatesOf(books, debtors::reminderCandidates(books), customer);
    for (debtors::ReminderLine& line : lines)
        line.vyber = line.pospl > 0 && line.cupfa <= 3;
    for (int level = 1; level <= 3; ++level) {
        std::vector<debtors::ReminderLine> ofLevel;
        std::ranges::copy_if(lines, std::back_inserter(ofLevel),
                             [&](const debtors::ReminderLine& line) { return line.vyber && line.cupfa == level; });
        if (!ofLevel.empty())
            debtors::recordReminder(books, ofLevel, level, byMail ? std::vector{customer} : std::vector<qint64>{});
    }
}

} // namespace

void setUpDebtCollection(Books& books)
{
    books.transaction([&] {
        books.udod.edit([](Udod& texts) {
            texts.uhlav = "Dovolujeme si Vás upozornit, že evidujeme tyto neuhrazené faktury po splatnosti:";
            texts.upat = "Prosíme o jejich úhradu. Pokud jste již zaplatili, považujte upomínku za bezpředmětnou.";
            texts.uhlav2 = "Opakovaně Vás upozorňujeme na tyto neuhrazené faktury:";
            texts.upat2 = "Žádáme o úhradu do 10 dnů od doručení této upomínky.";
            texts.uhlav3 = "Přes dvě upomínky nebyly uhrazeny tyto faktury:";
            texts.upat3 = "Nebudou-li uhrazeny do 7 dnů, budeme pohledávku vymáhat soudně.";
            texts.eml_hlav = "Vážení,";
            texts.eml_pat = "S pozdravem\nTruhlářství Novotný s.r.o.";
        });
        books.blokypoh.append({.drubl = "IN", .nazbl = "Konkurz", .konkurz = true});
        books.blokypoh.append({.drubl = "SO", .nazbl = "Žalovaná", .u_soudu = true});
        books.afm.where(Afm::Fcis == drevostav).edit([](Afm& partner) {
            partner.upom_eml = true;
            partner.upom_adr = "ucetni@drevostav.cz";
        });
    });
}

void chaseDebtors(Books& books, Period month)
{
    switch (month.month()) {
    case 9:
        // Dřevostav has owed August's invoice for six weeks; it takes its reminders by e-mail.
        remind(books, drevostav, true);
        break;
    case 10:
        remind(books, stastny, false);
        // The guesthouse has gone into insolvency.
        invoices::storeBlock(books, invoice(books, insolventDebt), "IN");
        break;
    case 11:
        remind(books, stastny, false);
        remind(books, drevostav, false);
        break;
    case 12: {
        remind(books, stastny, false);
        // After the third reminder the September invoice goes to court.
        const Faktury sued = invoice(books, suedDebt);
        invoices::storeBlock(books, sued, "SO");
        books.faktury.edit(sued, [](Faktury& row) { row.u_soudu = true; });
        break;
    }
    default:
        break;
    }
}

} // namespace obrix::test

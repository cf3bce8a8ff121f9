#include "support/sample/sample_books.h"

#include "bank/rules/entry.h"
#include "bankimport/rules/import_run.h"
#include "bankimport/rules/settings.h"
#include "bankimport/rules/store.h"
#include "books/rules/pairing.h"
#include "cash/rules/bulk_payment.h"
#include "cash/rules/cash_entry.h"
#include "cash/rules/split_document.h"
#include "cash/rules/summary_expense.h"
#include "framework/data/company_settings.h"
#include "framework/data/dictionary.h"
#include "framework/data/logs.h"
#include "framework/data/shipped.h"
#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "invoices/rules/closing.h"
#include "invoices/rules/entry.h"
#include "invoices/rules/invoice_notes.h"
#include "invoices/rules/storing.h"
#include "ledger/rules/document_store.h"
#include "ledger/rules/draft.h"
#include "ledger/rules/posting_import.h"
#include "ledger/rules/year_closing.h"
#include "masterdata/rules/previous_years.h"
#include "novyr/rules/options.h"
#include "novyr/rules/run.h"
#include "novyr/rules/table_copy.h"
#include "payorders/rules/export_run.h"
#include "payorders/rules/run.h"
#include "posting/rules/payment_closing.h"
#include "posting/rules/pre_posting.h"
#include "posting/rules/taken_files.h"
#include "saldo/rules/offsets.h"
#include "saldo/rules/write_off.h"
#include "support/sample/debt_collection.h"
#include "support/sample/issued_documents.h"
#include "support/sample/workshop.h"

#include <QDir>

namespace obrix::test {
namespace {

using posting::Allocation;
using posting::Book;
using posting::Payment;
using posting::PostingLine;

struct Partner {
    qint64 number;
    const char* name;
    const char* street;
    const char* town;
    int postcode;
    int ico;
    int days;
    /// The account that a supplier is paid to.
    const char* account = "";
};

const Partner customers[] = {
    {101, "Dřevostav Brno s.r.o.", "Kounicova 12", "Brno", 60200, 25512345, 14},
    {102, "Interiéry Zlín a.s.", "Třída Tomáše Bati 5", "Zlín", 76001, 46900123, 21},
    {103, "Ing. Pavel Šťastný", "Polní 8", "Třebíč", 67401, 71234567, 14},
    {104, "Penzion Na Kopci", "Horní 3", "Telč", 58856, 61987654, 30},
};
const Partner suppliers[] = {
    {201, "Pila Vysočina s.r.o.", "Lesní 40", "Jihlava", 58601, 26012345, 30, "1234562/0800"},
    {202, "Kování Horák", "Nádražní 17", "Havlíčkův Brod", 58001, 40112233, 14, "19-3456783/0100"},
    {203, "Laky a barvy Morava a.s.", "Průmyslová 2", "Olomouc", 77900, 60776655, 21, "4567899/0300"},
    {204, "Autoservis Dvořák", "Jihlavská 9", "Třebíč", 67401, 73445566, 14, "5678902/2010"},
};
/// Those of the last month only: a customer in Austria, a builder who is paid without VAT, and the insurer.
const Partner abroad{105, "Holzhaus Waldviertel", "Hauptplatz 7", "Zwettl", 3910, 0, 30};
const Partner builder{205, "Stavby Jihlava s.r.o.", "Brněnská 51", "Jihlava", 58601, 28123456, 21};
const Partner insurer{206, "Pojišťovna Vysočina a.s.", "Masarykovo nám. 1", "Jihlava", 58601, 45112233, 14};

const QString customerSide = "O", supplierSide = "D";

/// The cost centres of the joinery.
constexpr int workshop = 1, fitting = 2;

QDate dayOf(Period month, int day)
{
    return QDate(month.year(), month.month(), std::min(day, month.firstDay().daysInMonth()));
}

/// Amounts that vary as typed ones do, yet come out the same each time: a whole hundred from `base` upwards.
Decimal amountOf(int month, int index, int base, int steps)
{
    return Decimal(base + (month * 7 + index * 3) % steps * 100);
}

void addPartners(Books& books)
{
    const std::array others{abroad, builder, insurer};
    for (const auto& list :
         {std::span<const Partner>(customers), std::span<const Partner>(suppliers), std::span<const Partner>(others)})
        for (const Partner& partner : list)
            books.afm.append({.fcis = partner.number,
                              .fna1 = partner.name,
                              .fuli = partner.street,
                              .fobe = partner.town,
                              .fpsc = partner.postcode,
                              .fico = partner.ico,
                              .fdic = partner.ico == 0 ? "ATU63452187" : "CZ" + QString::number(partner.ico),
                              .fuct = partner.account,
                              .fspl = partner.days,
                              .fdph = true});
}

/// The works that customers order, each one a job of the year, and the centre that does it.
struct Order {
    const char* job;
    const char* work;
    int centre;
};
const Order orders[] = {{"Z1201", "Kuchyňská linka", workshop},
                        {"Z1202", "Vestavěné skříně", workshop},
                        {"Z1203", "Schodiště", fitting},
                        {"Z1204", "Okna a dveře", fitting}};
/// The job that is finished and closed at the end of the year.
const char* const closedJob = "Z1204";

void addCentresAndJobs(Books& books)
{
    books.str.append({.scis = workshop, .snaz = "Dílna"});
    books.str.append({.scis = fitting, .snaz = "Montáž"});
    for (const Order& order : orders)
        books.uzakaz.append({.zcis = order.job, .znaz = order.work});
}

/// The bank's rule that posts the monthly rent of the workshop as it arrives.
void addBankRule(Books& books)
{
    // As the statement files name the landlord's account.
    books.predkb.append({.ucetpk = "2345-678/0800",
                         .nazevpk = "Nájem dílny",
                         .vspk = 2012,
                         .aucetpk = 51800,
                         .caspl = -8000,
                         .typpl = "U"});
}

/// The ABO file of the bank, and the workshop's rent kept as a template of a payment.
void addPaymentExport(Books& books)
{
    payorders::ExportOptions options;
    options.skbuct = "1000000005/0100";
    options.skbinp = 1;
    books.nastimp.append({.nazev = "KB",
                          .typimp = 3,
                          .druhimp = payorders::Abo,
                          .soubvf = "BANKA\\",
                          .soubuc = "KB_DDMM.TXT",
                          .popis = payorders::optionsText(options, payorders::Abo)});
    books.uctyb.where(Uctyb::Druuc == "B1").edit([](Uctyb& account) {
        account.ucetb2 = 1000000;
        account.ucetb3 = 5;
        account.kodb = 100;
    });
    books.uhradyk.append({.cisfa = 2012, .zbyfa = 8000, .ad1fa = "Nájem dílny", .uctfa = "2345678/0800"});
    QDir(books.station.startFolder).mkpath("BANKA");
    // From October the bank sends the main account's statements as files, which the bookkeeper imports.
    books.nastimp.append(
        {.nazev = "KB výpisy", .typimp = bankimport::bankImport, .druhimp = 1, .soubvf = "VYPISY\\", .mazat = true});
    QDir(books.station.startFolder).mkpath("VYPISY");
}

/// The first month whose statements of the main account arrive as files.
constexpr int firstImportedMonth = 10;

/// An account as the bank's statement file writes it: sixteen digits, the base number in the bank's own order of
/// digits, then the prefix.
QByteArray statementAccount(const QString& account)
{
    const QString number = account.section('/', 0, 0);
    const QByteArray prefix = number.contains('-') ? number.section('-', 0, 0).toLatin1() : QByteArray();
    const QByteArray base = number.section('-', -1).toLatin1().rightJustified(10, '0');
    QByteArray field(16, '0');
    const int positions[] = {5, 6, 7, 8, 9, 4, 10, 2, 3, 1};
    for (int i = 0; i < 10; ++i)
        field[positions[i] - 1] = base[i];
    field.replace(10, 6, prefix.rightJustified(6, '0'));
    return field;
}

} // namespace

QByteArray statementFile(Books& books, int number, QDate day, const std::vector<StatementItem>& items)
{
    const Uctyb main = books.uctyb.all().first().value();
    const QByteArray own = statementAccount(QString("%1-%2/%3")
                                                .arg(main.ucetb1)
                                                .arg(qint64(main.ucetb2) * 1000 + main.ucetb3)
                                                .arg(main.kodb, 4, 10, QChar('0')));
    const QByteArray date = day.toString("ddMMyy").toLatin1();
    const auto money = [](const Decimal& amount, int width) {
        return QByteArray::number(amount.abs().toScaled(2)).rightJustified(width, '0');
    };
    Decimal end = main.zustuc;
    for (const StatementItem& item : items)
        end += item.amount;
    const auto sign = [](const Decimal& amount) { return amount < 0 ? QByteArray("-") : QByteArray("+"); };
    QByteArray file = "074" + own + formats::encode(main.nazuc).left(20).leftJustified(20) + date +
                      money(main.zustuc, 14) + sign(main.zustuc) + money(end, 14) + sign(end) + QByteArray(30, '0') +
                      QByteArray::number(number).rightJustified(3, '0') + date + "\r\n";
    for (const StatementItem& item : items) {
        const QString bank = item.account.isEmpty() ? "0000" : item.account.section('/', 1).rightJustified(4, '0');
        file += "075" + own + (item.account.isEmpty() ? QByteArray(16, '0') : statementAccount(item.account)) +
                QByteArray(13, '0') + money(item.amount, 12) + (item.amount < 0 ? '1' : '2') +
                QByteArray::number(item.symbol).rightJustified(10, '0') + "00" + bank.toLatin1() + "0000" +
                QByteArray(10, '0') + date + formats::encode(item.text).left(20).leftJustified(20) + "\r\n";
    }
    return file;
}

namespace {

/// Imports a month's statement file as the bookkeeper does: reads it, keeps every item, and stores, pairs and posts
/// them; the file is then renamed, as the import's setting asks.
void importStatement(Books& books, int number, QDate day, const std::vector<StatementItem>& items)
{
    const Nastimp setting = books.nastimp.find(Nastimp::Typimp == bankimport::bankImport).value();
    const QString path =
        QDir(books.station.startFolder).filePath(QString("VYPISY/VYPIS%1.GPC").arg(number, 3, 10, QChar('0')));
    formats::writeBytes(path, statementFile(books, number, day, items));
    bankimport::Staging staging;
    bankimport::readStatement(
        staging, setting.druhimp, path, 0, bankimport::bankSetting(books, setting.druhimp),
        [](const QString&, QDate, Decimal proposed) { return proposed; },
        [&](const QString& text, bool) { throw Refusal("Výpis " + path + ": " + text); });
    const posting::PostingLocks locks = posting::zamkni_hkf(books, "BF");
    const std::vector<Lock> accounts = bankimport::lockAccounts(books, staging.items);
    bankimport::storeStatement(books, staging.items, locks);
    QFile::rename(path, bankimport::backupName(path));
}

/// Last month's supplier invoices, which the bank pays this month, go to the bank first as a payment order.
void orderPayments(Books& books, Period month)
{
    const Period previous = month.previous();
    QStringList due;
    for (const Faktury& invoice :
         books.faktury.where(Faktury::Smefa == supplierSide && Faktury::Obdfa == previous && !Faktury::Zrufa).rows())
        due << invoice.id;
    if (due.isEmpty())
        return;
    payorders::PaymentRun run = payorders::startRun(books);
    run.dat = dayOf(month, 5);
    for (qint64 place = 0; place < run.invoices.size(); ++place)
        run.invoices.edit(place, [&](payorders::Prikazyf& row) {
            if (due.contains(row.id))
                payorders::clickMark(row, run.dat);
        });
    const Nastimp bank = books.nastimp.find(Nastimp::Typimp == 3).value();
    const std::vector<Uhradyo> payments = payorders::paymentList(run, {});
    const payorders::DomesticExport file{.format = payorders::Abo,
                                         .options = payorders::writerOptions(bank, ""),
                                         .today = run.dat,
                                         .workingDate = run.dat};
    payorders::checkAccounts(payments, payorders::Abo, file.options.skbuct);
    formats::writeBytes(books.station.path(payorders::exportPath(bank, run.dat)),
                        payorders::domesticFile(payments, file));
    payorders::writeArchive(books, run, {});
    payorders::recordRun(books, run);
}

/// Who the company is, as last year knew it already: its name and address, and what the tax filings name.
void nameTheCompany(Books& books)
{
    books.transaction([&] {
        books.dod.edit([](Dod& company) {
            company.dna1 = "Truhlářství Novotný s.r.o.";
            company.duli = "Dlouhá 14";
            company.dobe = "Třebíč";
            company.dpsc = 67401;
            company.dico = 27654321;
            company.ddic = "CZ27654321";
        });
        books.dodn.edit([](Dodn& filings) {
            filings.dphfu = "Třebíč";
            filings.dphcfu = "367";
            filings.dphtyp = "P";
            filings.dphpoj = "Truhlářství Novotný s.r.o.";
            filings.dphcin1 = "Truhlářská výroba";
            filings.dphobe = "Třebíč";
            filings.dphuli = "Dlouhá";
            filings.dphcp = "14";
            filings.dphpsc = "67401";
            filings.dphtel = "568 123 456";
            filings.dphjme = "Josef";
            filings.dphprij = "Novotný";
            filings.dphoso = "jednatel";
        });
    });
}

/// What the company sets up for its new year, once the transfer has brought last year's code lists, settings and
/// balances: cost centres and jobs, the bank's rule, and the euro invoices and account.
void openTheYear(Books& books)
{
    books.transaction([&] {
        books.dod.edit([](Dod& company) {
            // The workshop and the fitting are cost centres, each order a job, and advances are paired by marks.
            company.dstr = company.dzak = company.dsparzn = true;
            company.str_fa = company.zak_fa = true;
        });
        addCentresAndJobs(books);
        addBankRule(books);
        // An installation made by hand starts with an empty list of currencies.
        if (!books.meny.find(Meny::Mena == "EUR"))
            books.meny.append({.mena = "EUR", .zeme = "EMU", .mnozst = 1, .kurs = Decimal::fromScaled(258, 1)});
        books.drufakt.append({.drufa = "OE",
                              .nazfa = "Odběratelské v EUR",
                              .uctfa = 31100,
                              .smefa = customerSide,
                              .prefa = 60200,
                              .cizmfa = true,
                              .menafa = "EUR"});
        books.uctyb.append({.druuc = "E1",
                            .nazuc = "Eurový účet",
                            .uctuc = 22110,
                            .preplp = 66300,
                            .preplv = 56300,
                            .staucm = 39530,
                            .staucd = 39540,
                            .cizmuc = true,
                            .menauc = "EUR"});
    });
    loadCompanySettings(books);
}

/// An invoice of a side's buffer with its partner, dates, symbol and purpose, and no amount yet.
invoices::BufferedInvoice draftInvoice(Books& books, const QString& side, const Partner& partner, QDate date,
                                       qint64 symbol, const QString& purpose)
{
    const auto buffer = invoices::Buffer::of(books, side);
    invoices::BufferedInvoice invoice = newInvoice(books, buffer, invoices::EntryDefaults::of(books, buffer));
    Fakturyr& row = invoice.row;
    invoices::takePartner(row, books.afm.find(Afm::Fcis == partner.number).value());
    row.obdfa = row.ddobdfa = obdobi(date);
    row.prifa = row.duzpfa = date;
    row.datfa = date.addDays(partner.days);
    row.cisfa = symbol;
    row.ad2fa = purpose;
    row.muc = row.zucfa = true;
    return invoice;
}

/// Saves an invoice into its side's buffer with the lines that its type proposes.
void saveDraft(Books& books, const QString& side, invoices::BufferedInvoice& invoice)
{
    invoice.lines = invoices::proposedLines(books, invoice.row);
    invoices::saveInvoice(books, invoices::Buffer::of(books, side), invoice);
}

/// Sets an invoice's standard-rate VAT on `base`, and its amount. With `isSelfAssessed` the buyer owes the VAT, and
/// the supplier asks for the base alone.
void setStandardVat(Fakturyr& row, const QString& kind, const Decimal& base, bool isSelfAssessed = false)
{
    row.dddfa = kind;
    row.casfa2 = base;
    row.danfa2 = base * Decimal::fromScaled(20, 2);
    row.casfa = row.casfa2 + (isSelfAssessed ? Decimal() : row.danfa2);
}

/// Enters an invoice with its standard-rate VAT into its side's buffer, with the lines that its type proposes, on the
/// centre and job of `to`.
void enterInvoice(Books& books, const QString& side, const Partner& partner, QDate date, qint64 symbol,
                  const Decimal& base, const QString& purpose, const Allocation& to = {})
{
    invoices::BufferedInvoice invoice = draftInvoice(books, side, partner, date, symbol, purpose);
    invoice.row.strfa = to.centre;
    invoice.row.zakfa = to.job;
    setStandardVat(invoice.row, side == customerSide ? "B6" : "A1", base);
    saveDraft(books, side, invoice);
}

/// What only the last month brings, into the buffers before they are stored: a delivery of stairs to Austria invoiced
/// in euros, a credit note for a faulty kitchen, the builder's work on the workshop under the reverse charge, and
/// the insurance of the workshop, which stays out of the VAT return.
void enterUncommonInvoices(Books& books, Period month)
{
    issueToAustria(books, dayOf(month, 10));

    invoices::BufferedInvoice creditNote =
        draftInvoice(books, customerSide, customers[3], dayOf(month, 12), 1201291, "Dobropis za vadu");
    setStandardVat(creditNote.row, "B6", -2500);
    creditNote.row.dobropis = static_cast<int>(invoices::CreditNote::Unverified);
    saveDraft(books, customerSide, creditNote);

    invoices::BufferedInvoice building =
        draftInvoice(books, supplierSide, builder, dayOf(month, 14), 770190, "Montáž odsávání dílny");
    setStandardVat(building.row, "AP", 38000, true);
    building.reverseCharge = {{1, 38000, 1}};
    saveDraft(books, supplierSide, building);

    // The customer from Brno also sells the joinery its beams; what the two owe each other is set off.
    enterInvoice(books, supplierSide, customers[0], dayOf(month, 6), 770192, 5000, "Lepené hranoly",
                 {0, workshop, orders[0].job});

    invoices::BufferedInvoice insurance =
        draftInvoice(books, supplierSide, insurer, dayOf(month, 3), 770191, "Pojištění dílny 2013");
    insurance.row.dddfa = "A9";
    insurance.row.casfa = insurance.row.casfa0 = 6200;
    saveDraft(books, supplierSide, insurance);
}

/// The customer confirms the credit note, and the register marks it verified.
void verifyCreditNotes(Books& books, Period month)
{
    for (const Faktury& note : books.faktury
                                   .where(Faktury::Smefa == customerSide && Faktury::Obdfa == month &&
                                          Faktury::Casfa < 0 && Faktury::Dobropis == 1)
                                   .rows())
        invoices::storeCreditNote(books, note, {invoices::CreditNote::Verified, dayOf(month, 19), month});
}

void enterInvoices(Books& books, Period month, const SampleSize& size, SampleYear& year, bool isLast)
{
    const int m = month.month();
    if (isLast)
        enterUncommonInvoices(books, month);
    static const char* const supplies[] = {"Řezivo", "Kování", "Laky", "Servis dodávky"};
    for (int n = 0; n < size.invoices; ++n) {
        const int which = (m + n) % 4;
        const Order& order = orders[which];
        enterInvoice(books, customerSide, customers[which], dayOf(month, 3 + 6 * n), 1200000 + m * 100 + n,
                     amountOf(m, n, 22000, 23), order.work, {0, order.centre, order.job});
        // Material goes into the workshop for the order of the month; the van's service is overhead.
        const bool isMaterial = n % 4 != 3;
        enterInvoice(books, supplierSide, suppliers[n % 4], dayOf(month, 2 + 7 * n), 770000 + m * 100 + n,
                     amountOf(m, n, n == 3 ? 1000 : 3000, 17), supplies[n % 4],
                     isMaterial ? Allocation{0, workshop, order.job} : Allocation{});
    }
    issueDocuments(books, month);
    for (const QString& side : {customerSide, supplierSide}) {
        const auto stored =
            ulozfa(books, invoices::Buffer::of(books, side), invoices::Storing::All, posting::zamkni_hkf(books, "F"));
        (side == customerSide ? year.customerInvoices : year.supplierInvoices) += int(stored.size());
    }
    verifyCreditNotes(books, month);
    postIssuedDocuments(books, month);
}

cash::CashEntry cashEntry(Books& books, cash::Kind kind, QDate date)
{
    cash::CashEntry entry = cash::CashEntry::first(books, books.pokl.all().first().value());
    entry.kind = kind;
    entry.document.datpo = date;
    return entry;
}

posting::PrePosting proposalFor(Books& books, const cash::CashEntry& entry, const std::optional<Allocation>& to = {})
{
    const Payment payment = Payment::of(entry.row());
    return prePostPayment(books, payment, payment.amount, to);
}

void enterCash(Books& books, Period month, const SampleSize& size, SampleYear& year)
{
    const int m = month.month();
    for (int n = 0; n < size.takings; ++n) {
        cash::CashEntry taking = cashEntry(books, cash::Kind::Tax, dayOf(month, 5 + 8 * n));
        Pokladna& document = taking.document;
        document.nazpo = "Tržba - drobný prodej";
        document.dddpo = "B6";
        document.caspo2 = amountOf(m, n, 800, 13);
        document.danpo2 = document.caspo2 * Decimal::fromScaled(20, 2);
        document.caspopm = document.caspo2 + document.danpo2;
        taking.recalculate(books);
        taking.doklad = proposalFor(books, taking);
        storeEntry(books, taking);
    }
    cash::CashEntry expense = cashEntry(books, cash::Kind::Universal, dayOf(month, 20));
    expense.document.nazpo = "Kancelářské potřeby";
    expense.document.caspovm = 350 + m * 10;
    expense.recalculate(books);
    expense.doklad = proposalFor(books, expense, Allocation{50100});
    storeEntry(books, expense);
    year.cashDocuments += size.takings + 1;

    // The small supplier invoice of the month is paid from the desk.
    for (const Faktury& invoice : books.faktury
                                      .where(Faktury::Smefa == supplierSide && Faktury::Obdfa == month &&
                                             !Faktury::Zrufa && Faktury::Casfa < 2000)
                                      .orderBy(Faktury::Sbofa)
                                      .rows()) {
        cash::CashEntry payment = cashEntry(books, cash::Kind::InvoicePayment, invoice.prifa.addDays(1));
        payment.document.nazpo = invoice.ad1fa;
        payment.document.cfmpo = invoice.cfmfa;
        payment.document.cispo = invoice.cisfa;
        payment.document.caspovm = invoice.zbyfa;
        payment.recalculate(books);
        payment.doklad = proposalFor(books, payment, Allocation{invoice.anufa, invoice.strfa});
        const auto settlement = posting::Settlement::of(books, Payment::of(payment.row()), invoice);
        vstpoklf(books, payment, invoice, settlement, posting::zamkni_hkf(books, "PF"));
        ++year.cashDocuments;
    }
}

/// Each quarter an employee takes an advance for his journeys to the fitting from the till, marked with the quarter's
/// pairing mark, and settles it at the month's end with his travel costs; the last quarter's is still open when the
/// year ends.
void enterAdvance(Books& books, Period month, SampleYear& year)
{
    if (month.month() % 3 != 0)
        return;
    const QString mark = QString("Z%1").arg(month.month(), 2, 10, QChar('0'));
    const Decimal amount(2000 + month.month() * 100);
    cash::CashEntry advance = cashEntry(books, cash::Kind::Universal, dayOf(month, 9));
    advance.document.nazpo = month.month() % 2 ? "Záloha - Dvořák" : "Záloha - Kratochvíl";
    advance.document.caspovm = amount;
    advance.recalculate(books);
    advance.doklad = proposalFor(books, advance, Allocation{33500});
    for (PostingLine& line : advance.doklad)
        if (line.ucet == 33500)
            line.sparzn = mark;
    storeEntry(books, advance);
    ++year.cashDocuments;
    if (month.month() == 12)
        return;
    const QDate last = month.lastDay();
    ledger::storeDocument(books,
                          {.druh = "OD",
                           .dat = last,
                           .datuskut = last,
                           .obdobi = month,
                           .pozn = "Vyúčtování zálohy",
                           .zauct = 1,
                           .odpoved = 1},
                          {{.ucet = 51200, .str = fitting, .md = amount, .pozn = "Cestovné"},
                           {.ucet = 33500, .dal = amount, .sparzn = mark}});
    ++year.internalDocuments;
}

/// At the year's end the finished order is closed, the insurance that was paid for next year is deferred to it, and
/// the bookkeeper pairs the employees' settled advances.
void closeTheYearsWork(Books& books, Period month, SampleYear& year)
{
    books.uzakaz.where(Uzakaz::Zcis == closedJob).edit([](Uzakaz& job) { job.zuzav = true; });
    const QDate last = month.lastDay();
    ledger::storeDocument(books,
                          {.druh = "OD",
                           .dat = last,
                           .datuskut = last,
                           .obdobi = month,
                           .pozn = "Časové rozlišení pojištění",
                           .zauct = 1,
                           .odpoved = 1},
                          {{.ucet = 38100, .md = 6200, .pozn = "Pojištění dílny 2013"}, {.ucet = 51800, .dal = 6200}});
    ++year.internalDocuments;
    books::MovementConditions advances(books);
    advances.qqood = Period(201200);
    advances.qqodo = Period(201212);
    advances.syntheticAccount = 335;
    std::vector<books::PairingLine> lines = books::pairingLines(books, advances);
    books::pairBalancedMarks(books, lines);
}

/// The documents of the till that take several rows, in the last month: the driver brings the cash for two old invoices
/// that he collected on his round, a customer pays a third one and buys offcuts on one split receipt, and the van's
/// fuel, postage and parking of the month come in on one summary expense.
void enterCompositeCash(Books& books, Period month, SampleYear& year)
{
    const qint64 before = books.pokladna.all().count();
    std::vector<Faktury> old = books.faktury
                                   .where(Faktury::Smefa == customerSide && Faktury::Obdfa < month.previous() &&
                                          !Faktury::Zrufa && Faktury::Casfa > 0)
                                   .orderBy(Faktury::Sbofa)
                                   .rows();

    cash::CashEntry bulk = cashEntry(books, cash::Kind::Bulk, dayOf(month, 7));
    bulk.document.naz2po = "Veselý";
    for (const Faktury& invoice : std::span(old).first(std::min<size_t>(old.size(), 2))) {
        cash::Doklph& line = bulk.doklph.emplace_back(cash::Doklph{.cisfa = invoice.cisfa});
        cash::linkInvoice(books, line, bulk.doklph, int(bulk.doklph.size()) - 1);
    }
    if (!bulk.doklph.empty()) {
        bulk.takeAmountFromLines(books);
        storeEntry(books, bulk);
    }

    if (old.size() > 2) {
        cash::CashEntry split = cashEntry(books, cash::Kind::Split, dayOf(month, 11));
        cash::Doklpr payment{.cispo = old[2].cisfa, .typpo = "F"};
        cash::linkInvoice(books, payment);
        split.doklpr = {payment,
                        {.caspop = 1440,
                         .nazpo = "Prodej odřezků",
                         .typpo = "D",
                         .dddpo = "B6",
                         .caspo2 = 1200,
                         .danpo2 = 240,
                         .ucet = 60200}};
        cash::renumber(split.doklpr);
        split.document.nazpo = payment.nazpo;
        split.document.cfmpo = payment.cfmpo;
        split.document.caspopm = cash::totalOf(split.doklpr);
        split.recalculate(books);
        // A split document needs later splitting allowed, which runs and summary expenses do not have.
        const bool splits = books.dod.row().pd_roz;
        books.dod.edit([](Dod& company) { company.pd_roz = true; });
        storeEntry(books, split);
        books.dod.edit([&](Dod& company) { company.pd_roz = splits; });
    }

    cash::CashEntry summary = cashEntry(books, cash::Kind::Summary, dayOf(month, 21));
    summary.document.naz2po = "Novotný";
    summary.doklps = {{.scastv = 2160,
                       .snaz = "Nafta do dodávky",
                       .scisd = 4711,
                       .styp = cash::taxItem,
                       .stypdd = "A1",
                       .scas2 = 1800,
                       .sdan2 = 360,
                       .sucet = 50100},
                      {.scastv = 254, .snaz = "Poštovné", .scisd = 4712, .styp = cash::universalItem, .sucet = 51800},
                      {.scastv = 120, .snaz = "Parkovné", .scisd = 4713, .styp = cash::universalItem, .sucet = 51800}};
    summary.takeAmountFromLines(books);
    storeEntry(books, summary);

    year.cashDocuments += int(books.pokladna.all().count() - before);
}

void payByBank(Books& books, bank::BankEntry& entry, const Faktury& invoice, QDate date)
{
    entry.item.datpl = date;
    entry.takeOver(books, invoice);
    entry.convert(books);
    entry.doklad = entry.proposal(books, Allocation{invoice.anufa, invoice.strfa});
    const auto settlement = posting::Settlement::of(books, Payment::of(entry.item), invoice);
    vstbankf(books, entry, invoice, settlement, posting::zamkni_hkf(books, "BF"));
    entry = entry.next(books);
}

void postByBank(Books& books, bank::BankEntry& entry, QDate date, const QString& text, int account,
                const Decimal& amount)
{
    entry.item.datpl = date;
    entry.item.adrpl = text;
    entry.item.casplm = amount;
    entry.convert(books);
    entry.doklad = entry.proposal(books, Allocation{account});
    vstbanku(books, entry, posting::zamkni_hkf(books, "B"));
    entry = entry.next(books);
}

/// Customers pay last month's invoices but one a month, which stays open, and every advance that they were asked for;
/// the company pays its suppliers when due.
void enterBank(Books& books, Period month, SampleYear& year, bool isLast)
{
    bank::BankEntry entry = bank::BankEntry::first(books, books.uctyb.all().first().value());
    entry.statement = month.month();
    const Period previous = month.previous();
    int items = 0;
    const auto open = [&](const QString& side) {
        return books.faktury.where(Faktury::Smefa == side && Faktury::Obdfa == previous && !Faktury::Zrufa)
            .orderBy(Faktury::Sbofa)
            .rows();
    };
    int skipped = 0;
    if (month.month() >= firstImportedMonth) {
        // The statement file pays what the hand entry would, and the workshop's rent, which the bank's rule posts. In
        // the last month a payment comes that nobody can place yet.
        std::vector<StatementItem> statement;
        for (const Faktury& invoice : open(customerSide))
            if (invoice.zalohova || skipped++ != month.month() % 3)
                statement.push_back({invoice.zbyfa, invoice.cisfa, {}, "Platba faktury"});
        for (const Faktury& invoice : open(supplierSide))
            statement.push_back({-invoice.zbyfa, invoice.cisfa, invoice.uctfa, invoice.ad1fa});
        statement.push_back({-8000, 2012, "2345678/0800", "Nájem dílny"});
        if (isLast)
            statement.push_back({2400, 0, {}, "Platba bez symbolu"});
        importStatement(books, month.month(), dayOf(month, 12), statement);
        items += int(statement.size());
        entry = bank::BankEntry::first(books, books.uctyb.all().first().value());
        entry.statement = month.month();
    } else {
        for (const Faktury& invoice : open(customerSide)) {
            if (!invoice.zalohova && skipped++ == month.month() % 3)
                continue;
            payByBank(books, entry, invoice, dayOf(month, 4 + items * 2));
            ++items;
        }
        for (const Faktury& invoice : open(supplierSide)) {
            payByBank(books, entry, invoice, dayOf(month, 6 + items));
            ++items;
        }
    }
    postByBank(books, entry, dayOf(month, 15), "Výplata mezd", 33100, -45000);
    postByBank(books, entry, dayOf(month, 15), "Pojistné OSSZ a ZP", 33600, -15300);
    postByBank(books, entry, dayOf(month, 31), "Poplatky za vedení účtu", 56800, -180);
    year.bankItems += items + 3;
}

/// The euro account opens in the last month with the Austrian customer's advance on the stairs, and pays its fee.
void enterEuroBank(Books& books, Period month, SampleYear& year)
{
    bank::BankEntry entry = bank::BankEntry::first(books, books.uctyb.find(Uctyb::Druuc == "E1").value());
    entry.statement = 1;
    postByBank(books, entry, dayOf(month, 5), "Holzhaus - záloha", 32400, 1500);
    postByBank(books, entry, dayOf(month, 31), "Poplatek za vedení", 56800, Decimal::fromScaled(-450, 2));
    year.bankItems += 2;
}

/// What the last day of the year leaves for January: a purchase from the desk and a payment into the bank whose
/// postings wait until the bookkeeper learns what they were.
void leaveUnposted(Books& books, Period month, SampleYear& year)
{
    cash::CashEntry purchase = cashEntry(books, cash::Kind::Universal, dayOf(month, 28));
    purchase.document.nazpo = "Drobný materiál";
    purchase.document.caspovm = 640;
    purchase.recalculate(books);
    storeEntry(books, purchase);
    ++year.cashDocuments;

    // The statement file brought it already.
    if (month.month() >= firstImportedMonth)
        return;
    bank::BankEntry entry = bank::BankEntry::first(books, books.uctyb.all().first().value());
    entry.statement = month.month();
    entry.item.datpl = dayOf(month, 28);
    entry.item.adrpl = "Platba bez symbolu";
    entry.item.casplm = 2400;
    entry.convert(books);
    vstbanku(books, entry, posting::zamkni_hkf(books, "B"));
    ++year.bankItems;
}

/// A customer disputes part of an invoice that stayed open; the company gives in on a thousand of it and writes that
/// off, and the rest stays owed.
void writeOffDisputedPart(Books& books, Period month)
{
    const auto disputed = books.faktury
                              .where(Faktury::Smefa == customerSide && Faktury::Obdfa == month.previous() &&
                                     !Faktury::Zrufa && Faktury::Casfa > 0)
                              .orderBy(Faktury::Sbofa)
                              .first();
    if (!disputed)
        return;
    const Decimal part(1000);
    saldo::writeOff(books, *disputed, part, {}, saldo::writeOffLines(books, *disputed, part, 54600),
                    posting::zamkni_hkf(books, "F"));
}

/// Dřevostav Brno's beams are set off against what it owes for its kitchen, by an agreement that is posted on the
/// last day of the year.
void offsetWithDrevostav(Books& books, Period month)
{
    const qint64 partner = customers[0].number;
    std::vector<saldo::OffsetLine> lines = saldo::offsetCandidates(books, partner, partner);
    for (saldo::OffsetLine& line : lines)
        line.vyberfa = true;
    for (saldo::OffsetLine& line : lines)
        if (const Decimal difference = saldo::offsetDifference(lines); !difference.isZero())
            saldo::balanceLine(line, difference);
    const QDate day = month.lastDay();
    const Zapocty stored = saldo::storeOffset(books,
                                              {.date = day,
                                               .asOf = day,
                                               .first = partner,
                                               .second = partner,
                                               .title = "Dohoda o započtení vzájemných pohledávek a závazků"},
                                              lines, posting::zamkni_hkf(books, "F"));
    saldo::agreeOffset(books, stored);
    saldo::postOffset(books, books.zapocty.read(stored.recno),
                      {.date = day, .counter = {39500}, .mark = QString("ZAP%1").arg(stored.zcislo)},
                      posting::zamkni_hkf(books, "F"));
}

/// Where the payroll program leaves each month's salaries, and the setting of the automatic input that reads them.
const QString payrollFile = "MZDY/MZDY.TXT";

void addPayrollImport(Books& books)
{
    books.nastimp.append(
        {.nazev = "MZDY", .typimp = ledger::postingImport, .soubuc = "MZDY\\MZDY.TXT", .soubex = "TXT"});
    QDir(books.station.startFolder).mkpath("MZDY");
}

/// A line of the payroll program's text file: fixed columns counted in bytes, in code page 1250, with accounts of
/// three analytic digits.
QByteArray payrollLine(int document, int account, const Decimal& debit, const Decimal& credit, const QString& text)
{
    return formats::encode(QString("%1%2%3%4%5%6%7%8")
                               .arg("      ", "MZ")
                               .arg(document, 10)
                               .arg(account, 6, 10, QChar('0'))
                               .arg(0, 3)
                               .arg(debit.toScaled(2), 16)
                               .arg(credit.toScaled(2), 16)
                               .arg(text, -30)) +
           "\r\n";
}

/// The month's salaries come from the payroll program as a text file, which the automatic input reads into the work
/// table and the bookkeeper stores as an internal document.
void importSalaries(Books& books, Period month)
{
    const QString path = books.station.path(payrollFile);
    const int document = month.month();
    formats::writeBytes(path, payrollLine(document, 521001, 45000, {}, "Hrubé mzdy") +
                                  payrollLine(document, 524001, 15300, {}, "Pojistné zaměstnavatele") +
                                  payrollLine(document, 331001, {}, 45000, "Závazek vůči zaměstnancům") +
                                  payrollLine(document, 336001, {}, 15300, "Závazek k institucím"));
    const ledger::Reading reading = ledger::imptxt(books, path);
    posting::refuseTakenBefore(books, path, reading.fingerprint);
    ledger::WorkTables work(books, ledger::EntryMode::Imported);
    work.fill(reading.lines);
    posting::recordWaiting(books, ledger::importBuffer, path, {reading.fingerprint});
    const QDate last = month.lastDay();
    ledger::storeDraft(
        books, work,
        {.druh = "OD", .dat = last, .datuskut = last, .obdobi = month, .pozn = "Mzdy", .zauct = 1, .odpoved = 1});
}

/// The asset program's table of postings, as it hands them over: the depreciation of the machines in two halves.
const QString assetFile = "MAJETEK/UCTO_KV.DBF";

void addAssetImport(Books& books)
{
    books.nastimp.append(
        {.nazev = "MAJETEK", .typimp = ledger::postingImport, .soubuc = "MAJETEK\\UCTO_KV.DBF", .soubex = "KVW1"});
    QDir(books.station.startFolder).mkpath("MAJETEK");
}

/// December's depreciation comes from the asset program, whose rows the automatic input condenses and marks as
/// taken; the bookkeeper stores them as an internal document.
void importDepreciation(Books& books, Period month)
{
    const QString path = books.station.path(assetFile);
    const auto number = [](const char* name, int width, int decimals = 0) {
        return Field{.name = name, .type = FieldType::Number, .width = width, .decimals = decimals};
    };
    const Fields fields{number("OBDOBI", 6),
                        {.name = "DATUM", .type = FieldType::Date, .width = 8},
                        number("UCET", 8),
                        number("STRED", 3),
                        number("MD", 14, 2),
                        number("DAL", 14, 2),
                        {.name = "POZN", .type = FieldType::Text, .width = 40},
                        {.name = "EXPORT", .type = FieldType::Logical, .width = 1}};
    const QDate last = month.lastDay();
    const int period = month.year() * 100 + month.month();
    const auto row = [&](int account, int debit, int credit) {
        return std::vector<Value>{period, last, account, 0, Decimal(debit), Decimal(credit), "Stroje/účetní odpis",
                                  false};
    };
    formats::writeDbf(path, Dataset(fields, {row(55100, 1900, 0), row(55100, 1000, 0), row(8200, 0, 2900)}));
    const ledger::Reading reading = ledger::i_kvw1(ledger::sourceFile(books.station, path), month);
    ledger::WorkTables work(books, ledger::EntryMode::Imported);
    work.fill(reading.lines);
    ledger::markExported(path, reading.marks);
    ledger::storeDraft(
        books, work,
        {.druh = "OD", .dat = last, .datuskut = last, .obdobi = month, .pozn = "Odpisy", .zauct = 1, .odpoved = 1});
}

void enterLedger(Books& books, Period month, SampleYear& year)
{
    const QDate last = month.lastDay();
    const auto store = [&](const QString& text, std::vector<Kniha> lines) {
        ledger::storeDocument(
            books,
            {.druh = "OD", .dat = last, .datuskut = last, .obdobi = month, .pozn = text, .zauct = 1, .odpoved = 1},
            lines);
        ++year.internalDocuments;
    };
    importSalaries(books, month);
    ++year.internalDocuments;
    if (month.month() == 12) {
        importDepreciation(books, month);
        ++year.internalDocuments;
    } else {
        store("Odpisy", {{.ucet = 55100, .md = 2900, .pozn = "Odpisy strojů"}, {.ucet = 8200, .dal = 2900}});
    }
}

/// Last year's folder, with the company's settings and partners as they stood then: its opening and a document of each
/// quarter, which leave the balances that the year transfer and the ledger's closing carry into 2012, and the desk and
/// the bank account with what they held at the end. Gives the folder's name.
QString writeLastYear(Zq& zq)
{
    Station& station = zq.station;
    const QString name = "2011";
    makeCompanyFolder(station, name);
    Books previous(zq, name);
    previous.transaction([&] {
        for (const char* table : {"DOD", "DODF", "DODN", "UDOD"}) {
            const AnyTable company = station.store.table({station.companyFolder()}, table, Access::ReadOnly);
            AnyTable old = station.store.table({station.path(name)}, table);
            if (company.exists())
                novyr::replaceRows(company, old);
        }
        previous.dod.edit([](Dod& company) {
            company.dobd = company.dobdp = company.dobdb = company.dobdd = company.dobdo = Period(201112);
            company.dobdu = Period(201112);
            company.dobdu1 = Period(201101);
            company.dobdu2 = Period(201112);
            company.dobds1 = Period(201001);
            company.dobds2 = Period(201012);
            company.dsd1 = 10;
            company.dsd2 = 20;
            company.dcknihas = "";
            company.dcroky = "";
        });
        addPartners(previous);
        previous.pokl.all().edit([](Pokl& desk) { desk.zustpo = desk.zustmpo = 30000; });
        previous.uctyb.all().edit([](Uctyb& account) { account.zustuc = account.zustmuc = 400000; });
    });
    // As a user who opens that folder.
    loadCompanySettings(previous);
    ledger::WorkTables work(previous, ledger::EntryMode::Opening);
    work.fill({{.ucet = 2200, .md = 350000, .pozn = "Stroje a zařízení"},
               {.ucet = 21100, .md = 25000, .pozn = "Pokladna"},
               {.ucet = 22100, .md = 260000, .pozn = "Běžný účet"},
               {.ucet = 8200, .dal = 15200, .pozn = "Oprávky ke strojům"},
               {.ucet = 41100, .dal = 200000, .pozn = "Základní kapitál"},
               {.ucet = 42800, .dal = 419800, .pozn = "Nerozdělený zisk"}});
    ledger::storeOpeningBalance(previous, work, {.dat = QDate(2011, 1, 1), .zauct = 1, .odpoved = 1});
    for (int quarter = 1; quarter <= 4; ++quarter) {
        const Period month(201100 + quarter * 3);
        std::vector<Kniha> lines{{.ucet = 31100, .md = 240000, .pozn = "Tržby za zakázky"},
                                 {.ucet = 60200, .dal = 240000},
                                 {.ucet = 22100, .md = 240000, .pozn = "Úhrady odběratelů"},
                                 {.ucet = 31100, .dal = 240000},
                                 {.ucet = 50100, .md = 68750, .pozn = "Materiál"},
                                 {.ucet = 22100, .dal = 68750},
                                 {.ucet = 52100, .md = 135000, .pozn = "Mzdy"},
                                 {.ucet = 22100, .dal = 135000},
                                 {.ucet = 55100, .md = 8700, .pozn = "Odpisy strojů"},
                                 {.ucet = 8200, .dal = 8700}};
        if (quarter == 4)
            lines.insert(lines.end(),
                         {{.ucet = 21100, .md = 5000, .pozn = "Výběr do pokladny"}, {.ucet = 22100, .dal = 5000}});
        const QDate last = month.lastDay();
        ledger::storeDocument(previous,
                              {.druh = "OD",
                               .dat = last,
                               .datuskut = last,
                               .obdobi = month,
                               .pozn = "Souhrn čtvrtletí",
                               .zauct = 1,
                               .odpoved = 1},
                              lines);
    }
    return name;
}

void closeMonth(Books& books, Period month)
{
    for (const Book book : {Book::Cash, Book::Bank})
        posting::closePayments(books, book, month, {});
    for (const Book book : {Book::Suppliers, Book::Customers})
        invoices::closeInvoiceBook(books, book, month, {}, posting::zamkni_hkf(books, "F"));
    loadCompanySettings(books);
}

/// What the event log keeps of a month's work: the login, and after the closing the backup of the closed month.
void recordMonth(Books& books, Period month, bool closed)
{
    uloz_akci(books, "LOGIN", "Přihlášení uživatele");
    if (!closed)
        return;
    uloz_akci(books, "UZÁVĚRKA", "Uzávěrka období " + month.toString());
    uloz_akci(books, "ZÁLOHA", "Záloha dat po uzávěrce " + month.toString());
    books.dod.edit([&](Dod& settings) { settings.dzaldatd = books.station.datum; });
}

/// December of last year is closed on its last day, as the year transfer expects.
void closeLastYear(Books& old)
{
    const QDate before = old.station.datum;
    old.station.datum = QDate(2011, 12, 31);
    closeMonth(old, Period(201112));
    old.station.datum = before;
}

/// The year transfer from last year's folder into the company folder, whose first state it replaces, with every step
/// chosen as the program proposes them. No table of the company folder may be open meanwhile.
void transferYear(Zq& zq, const QString& last)
{
    Station& station = zq.station;
    novyr::Options options = novyr::Options::of(novyr::turnOfYear(2012));
    options.oldFolder = last;
    options.newFolder = QDir(station.startFolder).relativeFilePath(station.companyFolder());
    const novyr::Folders folders = novyr::checkedFolders(station, options);
    const novyr::Preview preview = novyr::preview(zq, options, folders);
    novyr::transfer(zq, options, folders,
                    {.windowTitle = preview.windowTitle,
                     .ftpPassword = preview.ftpPassword,
                     .previousYear = novyr::previousYearSetting(station, last)});
}

/// The ledger's year closing, made in the first days of the new year: last year's accounts are closed in its folder,
/// and what they left opens this year's ledger, the profit through the result that awaits its approval.
void closeLastYearsLedger(Books& books)
{
    Books previous(books.zq, ledger::previousYearFolder(books));
    const QDate before = books.station.datum;
    books.station.datum = QDate(2012, 1, 1);
    ledger::WorkTables work(books, ledger::EntryMode::Opening);
    const ledger::YearClosing computed =
        ledger::computeYearClosing(books, previous, ledger::YearAccounts::proposed(books.station));
    work.fill(computed.opening);
    ledger::storeYearClosing(books, previous, work, computed, true,
                             {.issued = QDate(2012, 1, 1), .event = QDate(2011, 12, 31), .zauct = 1, .odpoved = 1});
    books.station.datum = before;
}

/// The turn into 2012: last year's folder is written and closed, the transfer carries it into the company folder, and
/// the ledger's closing opens the new year. The company's tables may not be open yet.
void beginTheYear(Books& books)
{
    Zq& zq = books.zq;
    {
        Books company(zq);
        nameTheCompany(company);
    }
    const QString last = writeLastYear(zq);
    {
        Books old(zq, last);
        closeLastYear(old);
    }
    transferYear(zq, last);
    loadCompanySettings(books);
    // The statements compare the year with the one before.
    books.dod.edit([&](Dod& company) { company.dcroky = masterdata::previousYearsMemo({{2011, last}}, 2012); });
    loadCompanySettings(books);
    closeLastYearsLedger(books);
}

} // namespace

SampleYear writeSampleYear(Books& books, const SampleSize& size)
{
    SampleYear year;
    beginTheYear(books);
    openTheYear(books);
    setUpIssuing(books);
    setUpDebtCollection(books);
    setUpWorkshop(books);
    addPaymentExport(books);
    addPayrollImport(books);
    addAssetImport(books);
    for (int m = 1; m <= size.months; ++m) {
        const Period month(201200 + m);
        books.station.datum = month.lastDay();
        const bool isLast = m == size.months;
        enterInvoices(books, month, size, year, isLast);
        enterCash(books, month, size, year);
        year.cashDocuments += mergeWorkshopMonth(books, month, !isLast);
        enterAdvance(books, month, year);
        if (isLast)
            enterCompositeCash(books, month, year);
        orderPayments(books, month);
        enterBank(books, month, year, isLast);
        if (isLast)
            enterEuroBank(books, month, year);
        chaseDebtors(books, month);
        enterLedger(books, month, year);
        if (m == 11)
            writeOffDisputedPart(books, month);
        if (isLast)
            offsetWithDrevostav(books, month);
        if (m < size.months) {
            closeMonth(books, month);
            ++year.closedMonths;
        } else {
            leaveUnposted(books, month, year);
        }
        recordMonth(books, month, m < size.months);
    }
    closeTheYearsWork(books, Period(201200 + size.months), year);
    return year;
}

void writeYearTurn(Zq& zq)
{
    Station& station = zq.station;
    const QString last = writeLastYear(zq);
    {
        Books old(zq, last);
        closeLastYear(old);
        // The first days of January are entered into the old folder while its December is being finished.
        const QDate before = station.datum;
        station.datum = QDate(2012, 1, 10);
        const Period january(201201);
        // It waits in the buffer, since its month lies beyond the old year.
        enterInvoice(old, customerSide, customers[0], dayOf(january, 5), 1200001, 18000, orders[0].work);

        cash::CashEntry taking = cashEntry(old, cash::Kind::Tax, dayOf(january, 3));
        taking.document.nazpo = "Tržba - drobný prodej";
        taking.document.dddpo = "B6";
        taking.document.caspo2 = 1000;
        taking.document.danpo2 = 200;
        taking.document.caspopm = 1200;
        taking.recalculate(old);
        taking.doklad = proposalFor(old, taking);
        storeEntry(old, taking);

        bank::BankEntry entry = bank::BankEntry::first(old, old.uctyb.all().first().value());
        entry.statement = 1;
        postByBank(old, entry, dayOf(january, 4), "Poplatky za vedení účtu", 56800, -180);
        station.datum = before;
    }
    transferYear(zq, last);
}

} // namespace obrix::test

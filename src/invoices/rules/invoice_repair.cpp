#include "invoices/rules/invoice_repair.h"

#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/currency.h"
#include "masterdata/rules/partners.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/reverse_charge.h"
#include "posting/rules/vat_balance.h"

namespace obrix::invoices {

using posting::isReverseCharge;
using posting::storeReverseChargeLines;

namespace {

QString journalTextOf(Books& books, const Faktury& invoice)
{
    return posting::uctfaktp(books, invoice).key().pozn;
}

/// The lines that are the invoice's own, and those that name it as their counter document.
struct InvoiceLines {
    explicit InvoiceLines(const Faktury& invoice)
        : type("F" + posting::letterOf(posting::bookOfSide(invoice.smefa))), id(invoice.id)
    {}

    Where<Hlaknif> own() const { return Hlaknif::Dtyp == type && Hlaknif::Did == id; }
    Where<Hlaknif> settling() const { return Hlaknif::Styp == type && Hlaknif::Sid == id; }

    QString type, id;
};

void followAccount(Books& books, const InvoiceLines& lines, int from, int to)
{
    books.hlaknif.where(Hlaknif::Ucet == from && (lines.own() || lines.settling())).edit([&](Hlaknif& line) {
        line.ucet = to;
    });
}

void followIdentity(Books& books, const InvoiceLines& lines, const Faktury& stored, const Faktury& repaired,
                    const QString& text, const std::function<void(const QString&)>& announce)
{
    const bool periodChanged = repaired.obdfa != stored.obdfa;
    announce("Opravuji odkazy v HLAKNIF.DBF - 1");
    books.hlaknif.where(lines.own()).edit([&](Hlaknif& line) {
        // Lines posted in a later month stay there unless the invoice itself moves.
        if (periodChanged)
            line.obdobi = repaired.obdfa;
        line.dobdobi = repaired.obdfa;
        line.ddruh = repaired.drufa;
        line.dvars = repaired.cisfa;
        line.pozn = text;
    });
    announce("Opravuji odkazy v HLAKNIF.DBF - 2");
    books.hlaknif.where(lines.settling()).edit([&](Hlaknif& line) {
        line.sobdobi = repaired.obdfa;
        line.sdruh = repaired.drufa;
        line.svars = repaired.cisfa;
        if (line.dtyp == "UC")
            line.pozn = text;
    });
}

} // namespace

void storeRepair(Books& books, const Faktury& stored, Faktury repaired,
                 const std::function<void(const QString&)>& announce)
{
    const auto tell = [&](const QString& text) {
        if (announce)
            announce(text);
    };
    // A rate of the other sign would pay the invoice in crowns by the other sign than in its currency.
    if (repaired.cizmfa && repaired.kursfa < 0)
        throw Refusal(masterdata::negativeRate);
    // An invoice taken out of its currency keeps none of it: a currency remainder left in the shut box would keep it
    // open however little it had to pay in crowns.
    if (!repaired.cizmfa) {
        repaired.casmfa = repaired.zbyfam = repaired.kursfa = Decimal();
        repaired.menafa.clear();
    }
    posting::settleWhenNothingOpen(repaired);
    const QString text = journalTextOf(books, repaired);
    const bool identityChanged = text != journalTextOf(books, stored) || repaired.obdfa != stored.obdfa ||
                                 repaired.drufa != stored.drufa || repaired.cisfa != stored.cisfa;
    const InvoiceLines lines(stored);

    books.transaction([&] {
        // The partner that the invoice named already may be one that the register has lost since; a new one is read
        // again, as another station may have deleted it after the form took it.
        if (repaired.cfmfa != stored.cfmfa)
            masterdata::requirePartner(books, repaired.cfmfa);
        // So are a new account and a new centre: the lines that follow the account would lie where no chart shows them.
        if (repaired.anufa != stored.anufa && !masterdata::findAccount(books, repaired.anufa))
            throw Refusal("Neexistující účet.");
        if (repaired.strfa != stored.strfa && repaired.strfa != 0 && !masterdata::findCentre(books, repaired.strfa))
            throw Refusal("Neexistující středisko.");
        // A new tax kind is read again too, as the VAT return counts the invoice by its kind. The type is not: its box
        // keeps a type that the register lacks once its picker is closed without a choice.
        if (repaired.dddfa != stored.dddfa && !repaired.dddfa.trimmed().isEmpty() &&
            !posting::isKnownTaxKind(books, repaired.dddfa))
            throw Refusal(posting::unbalancedVat, Refusal::Style::Passing);
        // The split is offered to a VAT payer only; another station may have unticked it since the form opened.
        if (VatSplit(repaired.vat()) != VatSplit(stored.vat()) && !posting::isVatPayer(books))
            throw Refusal(posting::notVatPayer, Refusal::Style::Stop);
        if (repaired.anufa != stored.anufa) {
            tell("Opravuji účet faktury");
            followAccount(books, lines, stored.anufa, repaired.anufa);
        }
        if (identityChanged)
            followIdentity(books, lines, stored, repaired, text, tell);
        // A kind without the reverse charge keeps no records of it, so that no statement files them.
        if (!isReverseCharge(books, repaired.dddfa))
            repaired.pdp_ano = storeReverseChargeLines(books.pdp_zaz, repaired.id, {});
        books.faktury.update(stored, repaired);
    });
}

} // namespace obrix::invoices

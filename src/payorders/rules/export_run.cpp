#include "payorders/rules/export_run.h"

#include "framework/values/errors.h"
#include "masterdata/rules/bank_account.h"
#include "payorders/rules/files/abo.h"
#include "payorders/rules/files/accounts.h"
#include "payorders/rules/files/homebanking.h"
#include "payorders/rules/files/multicash.h"
#include "payorders/rules/files/text_file.h"

namespace obrix::payorders {

namespace {

files::Account readAs(int format, const QString& account)
{
    switch (format) {
    case HomeBankingCs:
        return files::gucet(account);
    case FixedText:
    case MultiCash:
        return files::xucet(account);
    default:
        return files::ucet(account);
    }
}

/// Whether the file writes the bank code of the own account, which reads as 0 when the account does not name it.
bool writesOwnBank(int format, const QString& layout)
{
    if (format == MultiCash)
        return true;
    if (format != FixedText)
        return false;
    const files::TextLayout items = files::parseLayout(layout, "POPIS1");
    return std::ranges::any_of(items.items,
                               [](const Pexport& item) { return item.pole.contains("od_banka", Qt::CaseInsensitive); });
}

} // namespace

void checkAccounts(const std::vector<Uhradyo>& payments, int format, const QString& ownAccount, const QString& layout)
{
    for (const Uhradyo& payment : payments)
        if (!masterdata::kucet(payment.uctfa) || !readAs(format, payment.uctfa).read)
            throw Refusal("Účet " + payment.uctfa.trimmed() + " platby s var. symbolem " +
                              QString::number(payment.cisfa) + " nelze zapsat do souboru.",
                          Refusal::Style::Stop);
    // The HomeBanking record takes the own account as it was typed, digits only.
    const bool ownRead =
        format == HomeBankingCs
            ? !ownAccount.trimmed().isEmpty() &&
                  std::ranges::all_of(ownAccount.trimmed(), [](QChar c) { return c.isDigit(); })
            : readAs(format, ownAccount).read && (!writesOwnBank(format, layout) || ownAccount.contains(u'/'));
    if (!ownRead)
        throw Refusal("Účet příkazce " + ownAccount.trimmed() + " nelze zapsat do souboru.", Refusal::Style::Stop);
}

QByteArray domesticFile(const std::vector<Uhradyo>& payments, const DomesticExport& run)
{
    const ExportOptions& options = run.options;
    switch (run.format) {
    case Abo:
    case HomeBankingCsob:
        return files::kb_km(payments, options.skbuct, options.skbinp, run.today);
    case CitiBank:
        return files::citidirect(payments, options.skbuct);
    case HomeBankingCs:
        return files::homeBanking(payments, options.skbuct, run.workingDate);
    case MultiCash:
        return files::genmc(payments, options.skbuct, options.skbzkr);
    case FixedText:
        return files::gentxt(payments, options.skbuct, files::parseLayout(run.layout, "POPIS1"));
    default:
        throw Error("Neznámý formát souboru plateb " + QString::number(run.format));
    }
}

} // namespace obrix::payorders

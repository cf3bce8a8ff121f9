#include "payorders/rules/export_run.h"

#include "framework/values/errors.h"
#include "framework/values/text.h"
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

/// Whether a text layout names one of those fields of the own account, as an item or in a formula.
bool layoutNames(const QString& layout, const QStringList& fields)
{
    const files::TextLayout items = files::parseLayout(layout, "POPIS1");
    return std::ranges::any_of(items.items, [&](const Pexport& item) {
        return std::ranges::any_of(
            fields, [&](const QString& field) { return item.pole.contains(field, Qt::CaseInsensitive); });
    });
}

/// Whether the file writes the own account at all: every file does, a text layout only where it names it.
bool writesOwnAccount(int format, const QString& layout)
{
    return format != FixedText || layoutNames(layout, {"od_ucetp", "od_ucetk", "od_banka"});
}

/// Whether the file writes the bank code of the own account, which reads as 0 when the account does not name it.
bool writesOwnBank(int format, const QString& layout)
{
    if (format == MultiCash)
        return true;
    return format == FixedText && layoutNames(layout, {"od_banka"});
}

} // namespace

bool passesCheck(qint64 prefix, qint64 number)
{
    return masterdata::kucet(zeroFilled(prefix, 6) + u'-' + zeroFilled(number, 10) + "/0000");
}

void checkAccounts(const std::vector<Uhradyo>& payments, int format, const QString& ownAccount, const QString& layout)
{
    for (const Uhradyo& payment : payments) {
        if (!masterdata::kucet(payment.uctfa) || !readAs(format, payment.uctfa).read)
            throw Refusal("Účet " + payment.uctfa.trimmed() + " platby s var. symbolem " +
                              QString::number(payment.cisfa) + " nelze zapsat do souboru.",
                          Refusal::Style::Stop);
        // A date cleared in the list, or a due date that an older invoice lacks, would reach the bank as zeros.
        if (payment.splfa.isNull())
            throw Refusal("Platba s var. symbolem " + QString::number(payment.cisfa) +
                              " nemá datum úhrady. Soubor nebyl vytvořen.",
                          Refusal::Style::Stop);
        // An invoice may carry a symbol typed or imported with a minus, which no bank reads as a symbol.
        if (payment.cisfa < 0 || payment.spefa < 0 || payment.konfa < 0)
            throw Refusal("Symboly platby s var. symbolem " + QString::number(payment.cisfa) +
                              " nelze zapsat do souboru.",
                          Refusal::Style::Stop);
    }
    if (!writesOwnAccount(format, layout))
        return;
    // The HomeBanking record takes the own account as it was typed, digits only, in its 16 places.
    const bool ownRead =
        format == HomeBankingCs
            ? !ownAccount.trimmed().isEmpty() && ownAccount.trimmed().size() <= 16 &&
                  std::ranges::all_of(ownAccount.trimmed(), [](QChar c) { return c.isDigit(); })
            : readAs(format, ownAccount).read && (!writesOwnBank(format, layout) || ownAccount.contains(u'/'));
    if (!ownRead)
        throw Refusal("Účet příkazce " + ownAccount.trimmed() + " nelze zapsat do souboru.", Refusal::Style::Stop);
    // A digit typed wrong in the own account makes the bank refuse the whole file, or take it from another account.
    const files::Account own = format == HomeBankingCs ? files::xucet(ownAccount) : readAs(format, ownAccount);
    if (!passesCheck(own.prefix, own.number))
        throw Refusal("Účet příkazce " + ownAccount.trimmed() + " neprošel kontrolou čísla účtu.",
                      Refusal::Style::Stop);
}

void checkForeignOwnAccounts(qint64 account, qint64 fees)
{
    constexpr qint64 numbers = 10'000'000'000;
    for (const qint64 each : {account, fees})
        if (!passesCheck(each / numbers, each % numbers)) {
            const QString digits = zeroFilled(each, 16);
            throw Refusal("Účet " + digits.left(6) + u'-' + digits.mid(6) + " neprošel kontrolou čísla účtu.",
                          Refusal::Style::Stop);
        }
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

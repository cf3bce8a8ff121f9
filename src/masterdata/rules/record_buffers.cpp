/*
 * Maps cash documents to bank items and back by matching field names in the two table structures
 * at run time. bankItemOf and storeInto walk the same pairs from forEachMirrored in opposite
 * directions, so a field added to the mapping is copied both ways. Amounts stay outside the pairs
 * and are worked out separately, because a bank item has one signed amount where a cash document
 * has a receipt and an expense.
 */
#include "masterdata/rules/record_buffers.h"

namespace obrix::masterdata {
namespace {

/// The cash field that a bank field mirrors; empty for those that a cash document has not.
QString cashFieldOf(const QString& bankField)
{
    static const std::map<QString, QString> exceptions{
        {"BANPL", "OZNPO"}, {"ADRPL", "NAZPO"}, {"DDPRIZ", "DDPRIZ"}, {"UZIVATEL", "UZIVATEL"},
        {"UCTPL", ""},      {"SPEPL", ""},      {"KONPL", ""},        {"CASPL", ""},
        {"CASPLM", ""}};
    if (const auto found = exceptions.find(bankField); found != exceptions.end())
        return found->second;
    // Only the last "PL" is replaced. The name built here need not exist in a cash document;
    // forEachMirrored skips the field when it does not.
    const auto at = bankField.lastIndexOf("PL");
    return at < 0 ? QString() : QString(bankField).replace(at, 2, "PO");
}

int fieldIndex(const Structure& structure, const QString& name)
{
    const Fields& fields = structure.fields();
    for (int at = 0; at < std::ssize(fields); ++at)
        if (fields[at].name == name)
            return at;
    return -1;
}

/// Calls `each` with the place of every bank field in a bank item and of its cash field in a cash document.
void forEachMirrored(const std::function<void(int bank, int cash)>& each)
{
    const Structure &bank = Platby::structure(), &cash = Pokladna::structure();
    for (int at = 0; at < std::ssize(bank.fields()); ++at)
        if (const QString name = cashFieldOf(bank.fields()[at].name); !name.isEmpty())
            if (const int mirrored = fieldIndex(cash, name); mirrored >= 0)
                each(at, mirrored);
}

} // namespace

Faktury blankInvoice()
{
    return {.plcfa = true};
}

Decimal caspok(const Pokladna& document)
{
    return document.caspoz + document.caspop - document.caspov;
}

Decimal caspokm(const Pokladna& document)
{
    return document.caspozm + document.caspopm - document.caspovm;
}

Platby bankItemOf(const Pokladna& document)
{
    Platby item;
    forEachMirrored(
        [&](int bank, int cash) { Platby::structure().set(&item, bank, Pokladna::structure().get(&document, cash)); });
    item.caspl = document.caspop - document.caspov;
    item.casplm = document.caspopm - document.caspovm;
    return item;
}

void storeInto(const Platby& item, Pokladna& document)
{
    // Apart from the amounts set below, cash fields that no bank field mirrors keep what the
    // document already held.
    forEachMirrored(
        [&](int bank, int cash) { Pokladna::structure().set(&document, cash, Platby::structure().get(&item, bank)); });
    // An amount of -150 becomes receipt 0 and expense 150. Only the net survives a round trip:
    // receipt 200 with expense 50 comes back as receipt 150 and expense 0. The foreign amount is
    // split by its own sign, not by this one.
    const bool expense = item.caspl < Decimal();
    document.caspop = expense ? Decimal() : item.caspl;
    document.caspov = expense ? -item.caspl : Decimal();
    document.caspopm = item.casplm < Decimal() ? Decimal() : item.casplm;
    document.caspovm = item.casplm < Decimal() ? -item.casplm : Decimal();
}

} // namespace obrix::masterdata

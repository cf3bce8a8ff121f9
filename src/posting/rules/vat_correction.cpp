#include "posting/rules/vat_correction.h"

namespace obrix::posting {

namespace {

template <class Row>
void write(Row& row, Period own, Period& returnPeriod, const VatCorrection& correction)
{
    row.vat() = correction.split;
    correction.assignment.storeIn(row.ddpriz, returnPeriod, own);
}

} // namespace

ReturnAssignment ReturnAssignment::shown(int ddpriz, Period stored, Period own)
{
    if (ddpriz != 1 && ddpriz != 2)
        return {VatReturn::OwnPeriod, own};
    return {static_cast<VatReturn>(ddpriz), stored.isEmpty() ? own : stored};
}

void ReturnAssignment::storeIn(int& ddpriz, Period& stored, Period own) const
{
    const bool isOwn = kind == VatReturn::OwnPeriod || (kind == VatReturn::OtherPeriod && period == own);
    ddpriz = isOwn ? 0 : static_cast<int>(kind);
    stored = isOwn ? Period() : period;
}

VatCorrection VatCorrection::of(const Pokladna& document)
{
    const bool isSale = !document.caspop.isZero();
    return {.total = isSale ? document.caspop : document.caspov,
            .direction = isSale ? "P" : "N",
            .number = document.cispo,
            .split = document.vat(),
            .assignment = ReturnAssignment::shown(document.ddpriz, document.ddobdpo, document.obdpo)};
}

VatCorrection VatCorrection::of(const Platby& item)
{
    return {.total = item.caspl.abs(),
            .direction = item.caspl > 0 ? "P" : "N",
            .number = item.cispl,
            .split = item.vat(),
            .assignment = ReturnAssignment::shown(item.ddpriz, item.ddobdpl, item.obdpl)};
}

VatCorrection VatCorrection::of(const Faktury& invoice)
{
    return {.total = invoice.casfa,
            .direction = invoice.smefa == "D" ? "N" : "P",
            .number = invoice.cisfa,
            .split = invoice.vat(),
            .assignment = ReturnAssignment::shown(invoice.ddpriz, invoice.ddobdfa, invoice.obdfa)};
}

void storeVatCorrection(Books& books, const Pokladna& document, const VatCorrection& correction)
{
    books.pokladna.edit(document, [&](Pokladna& row) {
        row.cispo = correction.number;
        write(row, row.obdpo, row.ddobdpo, correction);
    });
}

void storeVatCorrection(Books& books, const Platby& item, const VatCorrection& correction)
{
    books.platby.edit(item, [&](Platby& row) {
        row.cispl = correction.number;
        write(row, row.obdpl, row.ddobdpl, correction);
    });
}

void storeVatCorrection(Books& books, const Faktury& invoice, const VatCorrection& correction)
{
    books.transaction([&] {
        books.faktury.edit(invoice, [&](Faktury& row) {
            write(row, row.obdfa, row.ddobdfa, correction);
            if (!isReverseCharge(books, row.dddfa))
                row.pdp_ano = storeReverseChargeLines(books.pdp_zaz, row.id, {});
            else if (correction.reverseCharge)
                row.pdp_ano = storeReverseChargeLines(books.pdp_zaz, row.id, *correction.reverseCharge);
        });
    });
}

} // namespace obrix::posting

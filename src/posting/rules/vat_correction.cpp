#include "posting/rules/vat_correction.h"

#include "posting/rules/vat_balance.h"

namespace obrix::posting {

namespace {

/// The VAT return counts the document by its kind: a new one is read again, as another station may have removed it
/// while the dialog offered it. The dialog has closed by then, so the refusal is a box.
void requireKnownNewKind(Books& books, const QString& stored, const VatCorrection& correction)
{
    if (correction.split.kind != stored && !isKnownTaxKind(books, correction.split.kind))
        throw Refusal(unbalancedVat, Refusal::Style::Stop);
}

template <class Row>
void write(Row& row, Period own, const VatCorrection& correction)
{
    row.vat() = correction.split;
    const auto claim = row.vatReturn();
    correction.assignment.storeIn(claim.mark, claim.period, own);
}

/// A cash document or a bank item, whose symbol is the number of its tax document.
template <class Row>
void storePaymentCorrection(Books& books, Table<Row>& table, const Row& payment, const VatCorrection& correction)
{
    // One that another station has deleted while the dialog was open keeps what it had.
    table.editExisting(payment, [&](Row& row) {
        requireKnownNewKind(books, row.vat().kind, correction);
        const auto movement = row.movement();
        movement.symbol = correction.number;
        write(row, movement.period, correction);
    });
}

template <class Row>
ReturnAssignment assignmentOf(const Row& row, Period own)
{
    const auto claim = row.vatReturn();
    return ReturnAssignment::shown(claim.mark, claim.period, own);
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
    // A period left blank is the document's own, as the dialog shows it again; stored blank, no return would take it.
    const Period claimed = period.isEmpty() ? own : period;
    const bool isOwn = kind == VatReturn::OwnPeriod || (kind == VatReturn::OtherPeriod && claimed == own);
    ddpriz = isOwn ? 0 : static_cast<int>(kind);
    stored = isOwn ? Period() : claimed;
}

VatCorrection VatCorrection::of(const Pokladna& document)
{
    const bool isSale = !document.caspop.isZero();
    return {.total = isSale ? document.caspop : document.caspov,
            .direction = isSale ? "P" : "N",
            .number = document.cispo,
            .split = document.vat(),
            .assignment = assignmentOf(document, document.obdpo)};
}

VatCorrection VatCorrection::of(const Platby& item)
{
    return {.total = item.caspl.abs(),
            .direction = item.caspl > 0 ? "P" : "N",
            .number = item.cispl,
            .split = item.vat(),
            .assignment = assignmentOf(item, item.obdpl)};
}

VatCorrection VatCorrection::of(const Faktury& invoice)
{
    return {.total = invoice.casfa,
            .direction = invoice.smefa == "D" ? "N" : "P",
            .number = invoice.cisfa,
            .split = invoice.vat(),
            .assignment = assignmentOf(invoice, invoice.obdfa)};
}

void storeVatCorrection(Books& books, const Pokladna& document, const VatCorrection& correction)
{
    storePaymentCorrection(books, books.pokladna, document, correction);
}

void storeVatCorrection(Books& books, const Platby& item, const VatCorrection& correction)
{
    storePaymentCorrection(books, books.platby, item, correction);
}

void storeVatCorrection(Books& books, const Faktury& invoice, const VatCorrection& correction)
{
    books.transaction([&] {
        // An invoice that another station has deleted while the dialog was open keeps what it had.
        books.faktury.editExisting(invoice, [&](Faktury& row) {
            requireKnownNewKind(books, row.vat().kind, correction);
            write(row, row.obdfa, correction);
            if (!isReverseCharge(books, row.dddfa)) {
                row.pdp_ano = storeReverseChargeLines(books.pdp_zaz, row.id, {});
                return;
            }
            // Last year's records of a carried invoice stay there until the user changes them.
            const auto& lines = correction.reverseCharge;
            const auto lastYears = lines ? lastYearsReverseChargeLines(books, row) : ReverseChargeLines();
            if (lines && (lastYears.empty() || *lines != lastYears))
                row.pdp_ano = storeReverseChargeLines(books.pdp_zaz, row.id, *lines);
        });
    });
}

} // namespace obrix::posting

/*
 * Runs the dialogs that correct the tax data of stored documents and that edit the VAT record of
 * an internal document. A correction reads the document again, refuses unsuitable ones, lets the
 * user edit a separate VatCorrection and only then locks the record and stores. The internal
 * record is edited as a copy and handed back with an answer, and the caller does the storing or
 * deleting.
 */
#include "posting/forms/vat_dialogs.h"

#include "framework/ui/forms.h"
#include "posting/forms/vat_boxes.h"
#include "posting/forms/vat_control.h"

namespace obrix::posting {

using namespace ui;

namespace {

/// The dialog for the tax data of one document. True when confirmed.
bool danepoo(Books& books, const QString& title, VatCorrection& data, bool editsNumber)
{
    // The hooks and the pointer refer to `data`, which belongs to the caller and outlasts run(). A
    // null pointer means that no records are offered.
    const VatHost host{.total = [&] { return data.total; },
                       .direction = [&] { return data.direction; },
                       .reverseCharge = data.reverseCharge ? &*data.reverseCharge : nullptr};
    Form form(books, title);
    form.row("Číslo daňového dokladu:", number(data.number, 10).readOnlyIf([=] { return !editsNumber; }));
    form.group("Daňový doklad:", [&] { form.row(fmdane(books, data.split, host)); });
    form.row(returnAssignmentBoxes(data.assignment, "Řádné v období zaúčtování"));
    form.row(ano_ne());
    return form.run();
}

template <class Row>
bool correct(Books& books, Table<Row>& table, const Row& document, const QString& title, VatCorrection data)
{
    // An invoice's number is shown but cannot be changed here, unlike that of a cash document or
    // bank item.
    if (!danepoo(books, title, data, !std::same_as<Row, Faktury>))
        return false;
    // The lock is taken after the dialog, so other stations are not blocked while the user types.
    // It has to last until the correction is stored, hence the named variable.
    const bool stored = books.zq.attempt([&] {
        const Lock held = table.lockRecord(document.recno);
        storeVatCorrection(books, document, data);
        notice(books, "Daně byly opraveny, zkontrolujte zaúčtování !");
    });
    // A document that another station has deleted meanwhile has no posting left to correct.
    return stored || !table.read(document.recno).deleted;
}

template <class Row>
Row stored(const Table<Row>& table, const Row& document)
{
    // The lists may hold copies, whose record numbers are their own.
    const auto row = document.id.isEmpty() ? table.read(document.recno) : table.find(Row::Id == document.id);
    // stay() does not return, so the dereference below is reached only with a row.
    if (!row)
        stay();
    return *row;
}

void requireTaxDocument(const QString& type)
{
    if (type != "D")
        throw Refusal("Není daňový doklad !", Refusal::Style::Passing);
}

} // namespace

bool correctVat(Books& books, const Pokladna& document)
{
    const Pokladna row = stored(books.pokladna, document);
    // The type is checked on the row just read, as the list's copy may be out of date.
    requireTaxDocument(row.typpo);
    return correct(books, books.pokladna, row, "Oprava daní na pokladním dokladu", VatCorrection::of(row));
}

bool correctVat(Books& books, const Platby& item)
{
    const Platby row = stored(books.platby, item);
    requireTaxDocument(row.typpl);
    return correct(books, books.platby, row, "Oprava daní na položce bank.výpisu", VatCorrection::of(row));
}

bool correctVat(Books& books, const Faktury& invoice, ReverseChargeRecords records)
{
    const Faktury row = stored(books.faktury, invoice);
    if (row.zalohova)
        throw Refusal("K zálohové faktuře nelze zadat daně.");
    VatCorrection data = VatCorrection::of(row);
    // An old invoice without an ID cannot keep records, so it is not offered any.
    if (records == ReverseChargeRecords::Offered && !row.id.trimmed().isEmpty()) {
        // Stays empty for a kind without reverse charge but is still handed over, so that the box
        // can appear if the user switches to such a kind in the dialog.
        ReverseChargeLines lines;
        if (isReverseCharge(books, row.dddfa)) {
            lines = reverseChargeLinesOf(books.pdp_zaz, row.id);
            // Last year's records are looked up only if the invoice has none of its own.
            if (lines.empty())
                lines = lastYearsReverseChargeLines(books, row);
        }
        data.reverseCharge = lines;
    }
    return correct(books, books.faktury, row, "Oprava daní na faktuře", data);
}

VatRecordAnswer dane_id(Books& books, Doklad1D& record)
{
    Doklad1D row = record;
    auto assignment = ReturnAssignment::shown(row.ddpriz, row.ddobd, row.obdobi);
    // The record's period follows the date, but the return's period only for the own-period
    // choice: with a date in March both become March, while a supplementary return keeps the
    // period entered for it.
    const auto takePeriod = [&] {
        row.obdobi = obdobi(row.duzp);
        if (assignment.kind == VatReturn::OwnPeriod)
            assignment.period = row.obdobi;
    };

    // Both save and delete are OK buttons, so the result of run() could not tell them apart; the
    // handlers set the answer, and closing in another way leaves Cancelled.
    VatRecordAnswer answer = VatRecordAnswer::Cancelled;
    const Box description = text(row.popisdd);
    const auto save = [&] {
        // Has to precede the copy, as it writes the assignment into `row`.
        assignment.storeIn(row.ddpriz, row.ddobd, row.obdobi);
        record = row;
        answer = VatRecordAnswer::Saved;
    };
    const auto remove = [&] {
        if (!jistota(books, "Vymazat plnění ?")) {
            description.focus();
            stay();
        }
        // Nothing is deleted here and `record` stays as it was; the answer alone tells the caller.
        answer = VatRecordAnswer::Deleted;
    };

    Form form(books, "Zadání DPH k ostatním účetním dokladům");
    form.bind(row);
    form.row("Číslo dokladu:", number(row.cisdd));
    form.row("Popis dokladu:", description);
    form.row("Druh:", anyKindBox(books, row.drudd, row.smedd), shown(row.smedd).named("Směr"));
    form.row("Datum UZP:", date(row.duzp).onLeave(takePeriod), "Období:", shown(row.obdobi));
    form.row(basesAndVat(books, row.casdd0, row.casdd1, row.dandd1, row.casdd2, row.dandd2));
    // Out of the way of Enter, as the record is mostly one of its own period; Alt+P reaches it.
    form.row(returnAssignmentBoxes(assignment, "Řádné v uvedeném období", Qt::Key_P).tabStop(false));
    form.buttons(okButton("uložit", save), okButton("smazat", remove).icon("trash").tip("Vymazat plnění"),
                 cancelButton());
    form.run();
    return answer;
}

} // namespace obrix::posting

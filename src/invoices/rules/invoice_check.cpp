#include "invoices/rules/invoice_check.h"

#include "framework/data/company_settings.h"
#include "framework/values/text.h"
#include "invoices/rules/entry.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/vat_balance.h"

namespace obrix::invoices {

QString mispostedText(const Buffer& buffer, const Fakturyr& row)
{
    return "Chybně zaúčtováno" + (buffer.isSuppliers() ? padLeft(row.casfa.toScaled(0), 10) : QString());
}

std::optional<InvoiceFault> checkInvoice(Books& books, const Buffer& buffer, const BufferedInvoice& invoice)
{
    using enum Refusal::Style;
    const Fakturyr& row = invoice.row;
    const auto type = books.drufakt.find(Drufakt::Drufa == row.drufa);
    if ((!row.smefa.isEmpty() && row.smefa != buffer.side) || (type && type->smefa != buffer.side))
        return InvoiceFault{Refusal("Chybně zadaný druh faktury", Passing), InvoiceBox::Type};
    // A withdrawn type stays with the invoices that have it, but no other invoice takes it.
    if (type && type->zrusena && (row.recno == 0 || buffer.rows.read(row.recno).drufa != row.drufa))
        return InvoiceFault{Refusal("Druh faktury " + row.drufa + " je zrušen.", Passing), InvoiceBox::Type};
    // A negative rate would give the invoice in crowns the other sign than in its currency.
    if (row.cizmfa && row.kursfa < 0)
        return InvoiceFault{Refusal(masterdata::negativeRate, Information), InvoiceBox::Rate};
    if (row.zalohova)
        return std::nullopt;
    if (row.muc && !postsAmount(buffer, invoice))
        return InvoiceFault{Refusal(mispostedText(buffer, row), Passing)};
    // The setting read again: the pending rows of a company that is no VAT payer carry no split to balance.
    if (posting::isVatPayer(books) && !posting::isBalancedVat(books, row.vat(), row.casfa)) {
        // A form that took the company for no VAT payer offered no split to fill in; it offers one from now on.
        if (!books.station.cfdph) {
            takeVatSettings(books, books.dod.row());
            return InvoiceFault{Refusal(posting::vatSettingsChanged, Passing)};
        }
        return InvoiceFault{Refusal(posting::unbalancedVat, Passing)};
    }
    return std::nullopt;
}

} // namespace obrix::invoices

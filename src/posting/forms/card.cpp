/*
 * Builds and runs a card that shows one stored document with its pairings. Opening, paging and
 * undoing a pairing all pass through load(), which rereads the document and refills the pairings.
 * The lambdas of the pairing row read those members when they are called, so a reload needs no
 * rebuilding of the form. When the document is no longer stored, the card does not open, or closes
 * if it is open.
 */
#include "posting/forms/card.h"

#include "posting/forms/cards.h"
#include "posting/forms/pairing.h"

namespace obrix::posting {

using namespace ui;

namespace {

template <class Row>
Row required(const Table<Row>& table, const QString& id, const QString& complaint)
{
    const auto found = table.find(Row::Id == id);
    if (!found)
        throw Refusal(complaint);
    return *found;
}

} // namespace

Box cardAmount(std::function<Decimal()> amount)
{
    return shown(std::move(amount)).chars(14);
}

Box cardAmount(const Decimal& member)
{
    // The lambda keeps a reference and reads the member anew at each call, so the member must
    // outlive the box.
    return cardAmount([&member] { return member; });
}

void Card::vatGroup(const QString& kindCaption, const std::function<VatSplit()>& split)
{
    // The inner lambda copies `split` and `part`, because the box may call it after this method
    // has returned.
    const auto amount = [&](Decimal VatSplit::*part) { return cardAmount([split, part] { return split().*part; }); };
    const auto rate = [](int percent) { return QString::number(percent) + " %:"; };
    form.group("DPH", [&] {
        form.row("Osvob:", amount(&VatSplit::base0), kindCaption, shown([split] { return split().kind; }).chars(3));
        form.row(rate(books_.station.cfsd1), amount(&VatSplit::base1), "Daň:", amount(&VatSplit::vat1));
        form.row(rate(books_.station.cfsd2), amount(&VatSplit::base2), "Daň:", amount(&VatSplit::vat2));
    });
}

void Card::run(const Predicate& mayUnpair)
{
    if (!load())
        return;
    form.section([&] { pairingRow(mayUnpair); });
    // The move puts another row into the document, and the reload then fetches its stored state
    // and pairings; the other way round, the pairings of the old document would stay. Without a
    // list `move_` is empty, hence the disabled arrows.
    const Part arrows = zq_navigh([this](Move to) {
        move_(to);
        reload();
    });
    const Button close = closeButton();
    form.buttons(arrows.enabledIf(bool(move_)), gap(), close);
    close.focus();
    form.run();
}

bool Card::load()
{
    const auto id = reread_();
    if (id)
        pairings_ = of_ == Of::Invoice ? paymentsOf(books_, *id) : invoicesPaidBy(books_, *id);
    // Positions count from 1. A position of 5 kept from a longer list would make `pairings_.at(4)`
    // throw once only two pairings are left.
    chosen_ = 1;
    return id.has_value();
}

void Card::reload()
{
    if (!load())
        form.close();
}

void Card::pairingRow(const Predicate& mayUnpair)
{
    const bool ofInvoice = of_ == Of::Invoice;
    const auto heading = [this, ofInvoice] {
        return (ofInvoice ? "ÚHRADY (" : "FAKTURY (") + QString::number(pairings_.size()) + "):";
    };
    const auto entries = [this, ofInvoice] {
        Choices choices;
        for (const PairingEntry& entry : pairings_)
            choices.emplace_back(entry.text);
        return choices.empty() ? Choices{ofInvoice ? "žádné úhrady" : "žádné faktury"} : choices;
    };
    const auto showOther = [this] {
        if (const auto entry = chosenPairing())
            showOtherDocument(*entry);
    };
    const auto undo = [this] {
        // Records the ID of this card's own document, not of the other side, and once per undone
        // pairing, so an ID can occur twice.
        if (const auto entry = chosenPairing();
            entry && rozparovat(books_, entry->invoiceId, entry->paymentId, entry->kind))
            undone_.push_back(of_ == Of::Invoice ? entry->invoiceId : entry->paymentId);
        reload();
    };
    form.row(
        caption(heading), list(chosen_, entries).chars(44).wide(),
        iconButton("info-circle", ofInvoice ? "Zobrazí informace o platbě" : "Zobrazit informace o faktuře", showOther)
            .enabledIf(bool(move_)),
        iconButton("scissors", "Zrušit operaci zaúčtování (rozpárovat)", undo)
            .enabledIf(bool(move_))
            .enabledIf(mayUnpair));
}

std::optional<PairingEntry> Card::chosenPairing() const
{
    if (pairings_.empty())
        return std::nullopt;
    const PairingEntry& entry = pairings_.at(chosen_ - 1);
    return entry.invoiceId.isEmpty() || entry.paymentId.isEmpty() ? std::nullopt : std::optional(entry);
}

// From a payment the other document is an invoice. From an invoice, kind "P" leads to the cash
// desk and "B" to the bank; another kind opens nothing.
void Card::showOtherDocument(const PairingEntry& entry) const
{
    const QString &invoice = entry.invoiceId, &payment = entry.paymentId;
    if (of_ == Of::Payment)
        infofa(books_, required(books_.faktury, invoice, "Faktura " + invoice + " nebyla ve fakturách nalezena."));
    else if (entry.kind == "P")
        infopo(books_, required(books_.pokladna, payment, "Platba " + payment + " nebyla v pokladně nalezena."));
    else if (entry.kind == "B")
        infopl(books_, required(books_.platby, payment, "Platba " + payment + " nebyla v bance nalezena."));
}

} // namespace obrix::posting

/*
 * Lets the user edit the items of a summary expense one at a time, in a working line that `list_`
 * owns and `item_` refers to. The boxes are bound to that line, and `list_.load` moves it to
 * another place in the list. What is typed reaches `items_` when accept() copies the working line
 * back, after which it moves on to the next place. The worker's name stands apart from this and is
 * edited in the caller's string.
 */
#include "cash/forms/summary_form.h"

#include "cash/forms/line_list.h"
#include "cash/rules/summary_expense.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/jobs.h"
#include "posting/forms/vat_control.h"

namespace obrix::cash {

using namespace ui;

namespace {

// Leaves `scastv` as it is: the item loses its VAT split but keeps its whole amount.
void clearVat(Doklps& item)
{
    item.scas0 = item.scas1 = item.scas2 = item.sdan1 = item.sdan2 = 0;
}

class SummaryForm {
public:
    SummaryForm(Books& books, std::vector<Doklps>& items) : books_(books), items_(items) {}

    void run(QString& worker)
    {
        form_.bind(item_);
        // The total is summed from `items_`, not from the working line, so an amount still being
        // typed counts in it after "OK".
        form_.group("Položky dokladu:", [&] {
            form_.row(listGrid());
            form_.row("Pracovník:", text(worker).like(Pokladna::Naz2po).live(), gap(),
                      "Kč:", shown([this] { return totalOf(items_); }).chars(14));
        });
        form_.beside([&] {
            form_.section([&] { itemRows(); });
            vatRow();
        });
        form_.beside([&] {
            postingRow();
            form_.buttons(button("OK", [this] { accept(); }).icon("arrow-return-left"));
        });
        form_.buttons(insertLineButton([this] { list_.insert(); }), deleteLineButton([this] { list_.remove(); }),
                      nextLineButton([this] { next(); }), previousLineButton([this] { list_.load(list_.place() - 1); }),
                      gap(), closeButton().tip("Ukončit"));
        list_.load(0);
        kind_.focus();
        form_.run();
    }

private:
    Grid<Doklps> listGrid() const
    {
        const Grid<Doklps>& grid = list_.grid;
        grid.column("Částka", Doklps::Scastv).blankZero();
        grid.column("Popis", Doklps::Snaz);
        // The `%1` is replaced by the rate and the last `%` is plain text: a rate of 12 gives the
        // heading "DPH 12%".
        grid.column(QString("DPH %1%").arg(books_.station.cfsd1), Doklps::Sdan1).chars(11).blankZero();
        grid.column(QString("DPH %1%").arg(books_.station.cfsd2), Doklps::Sdan2).chars(11).blankZero();
        grid.column("Účet", Doklps::Sucet, books_.station.cfpic).zeroFilled().blankZero();
        return grid;
    }

    void itemRows()
    {
        // Captured by copy below, because the handler runs long after this local variable is gone.
        const Box amount = number(item_.scastv, 11, 2);
        const auto chosen = [this](const Afm& partner) { item_.snaz = partner.fna1; };
        // Up and Down step through the choices, so the focus stays here for them; a choice made
        // with another key goes on to the amount.
        form_.row("Typ:", kind_.onChange([amount](Key key) {
            if (key != Key::Up && key != Key::Down)
                amount.focus();
        }));
        form_.row("Výdej v Kč:", amount);
        form_.row("Partner:", masterdata::partnerBox(books_, item_.scfmpo, chosen).onLeave([this] {
            resolvePartner(books_, item_);
        }));
        form_.row("Popis:", text(item_.snaz));
        form_.row("Číslo dokladu:", number(item_.scisd));
    }

    void vatRow()
    {
        // The control gets functions instead of values, so it sees the amount and the type as they
        // are when it asks.
        form_.row(posting::fmdane(
            books_, item_.vat(),
            {[this] { return item_.scastv; }, [] { return "N"; }, [this] { return item_.styp == taxItem; }}));
    }

    void postingRow()
    {
        using namespace masterdata;
        // Zero means no centre and is accepted; any other number that is not found opens the
        // picker. The job below works the same way with an empty text.
        const Box centre = centreBox(books_, item_.sstred).enabledIf(books_.station.cfstr).onLeave([this] {
            if (item_.sstred != 0 && !findCentre(books_, item_.sstred))
                pickCentre(books_, item_.sstred);
        });
        const Box job = jobBox(books_, item_.szakaz).enabledIf(books_.station.cfzak).onLeave([this] {
            if (!item_.szakaz.isEmpty() && !findJob(books_, item_.szakaz))
                pickJob(books_, item_.szakaz);
        });
        form_.row("Zaúčtovat: účet:", aucet(books_, item_.sucet), "stř.:", centre, "zak.:", job);
    }

    // The order matters. The copy `accepted` and the answer of isOnLast() are taken before load(),
    // which changes both the working line and the place. After the last item the new line starts
    // as a copy of the accepted one, with its amount and VAT zeroed, so type, partner and accounts
    // need not be typed again.
    void accept()
    {
        if (item_.styp != taxItem)
            clearVat(item_);
        const Doklps accepted = list_.listed() = item_;
        const bool appends = list_.isOnLast();
        list_.load(list_.place() + 1);
        if (appends) {
            // The receipts that one worker brings tend to be alike.
            item_ = accepted;
            item_.scastv = 0;
            clearVat(item_);
        }
        kind_.focus();
    }

    void next()
    {
        // Does not store the working line as accept() does. With a zero amount it stays where it
        // is, and on the last item it loads the same place again instead of going past it.
        if (!item_.scastv.isZero())
            list_.load(list_.place() + (list_.isOnLast() ? 0 : 1));
    }

    Books& books_;
    std::vector<Doklps>& items_;
    // Must stay above `item_`, which refers to its `line`, and `kind_` must follow `item_`:
    // members are initialised in the order of their declaration. The function turns every type but
    // `taxItem` into `universalItem`, so the line fits one of the two choices of `kind_`.
    LineList<Doklps> list_{items_, [this] { item_.styp = item_.styp == taxItem ? taxItem : universalItem; }};
    Doklps& item_ = list_.line;
    const Box kind_ = list(item_.styp, {"DPH", "Univ."});
    Form form_{books_, "POKLADNA - zadání souhrnného výdajového dokladu"};
};

} // namespace

void avpokls(Books& books, std::vector<Doklps>& items, QString& worker)
{
    if (items.empty())
        items.push_back({.styp = taxItem});
    SummaryForm(books, items).run(worker);
}

} // namespace obrix::cash

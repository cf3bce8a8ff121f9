/*
 * Splits the amount of one cash document into lines. Stored lines carry an id and can only be
 * viewed; new ones have none and can be edited. The boxes work on a copy of the current row, which
 * reaches the list only through accept(). Each load of a row ends in loaded(), which recounts the
 * total, settles the type and proposes the amount still to be split. For a stored document,
 * zadej_r keeps the header locked around the whole form and stores the lines when the user saves.
 */
#include "cash/forms/split_form.h"

#include "cash/forms/line_list.h"
#include "cash/rules/split_document.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/vat_control.h"
#include "posting/rules/allocation.h"
#include "posting/rules/vat_balance.h"

namespace obrix::cash {

using namespace ui;

namespace {

Choices lineKinds(Books& books)
{
    // A tax line is stored as a tax document of its own, which only a VAT payer keeps.
    Choices kinds{{"Fakt.", QString("F")}, {"DPH", QString("D")}, {"Univ.", QString("U")}};
    kinds[1].enabledIf = [&books] { return posting::isVatPayer(books); };
    return kinds;
}

// Works directly on the caller's vector: rows accepted, added or removed stay so after a cancel,
// and the caller must go by the result of run().
class SplitForm {
public:
    SplitForm(Books& books, std::vector<Doklpr>& lines, const Decimal& whole)
        : books_(books), lines_(lines), whole_(whole)
    {}

    // With an empty `save`, OK only closes the form, and the caller finds the lines in its vector.
    bool run(const std::function<void()>& save)
    {
        form_.bind(line_);
        listRows();
        form_.group("Rozepsání položek dokladu:", [&] {
            form_.beside([&] {
                form_.section([&] { lineRows(); }).enabledIf(isNew());
                vatRow();
            });
            form_.beside([&] {
                postingRow();
                form_.buttons(button("OK", [this] { accept(); }).icon("arrow-return-left").enabledIf(isNew()));
            });
        });
        form_.buttons(
            insertLineButton([this] { list_.insert(); }).enabledIf(isNew()),
            deleteLineButton([this] { remove(); }).enabledIf(isNew()), nextLineButton([this] { next(); }),
            previousLineButton([this] { list_.load(list_.place() - 1); }),
            label("Ctrl+ENTER ->ULOŽIT", TextStyle::Hint), gap(),
            okButton("uložit", save ? Hook(save) : Hook()).tip("Uložit rozpis").key(Qt::CTRL | Qt::Key_Return),
            cancelButton().tip("Konec bez uložení"));
        // Opens on the first line without an id. With three stored lines the search ends at place
        // 3, past the last, and load adds a fourth row; an empty vector gets its first row the
        // same way.
        list_.load(int(std::ranges::find(lines_, QString(), &Doklpr::id) - lines_.begin()));
        return form_.run();
    }

private:
    Predicate isNew() const
    {
        // Read from the copy each time it is asked, so the boxes and buttons follow the row now
        // loaded.
        return [this] { return line_.id.isEmpty(); };
    }

    void listRows()
    {
        const Grid<Doklpr>& grid = list_.grid;
        grid.column("Poř.", Doklpr::Dpor).blankZero();
        grid.column("T", Doklpr::Typpo);
        grid.column("Částka", amountOf).like(Doklpr::Caspop).blankZero().textColour([](const Doklpr& line) {
            return amountOf(line) < 0 ? marks::red : QColor();
        });
        grid.column("DD", Doklpr::Dddpo);
        grid.column("Číslo (VS)", Doklpr::Cispo).blankZero();
        grid.column("Partner/popis", Doklpr::Nazpo);
        form_.group("Položky dokladu:", [&] {
            form_.row(grid);
            form_.row(gap(), "Na Kč:", shown(whole_).like(Doklpr::Caspop),
                      "Rozepsáno Kč:", shown(total_).like(Doklpr::Caspop));
        });
    }

    void lineRows()
    {
        const Box symbol = number(line_.cispo).onLeave([this] {
            if (line_.typpo == "F")
                linkInvoice(books_, line_);
        });
        // The arrows step through the types, so the focus stays put; a type chosen in another way
        // moves on to the symbol.
        kind_.onChange([symbol](Key key) {
            if (key != Key::Up && key != Key::Down)
                symbol.focus();
        });
        // Both parameters refer to fields of line_, which stays in place while its contents
        // change, so the handler may keep using them.
        const auto amount = [this](Decimal& own, Decimal& other) {
            return number(own).onLeave([&, this] {
                if (!own.isZero())
                    other = 0;
                // The list still has the row as last accepted, so its share is swapped for the
                // copy's: a total of 1000 with 300 listed and 250 typed shows 950.
                total_ = totalOf(lines_) - amountOf(list_.listed()) + amountOf(line_);
            });
        };
        form_.row("Typ:", kind_);
        form_.row("Číslo dokladu (VS):", symbol);
        form_.row("Příjem:", amount(line_.caspop, line_.caspov));
        form_.row("Výdej:", amount(line_.caspov, line_.caspop));
        // A partner found by the company number typed is named by its own number.
        form_.row("Partner:", masterdata::cfm(books_, line_.cfmpo, [this](const std::optional<Afm>& partner) {
                      if (!partner)
                          return;
                      line_.cfmpo = partner->fcis;
                      line_.nazpo = partner->fna1;
                  }));
        form_.row("Popis:", text(line_.nazpo));
        form_.row("", text(line_.naz2po));
    }

    void vatRow()
    {
        // The kind follows the direction also while the block is greyed; only a tax line keeps it.
        const posting::VatHost host{[this] { return line_.caspov.isZero() ? line_.caspop : line_.caspov; },
                                    [this] { return line_.caspov.isZero() ? "P" : "N"; }};
        form_.row(posting::fmdane(books_, line_.vat(), host).enabledIf([this] {
            return line_.id.isEmpty() && line_.typpo == "D";
        }));
    }

    void postingRow()
    {
        const Predicate isPosted = [this] { return line_.id.isEmpty() && line_.typpo != "F"; };
        form_.row("Zaúčtovat: účet:", account_.enabledIf(isPosted), "stř.:", centre_.enabledIf(isPosted),
                  "zak.:", job_.enabledIf(isPosted));
    }

    void loaded()
    {
        // Counts the listed rows alone, which drops the share of an amount typed but not accepted.
        total_ = totalOf(lines_);
        // An empty type on a new line becomes an invoice; whatever else is neither D nor F becomes
        // U.
        if (line_.typpo != "D" && line_.typpo != "F")
            line_.typpo = line_.typpo.isEmpty() && line_.id.isEmpty() ? "F" : "U";
        if (hasAmount(line_) || whole_.isZero())
            return;
        // What is missing goes to receipts, what is too much to expenses: a whole of 1000 with
        // 1200 in the lines proposes an expense of 200.
        const Decimal rest = whole_ - total_;
        (rest > 0 ? line_.caspop : line_.caspov) = rest.abs();
    }

    void verifyPosting() const
    {
        using enum posting::AllocationFault::Part;
        // The cursor is put into the box at fault before the throw, which ends the method.
        if (const auto fault = lineFault(books_, line_)) {
            (fault->part == Account ? account_ : fault->part == Centre ? centre_ : job_).focus();
            throw Refusal(fault->message);
        }
    }

    void accept()
    {
        // A fault throws here, before the row in the list has been touched.
        verifyPosting();
        // A line accepted before keeps its number; a new one goes after the highest, so 1, 2 and 5
        // are followed by 6. The list has at least the current row, which max requires.
        if (line_.dpor == 0)
            line_.dpor = std::ranges::max(lines_, {}, &Doklpr::dpor).dpor + 1;
        // Clears the tax split that remains when a line was a tax document and then changed its
        // type.
        if (line_.typpo != "D")
            line_.vat() = VatSplit();
        // Must come before load, which overwrites the copy with the next row.
        list_.listed() = line_;
        list_.load(list_.place() + 1);
        kind_.focus();
    }

    void remove()
    {
        // Looks at the listed row, not the copy, so an amount merely proposed in the boxes does
        // not count. When the last row goes, load puts an empty one in its place.
        if (hasAmount(list_.listed()))
            list_.remove();
    }

    void next()
    {
        // A line without an amount stops here, so paging on from it adds no further row. Moving on
        // drops edits that were not accepted.
        if (hasAmount(line_))
            list_.load(list_.place() + 1);
    }

    Books& books_;
    std::vector<Doklpr>& lines_;
    /// The amount of the document, and what its lines make of it.
    Decimal whole_, total_;
    // Members are built in the order of declaration: the list needs lines_, line_ refers into the
    // list, and the boxes refer to line_.
    LineList<Doklpr> list_{lines_, [this] { loaded(); }};
    Doklpr& line_ = list_.line;
    const Box kind_ = list(line_.typpo, lineKinds(books_));
    const Box account_ = masterdata::aucet(books_, line_.ucet);
    const Box centre_ = masterdata::str(books_, line_.str, [this] { return line_.ucet; });
    const Box job_ = masterdata::zak(books_, line_.zak, [this] { return line_.ucet; });
    Form form_{books_, "POKLADNA - zadání souhrnného dokladu"};
};

} // namespace

bool avpoklr(Books& books, std::vector<Doklpr>& lines, const Decimal& celk_castka, const std::function<void()>& save)
{
    return SplitForm(books, lines, celk_castka).run(save);
}

bool zadej_r(Books& books, const QString& headerId)
{
    auto header = books.pokladna.find(Pokladna::Id == headerId);
    if (!header)
        throw Refusal("Nenašel jsem záznam v souboru POKLADNA.", Refusal::Style::Stop);
    // Lives to the end of the function, so the header stays locked while the form is open.
    const Lock lock = books.pokladna.lock(*header);
    // Ends without a message, with the same result as a cancelled form.
    if (header->zrupo || header->deleted)
        return false;
    std::vector<Doklpr> lines = storedLinesOf(books, *header);
    // An expense makes the whole negative: 500 paid out gives -500, which loaded() proposes as an
    // expense of 500. The posting locks are taken only when the user saves, not while lines are
    // typed.
    return avpoklr(books, lines, header->caspop - header->caspov,
                   [&] { addLines(books, *header, lines, posting::zamkni_hkf(books, "PF")); });
}

} // namespace obrix::cash

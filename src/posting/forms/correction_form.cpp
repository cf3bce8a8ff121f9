/*
 * Lets the user correct the journal lines of a document, one group of lines at a time. Moving to a
 * group in the list loads its lines into `correction_`, whose rows the editor works on. Saving
 * checks the lines, stores them and loads the group again. A document without lines opens the form
 * only after the user agrees to enter some.
 */
#include "posting/forms/correction_form.h"

#include "posting/forms/line_editor.h"

#include <QScreen>
#include <QWidget>

namespace obrix::posting {

using namespace ui;

namespace {

using Editor = LineEditor<Doklad>;

// True only when the user agrees to enter lines; the other two cases show a message and give
// false. Both bounds of the year belong to it, so a period equal to `dobdu1` or `dobdu2` passes.
bool wantsFirstLines(Books& books, const CorrectedDocument& document)
{
    const Dod company = books.dod.row();
    if (document.isSaldo)
        oznam(books, "Neproběhla žádání úhrada.");
    else if (document.key.period < company.dobdu1 || document.key.period > company.dobdu2)
        oznam(books, "Doklad nepatří do tohoto hospodářského roku.");
    else
        return jistota(books, "Doklad není předkontován. Zadat zaúčtování ?");
    return false;
}

/// The correction words its complaints as the posting editor does, but without the closing " .".
[[noreturn]] void complain(const QString& sentence)
{
    // Drops the last two characters whatever they are, so the sentence must end in " .": "Text ."
    // becomes "Text".
    throw Refusal(sentence.chopped(2).trimmed());
}

class CorrectionForm {
public:
    CorrectionForm(Books& books, const CorrectedDocument& document)
        : books_(books), document_(document), groups_(groupsOf(books, document))
    {}

    void run()
    {
        Form form(books_, "Předkontace");
        const auto isOpen = [this] { return !correction_.isLocked; };
        list_.columns({{"Obd.", &LineGroup::period}, GridColumn<LineGroup>("Popis", &LineGroup::text).chars(14)});
        list_.onEnter([this] { load(); }).onRowChange([this] { load(); });
        list_.onChoose([this] { editor_.account.focus(); });
        editor_.grid.appendable([this](Doklad& row) { row = newRow(); });

        form.beside([&] {
            form.group("Účetní operace:", [&] { form.row(list_); });
            form.section([&] {
                    form.row(editor_.grid);
                    form.row(totalsRow(editor_.totals, editor_.grid));
                })
                .wide();
        });
        form.buttons(editor_.insertButton([this] { return newRow(); }).enabledIf(isOpen),
                     editor_.deleteButton().enabledIf(isOpen), Editor::hint(), gap(),
                     Editor::saving(button("uložit", [this] { save(); })).enabledIf(isOpen), Editor::leaveButton());
        // Beside the list the grid would be squeezed below the width of its columns, as far as the screen has room;
        // on a narrower one the columns scroll.
        form.onOpen([this] {
            QWidget* lines = editor_.grid.control().widget();
            QWidget& window = *lines->window();
            const int hint = lines->sizeHint().width();
            lines->setMinimumWidth(hint);
            settleOpenedWindow(window);
            const int room = window.screen()->availableGeometry().width() - 16;
            // With a hint of 900, a window that needs 1100 and room for 1000, `over` is 100 and
            // the grid's minimum drops to 800, but not below the grid's own minimum hint.
            if (const int over = window.layout()->totalMinimumSize().width() - room; over > 0) {
                lines->setMinimumWidth(std::max(hint - over, lines->minimumSizeHint().width()));
                settleOpenedWindow(window);
                window.resize(room, window.height());
            }
        });
        form.run();
    }

private:
    void load()
    {
        // When the list has no current row, the group loaded before stays.
        group_ = list_.current().value_or(group_);
        correction_ = loadGroup(books_, document_, group_);
        editor_.grid.show(correction_.rows);
    }

    Doklad newRow() const
    {
        if (correction_.isLocked)
            stay();
        // The period comes from the group, because its column in the editor is read-only.
        return {.obdobi = group_.period};
    }

    void save()
    {
        if (const auto fault = editor_.firstFault())
            complain(*fault);
        if (const Decimal difference = editor_.totals().difference(); !difference.isZero()) {
            // Looks for a line without an amount, so that the user can enter the missing sum
            // there.
            editor_.grid.find(std::not_fn(Editor::hasAmount));
            editor_.account.focus();
            complain(imbalanceText(difference));
        }
        const bool isSaved = saveGroup(books_, document_, group_, correction_);
        // Loads again even when nothing was saved: the user's edits then give way to the lines as
        // stored, which is why the message asks for the correction to be entered again.
        load();
        list_.focus();
        oznam(books_, isSaved ? "Zaúčtování bylo uloženo"
                              : "Zaúčtování mezitím změnil jiný uživatel. Oprava nebyla uložena, zadejte ji znovu.");
    }

    Books& books_;
    const CorrectedDocument& document_;
    std::vector<LineGroup> groups_;
    LineGroup group_;
    Correction correction_;
    // `list_` and `editor_` are built from `groups_`, `books_` and `correction_`, so they must
    // stay declared after them; members are initialised in the order of declaration.
    const Grid<LineGroup> list_{groups_};
    const Editor editor_{
        books_,
        correction_.rows,
        "Poznámka",
        {.fillsOnDown = Side::Md,
         .leading = {
             GridColumn<Doklad>("Období", Doklad::Obdobi).readOnly().onKey(Qt::CTRL | Qt::Key_Return, [](Doklad&) {
             })}}};
};

} // namespace

void opruct(Books& books, const CorrectedDocument& document)
{
    // The lines are looked for first, so a document that has some opens without a message or
    // question.
    if (hasLines(books, document) || wantsFirstLines(books, document))
        CorrectionForm(books, document).run();
}

} // namespace obrix::posting

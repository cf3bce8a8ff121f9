/*
 * Lets the user edit a pre-posting in a grid form and gives the lines back only once they are
 * complete and balanced. Both entry points go through edit, which works on its own copy: it pads
 * the copy with spare lines and, on saving, checks it, runs the caller's hook, strips the lines
 * without an amount and moves the rest into the result. One caller uses the hook to take the
 * journal locks before the form closes; the other takes none and turns a deletion into an empty
 * list.
 */
#include "posting/forms/posting_editor.h"

#include "posting/forms/line_editor.h"

namespace obrix::posting {

using namespace ui;

namespace {

using Editor = LineEditor<PostingLine>;

constexpr int spareLines = 50;

/// Shows from the start what the journal will make of centres and jobs on accounts that take none.
void prepare(Books& books, PrePosting& lines)
{
    const int overhead = books.dod.row().drez;
    for (PostingLine& line : lines) {
        const AccountDimensions dimensions = dimensionsOf(books, line.ucet);
        if (!hasAmount(line) || !dimensions.isKnown)
            continue;
        // Lines without an amount or with an unknown account never get here and keep what they
        // hold.
        if (!dimensions.takesCentre)
            line.str = books.station.cfstr ? overhead : 0;
        if (!dimensions.takesJob)
            line.zak.clear();
    }
    // Has to come before edit reads the front line and startOf looks for an open one: the spare
    // lines give both something to find even when the pre-posting is empty.
    lines.resize(lines.size() + spareLines);
}

/// The first line that lacks its account, or else the last one filled in.
std::ptrdiff_t startOf(const PrePosting& lines)
{
    const auto open = std::ranges::find(lines, 0, &PostingLine::ucet);
    return open - lines.begin() - (open != lines.begin() && open->md == open->dal);
}

void verify(const Editor& editor, const PrePosting& lines)
{
    if (const auto fault = editor.firstFault())
        throw Refusal(*fault, Refusal::Style::Stop);
    if (const Decimal difference = differenceOf(lines); !difference.isZero()) {
        // The base of a reverse iterator stands one past the line it found, hence the minus one.
        editor.goTo(std::find_if(lines.rbegin(), lines.rend(), hasAmount).base() - lines.begin() - 1);
        throw Refusal(imbalanceText(difference), Refusal::Style::Stop);
    }
}

/// `onSave` follows the check, and may refuse too. `result` changes only when the user saves.
Review edit(Books& books, PrePosting lines, PrePosting& result, const std::function<void()>& onSave = {})
{
    prepare(books, lines);
    Form form(books, "Předkontace");
    // The balancing amount goes to the side opposite the first line: an amount on MD there is
    // balanced on DAL, and a first line without MD is balanced on MD.
    const Editor editor(books, lines, "Volitelná poznámka",
                        {.fillsOnDown = lines.front().md.isZero() ? Side::Md : Side::Dal});
    editor.grid.appendable();
    editor.goTo(startOf(lines));

    bool isDeleted = false;
    const auto save = [&] {
        verify(editor, lines);
        if (onSave)
            onSave();
    };
    const auto deleteAll = [&] {
        isDeleted = true;
        form.close();
    };
    form.row(editor.grid);
    form.row(totalsRow(editor.totals, editor.grid));
    form.buttons(editor.insertButton().enabledIf([&] { return !editor.isOnLockedRow(); }), editor.deleteButton(),
                 Editor::hint(), gap(), Editor::saving(okButton("uložit", save)),
                 button("smazat", deleteAll).tip("Zrušit celou předkontaci"), Editor::leaveButton());
    if (!form.run())
        return isDeleted ? Review::Deleted : Review::Cancelled;

    std::erase_if(lines, std::not_fn(hasAmount));
    result = std::move(lines);
    return Review::Saved;
}

} // namespace

std::optional<PostingLocks> vstuct(Books& books, PrePosting& lines, const QString& letters)
{
    std::optional<PostingLocks> held;
    edit(books, lines, lines, [&] {
        // The locks reach `held` only after both are taken, so a refusal from either call leaves
        // it without a value.
        PostingLocks locks = zamkni_hkf(books, letters);
        locks.lockJournalHeader(books);
        held = std::move(locks);
    });
    return held;
}

Review reviewPrePosting(Books& books, PrePosting& accepted, const PrePosting& proposal)
{
    const Review review = edit(books, accepted.empty() ? proposal : accepted, accepted);
    if (review == Review::Deleted)
        accepted.clear();
    return review;
}

Grid<PostingLine> prePostingGrid(Books& books, PrePosting& lines)
{
    const Grid grid(lines);
    grid.column("Účet", PostingLine::Ucet, books.station.cfpic).zeroFilled();
    grid.column("Stř.", PostingLine::Str).blankZero();
    // Room for the largest a line keeps, 9 999 999 999 999,99, and a bank's payment of twelve digits with its sign.
    constexpr int amountChars = 20;
    grid.column("Má dáti", PostingLine::Md).chars(amountChars).blankZero();
    grid.column("Dal", PostingLine::Dal).chars(amountChars).blankZero();
    grid.column("Zakázka", PostingLine::Zak);
    return grid.lines(4).tabStop(false);
}

ui::Part prePostingCaption()
{
    return ui::caption("Předkontace:").accessKey(Qt::Key_E);
}

} // namespace obrix::posting

/*
 * Runs the entry grid for new documents, imported postings, the opening balance and corrections of
 * stored documents. EntryForm holds the common behaviour, and a Purpose supplies what differs: the
 * title, the numbering and the hooks that replace or store lines. enterDocument works on the
 * waiting work tables, while correctDocument works on an in-memory draft of a stored document.
 * Storing passes through verify(), which focuses the first fault and throws, so the store hook
 * runs on lines that passed the check. The lines and the hooks' data belong to the calling
 * function and must live until run() returns.
 */
#include "ledger/forms/entry_form.h"

#include "framework/ui/printing.h"
#include "ledger/forms/document_dialogs.h"
#include "ledger/forms/entry_vat.h"
#include "ledger/forms/posting_import.h"
#include "ledger/rules/document_prints.h"
#include "ledger/rules/document_store.h"
#include "ledger/rules/draft_check.h"
#include "ledger/rules/posting_import.h"
#include "posting/forms/posting_grid.h"
#include "posting/rules/taken_files.h"

namespace obrix::ledger {

using namespace ui;

namespace {

using Lines = posting::PostingGrid<Doklad1>;

/// The picker of a stored document.
std::optional<Idoklady> vyberdok(Books& books)
{
    Form form(books, "Vyberte doklad");
    const Grid grid(books.idoklady, {{"Období", Idoklady::Obdobi}, {"DR", Idoklady::Druh}});
    grid.column("Doklad", Idoklady::Doklad, "999999");
    grid.column("Obrat", Idoklady::Obrat);
    grid.column("Popis", Idoklady::Pozn).chars(40);
    grid.column("Počet", Idoklady::Poc, "99999");
    // Choosing a row confirms the form, the same as answering yes below it.
    form.row(grid.lines(16).onChoose([&] { form.confirm(); }));
    form.row(ano_ne());
    // Even a confirmed form can give an empty result, when the grid has no current row.
    return form.run() ? grid.current() : std::nullopt;
}

/// What the entry of a new document and a correction differ in. A button without its hook is greyed out.
struct Purpose {
    QString title;
    EntryMode mode = EntryMode::ByHand;
    // Bound to the list of kinds, so it changes while the form is open.
    QString kind;
    /// The number that the document has, or would get, under a kind.
    std::function<qint64(const QString& kind)> numberUnder;
    // Left empty for a correction, which disables the list of kinds: a stored document keeps its
    // kind.
    std::function<void(const QString& kind)> kindChosen;
    // Its presence also marks the document as new. Clearing all lines and loading a template are
    // enabled by it.
    std::function<void(const std::vector<Doklad1>&)> replaceLines;
    /// Runs once the lines have passed the check.
    std::function<void(bool offBalance)> store;
    // Limits the editing to the VAT column; texts, line buttons and the adding of rows are
    // switched off.
    bool vatOnly = false;
    QColor background;
};

class EntryForm {
public:
    // `lines` is kept by reference and must outlive the form, whereas `vat` and `purpose` are
    // moved in.
    EntryForm(Books& books, const Lines& lines, std::optional<EntryVat> vat, Purpose purpose)
        : books_(books), lines_(lines), vat_(std::move(vat)), purpose_(std::move(purpose)), form_(books, purpose_.title)
    {}

    /// True when it was left by "ulož".
    bool run()
    {
        if (purpose_.background.isValid())
            form_.setBackground(purpose_.background);
        // Has to come before the heading is built, because the number box and the off-balance
        // label show what it reads.
        readKind();
        if (vat_)
            addHeading();
        addGrid();
        form_.row(posting::totalsRow(lines_.totals, lines_.grid, "CELKEM:", "ROZDÍL:"));
        addButtons();
        return form_.run();
    }

private:
    // Refreshes the two values that depend on the kind. The off-balance flag decides how verify()
    // checks the document and is passed on to the store hook.
    void readKind()
    {
        offBalance_ = isOffBalance(books_, purpose_.kind);
        number_ = purpose_.numberUnder(purpose_.kind);
    }

    void addHeading()
    {
        Choices kinds = kindChoices(books_.drudokl.all());
        // A stored document may have a kind that is no longer in the code list. It is added to the
        // choices so that the list can still show it.
        if (!books_.drudokl.find(Drudokl::Druh == purpose_.kind))
            kinds.emplace_back(purpose_.kind);
        const Box kind = list(purpose_.kind, kinds).enabledIf(bool(purpose_.kindChosen)).onChange([this] {
            // The new kind is reported first and the number read afterwards, so the number shown
            // belongs to the kind just chosen.
            purpose_.kindChosen(purpose_.kind);
            readKind();
        });
        const Button vat = button("DPH", [this] { vat_->editDocumentRecord(); }).tip("Zadat náležitosti DPH");
        form_.row("Druh dokladu:", kind, "Číslo:", number(number_, 5).readOnly(),
                  label("podrozvaha", TextStyle::Alert).visibleIf([this] { return offBalance_; }), gap(),
                  vat.key(Qt::Key_F9).returnsFocus().enabledIf(books_.dod.row().ddph),
                  shown([this] { return vat_->hasDocumentRecord(); }).named("DPH dokladu"));
    }

    void addGrid()
    {
        const bool typed = !purpose_.vatOnly;
        const Grid<Doklad1>& grid = lines_.grid;
        // Entering an empty text fills in the one last left. After leaving a line with "Nájem",
        // the next blank line gets "Nájem", while a line with its own text keeps it and becomes
        // the next proposal.
        grid.column("Poznámka k předpisu", Doklad1::Pozn)
            .editableIf([typed](const Doklad1&) { return typed; })
            .onEnter([this](Doklad1& line) { line.pozn = line.pozn.isEmpty() ? lastText_ : line.pozn; })
            .onLeave([this](Doklad1& line) { lastText_ = line.pozn; });
        grid.column("Spár.znak", Doklad1::Sparzn).editable(typed).visibleIf(books_.dod.row().dsparzn);
        const auto vat = grid.column("DPH", Doklad1::AnoD).editable(vat_.has_value());
        // vat_ is used here without a test. This relies on the column being editable only when
        // vat_ has a value.
        vat.onChange([this](Doklad1& line) { vat_->editLineRecord(line); });
        if (typed)
            grid.appendable();
        form_.row(grid.lines(15));
        (typed ? lines_.account : vat).focus();
    }

    void addButtons()
    {
        const Grid<Doklad1>& grid = lines_.grid;
        // Buttons for line editing return to the account box after their action, so typing can go
        // on at once.
        const auto onLine = [this](const char* caption, Qt::Key key, std::function<void()> action) {
            const auto act = [this, action] {
                action();
                lines_.account.focus();
            };
            return button(caption, act).key(key).enabledIf(!purpose_.vatOnly);
        };
        const auto other = [this](const char* caption, void (EntryForm::*action)()) {
            return button(caption, [this, action] { (this->*action)(); }).returnsFocus();
        };
        // verify() throws on a fault, and the store hook is then not reached.
        const auto store = [this] {
            verify();
            purpose_.store(offBalance_);
        };
        // Corrections have no replaceLines hook, so the two buttons that replace all lines stay
        // greyed out for them.
        const bool isNew = bool(purpose_.replaceLines);
        form_.row(label("Ctrl+ENTER ->ULOŽIT", TextStyle::Hint),
                  label("F5 ->vlož   F8 ->vymaž", TextStyle::Hint).visibleIf(!purpose_.vatOnly),
                  label("F9 ->DPH", TextStyle::Hint).visibleIf(vat_ && books_.dod.row().ddph));
        form_.buttons(
            onLine("vlož", Qt::Key_F5, [&] { grid.insertBefore(); }).tip("Vložit řádek před aktuální"),
            onLine("vymaž", Qt::Key_F8, [this] { removeLine(); }).icon("dash-lg").tip("Vymazat aktuální řádek"),
            other("vymazat", &EntryForm::clear).tip("Vymazat všechny zápisy na dokladu").enabledIf(isNew),
            other("vzor", &EntryForm::loadTemplate)
                .icon("files")
                .tip("Nahraje již uložený doklad jako vzor.")
                .enabledIf(isNew)
                .visibleIf(purpose_.mode == EntryMode::ByHand),
            other("opis", &EntryForm::printLines).tip("Opsat doklad"),
            other("součty", &EntryForm::printSums).icon("calculator").tip("Vytisknout součty"),
            other("kontrola", &EntryForm::check).icon("clipboard-check").tip("Zkontrolovat doklad"), gap(),
            okButton("ulož", store).tip("Uložit doklad do hlavní knihy").key(Qt::CTRL | Qt::Key_Return),
            closeButton().tip("Ukončit zadávání dokladu"));
    }

    void removeLine()
    {
        lines_.grid.remove();
        // An emptied grid gets a blank row at once, so there is a line left to type in.
        if (lines_.grid.count() == 0)
            lines_.grid.append();
    }

    void clear()
    {
        // Asks twice, since a yes to both removes all lines of the document.
        if (jistota(books_, "Smazat všechny zápisy na tomto dokladu ?") &&
            jistota(books_, "OPRAVDU vymazat VŠECHNY zápisy na dokladu ?"))
            replaceLines({});
    }

    void loadTemplate()
    {
        // The template takes the place of the present lines and is not added to them.
        if (const auto header = vyberdok(books_))
            replaceLines(templateOf(books_, *header));
    }

    void replaceLines(const std::vector<Doklad1>& lines)
    {
        purpose_.replaceLines(lines);
        // The hook changes the data behind the grid, so the grid has to be reloaded before it can
        // go to the last line.
        lines_.grid.reload();
        lines_.grid.last();
        lines_.account.focus();
    }

    void printLines()
    {
        // The opening balance has a layout of its own. For other documents a layout named dokl_od
        // takes precedence over the standard one where it exists.
        const char* usual = layoutExists(books_, "dokl_od") ? "dokl_od" : "r0doklw";
        tiskw(books_, purpose_.mode == EntryMode::Opening ? "r0doklzw" : usual, proofOf(books_, lines_.grid.rows()),
              {{"rada", purpose_.kind}, {"cislo", number_}});
    }

    void printSums() { tiskw(books_, "r0sumdok", sumsOf(books_, lines_.grid.rows())); }

    void check()
    {
        verify();
        oznam(books_, "Doklad je zcela vpořádku. ");
    }

    /// Goes to the first fault and refuses with its text.
    void verify()
    {
        // Checks the rows as they stand in the grid, including changes that are not stored yet.
        const auto fault = checkDocument(books_, lines_.grid.rows(), offBalance_);
        if (!fault)
            return;
        if (fault->box.line == 0)
            lines_.grid.first();
        else
            lines_.grid.find([&](const Doklad1& line) { return line.recno == fault->box.line; });
        // The row must be selected first, as the focus then goes to the faulty part of the current
        // line. The throw comes last so that the cursor is already in place when the text appears.
        lines_.focus(fault->box.part);
        throw fault->refusal;
    }

    Books& books_;
    const Lines& lines_;
    /// The opening balance has no VAT.
    const std::optional<EntryVat> vat_;
    // Not const, because the list of kinds writes the chosen code into it.
    Purpose purpose_;
    qint64 number_ = 0;
    bool offBalance_ = false;
    /// `qpozn`: offered for the next line without a text.
    QString lastText_;
    Form form_;
};

QString titleOf(EntryMode mode)
{
    return mode == EntryMode::ByHand     ? "POŘĺZENĺ ÚČETNÍHO DOKLADU"
           : mode == EntryMode::Imported ? "POŘĺZENI A OPRAVA DENĺKU"
                                         : "POŘĺZENĺ POČÁTEČNĺ ROZVAHY";
}

} // namespace

// Prepares the work tables, imports when nothing is waiting, and then runs the form on them. The
// hooks capture local variables by reference, which holds because the form finishes inside this
// function.
void enterDocument(Books& books, EntryMode mode)
{
    WorkTables work(books, mode);
    prepareEntry(books, work);
    // Lines that wait from an earlier import are shown again rather than imported twice.
    if (mode == EntryMode::Imported && std::ranges::none_of(work.lines.rows(), hasAmount))
        importPostings(books, work);
    kontrdok(books, work);

    const bool isOpening = mode == EntryMode::Opening;
    const Purpose purpose{
        .title = titleOf(mode),
        .mode = mode,
        .kind = isOpening ? QString() : kindAmong(books.drudokl.all(), lastKind(books, mode)),
        .numberUnder = [&](const QString& kind) { return isOpening ? openingDocument : nasl_idoklad(books, kind); },
        .kindChosen = [&](const QString& kind) { rememberKind(books, mode, kind); },
        .replaceLines =
            [&](const std::vector<Doklad1>& lines) {
                // Filling the table comes first; the import is given back afterwards, and only
                // when the new content is empty. Loading a template therefore leaves the import's
                // marks alone.
                work.fill(lines);
                // The lines of a file that are cleared away do not make it taken, nor leave its rows marked.
                if (mode == EntryMode::Imported && lines.empty()) {
                    posting::forgetWaiting(books, importBuffer);
                    giveBackImported(books);
                }
            },
        .store = [&](bool offBalance) { isOpening ? ulozpoc(books, work) : ulozdok(books, work, offBalance); }};
    // Stays empty when the work tables hold no VAT, and the form then leaves out its heading with
    // the kind, number and VAT button.
    std::optional<EntryVat> vat;
    if (work.vat)
        vat.emplace(books, Position(work.vat->all()), books.station.datum);
    const Lines lines(books, work.lines, {.strictCentre = true});
    EntryForm(books, lines, vat, purpose).run();
}

bool correctDocument(Books& books, const Idoklady& header, Corrected what)
{
    // Keeps the document as it was read beside the copy being edited. storeCorrection receives
    // both and so has the earlier state at hand.
    const Draft read = draftOf(books, header);
    Draft draft = read;
    if (draft.lines.empty())
        draft.lines.emplace_back();
    const bool vatOnly = what == Corrected::VatOnly;
    // For document 12 of kind OD, the title begins "Oprava dokladu OD-12", or "Oprava DPH dokladu
    // OD-12" when only the VAT is corrected.
    const Purpose purpose{.title = QString("Oprava %1 %2-%3 z období %4")
                                       .arg(vatOnly ? "DPH dokladu" : "dokladu", header.druh,
                                            QString::number(header.doklad), header.obdobi.toString()),
                          .kind = header.druh,
                          .numberUnder = [&](const QString&) { return header.doklad; },
                          .store = [&](bool) { storeCorrection(books, header, read, draft); },
                          .vatOnly = vatOnly,
                          .background = vatOnly ? QColor(192, 255, 255) : QColor(255, 192, 255)};
    const Lines lines(books, draft.lines, {.strictCentre = true, .readOnly = vatOnly});
    // The VAT date is the last day of the document's own period, so a document of March gets 31
    // March. A new document uses the working date instead.
    return EntryForm(books, lines, EntryVat(books, Position(draft.vat), header.obdobi.lastDay()), purpose).run();
}

} // namespace obrix::ledger

/*
 * Lists the stored documents in a grid and starts the prints, corrections, moves and sorting that
 * the buttons offer. Button hooks act on the grid's current row, ask the user to confirm where
 * data would change, and hand the work to the ledger rules and to other forms. The deleting,
 * line-correcting, moving and sorting buttons depend on a correction mode, toggled by a right
 * click on the close button. The kind chosen above the grid filters the rows, and an empty kind
 * stands for all of them. Conditions that rule an action out are thrown as a Refusal, while a
 * declined question ends in a message.
 */
#include "ledger/forms/document_book.h"

#include "framework/ui/corrections.h"
#include "framework/ui/grid.h"
#include "ledger/forms/document_copies.h"
#include "ledger/forms/document_dialogs.h"
#include "ledger/forms/document_header.h"
#include "ledger/forms/entry_form.h"
#include "ledger/rules/document_book.h"
#include "ledger/rules/document_prints.h"
#include "ledger/rules/document_store.h"
#include "posting/forms/report_conditions.h"

namespace obrix::ledger {

using namespace ui;

namespace {

// The form's controls and hooks refer to the members and to `this`, so the object has to stay in
// place until run() returns.
class DocumentBook {
public:
    explicit DocumentBook(Books& books)
        : books_(books), grid_(books.idoklady),
          form_(books, posting::withFiscalYear(books.station, "HL.KNIHA - Přehled dokladů"))
    {}

    void run()
    {
        // The first choice carries an empty value, which is also what kind_ starts with, so the
        // form opens on all kinds.
        Choices kinds{{"VŠE", QString()}};
        for (const Drudokl& kind : books_.drudokl.all().orderBy(Drudokl::Druh).rows())
            kinds.emplace_back(kind.druh);
        form_.row("Řada:", list(kind_, kinds).onChange([this] { showKind(); }));
        addGrid();
        addButtons();
        form_.run();
    }

private:
    using Action = std::function<void(const Idoklady&)>;

    /// Does nothing while no document is current.
    Hook onCurrent(Action action)
    {
        // The current row is read when the hook fires, not when the button is built. The header is
        // a local copy kept for the whole call, so remove() and move() can go on using it after
        // they have changed the grid.
        return [this, action] {
            if (const auto header = grid_.current())
                action(*header);
        };
    }

    void addGrid()
    {
        // A double click on the period changes the month, whereas choosing a row opens the
        // particulars.
        grid_.column("Období", Idoklady::Obdobi).onDoubleClick([this](Idoklady& header) { zobdobi(books_, header); });
        grid_.column("DR", Idoklady::Druh);
        grid_.column("Číslo", Idoklady::Doklad).chars(6);
        grid_.column("Obrat", Idoklady::Obrat);
        grid_.column("Popis dokladu", Idoklady::Pozn).chars(48);
        grid_.column("Počet", Idoklady::Poc, "9999");
        grid_.column("DPH", Idoklady::PocDph, "99").blankZero().markIf(Idoklady::PocDph > 0);
        form_.row(grid_.lines(22).onChoose(onCurrent([this](const Idoklady& header) { poznamka(books_, header); })));
        grid_.focus();
    }

    void addButtons()
    {
        const auto plain = [](const char* caption, const char* tip, Hook hook) {
            return button(caption, std::move(hook)).tip(tip).returnsFocus();
        };
        // Adds two conditions to a plain button: a current document for the hook, and correction
        // mode for showing it. The mode is read through `this` at each evaluation, so the toggle
        // takes effect on the open form.
        const auto hidden = [&](const char* caption, const char* tip, Action action) {
            return plain(caption, tip, onCurrent(std::move(action))).visibleIf([this] { return correcting_; });
        };
        // Moving and sorting are offered when documents share one number series. With dcdokj set,
        // numbers run by kind, and a change of order across kinds has no common series to follow.
        const bool oneSeries = !books_.dod.row().dcdokj;
        const auto switchMode = [this] {
            // Leaving the mode needs no permission: when correcting_ is true, the left side is
            // false and allowCorrections is not called. Entering it calls allowCorrections, and a
            // false answer leaves the mode off.
            correcting_ = !correcting_ && allowCorrections(books_, 'U', "interních dokladech", "PREHLEDD");
        };
        form_.buttons(
            plain("doklad", "Tisk účetního dokladu.", onCurrent([this](const Idoklady& at) { copy(at); }))
                .icon("printer"),
            plain("hromadně", "Hromadný opis účetních dokladů.", [this] { copyDocuments(books_, currentPeriod()); })
                .icon("files"),
            plain("info", "Prohlížení a oprava údajů účetních dokladů.",
                  onCurrent([this](const Idoklady& at) { poznamka(books_, at); })),
            plain("přehled", "Tisk přehledu účetních dokladů.", [this] { overview(); }).icon("list-ul"),
            plain("oprava", "Opravit údaje o DPH", onCurrent([this](const Idoklady& at) { correctVat(at); })),
            hidden("X", "Zrušení dokladu", [this](const Idoklady& at) { remove(at); }),
            hidden("O", "Oprava dokladu", [this](const Idoklady& at) { correctLines(at); }),
            hidden("/\\", "Přesunout doklad výše", [this](const Idoklady& at) { move(at, Direction::Up); })
                .visibleIf(oneSeries),
            hidden("\\/", "Přesunout doklad níže", [this](const Idoklady& at) { move(at, Direction::Down); })
                .visibleIf(oneSeries),
            hidden("S", "Setřídit zápisy v souboru hlavní knihy.", [this](const Idoklady&) { sort(); })
                .visibleIf(oneSeries),
            gap(), closeButton().tip("Zpět do základní nabídky.").onRightClick(switchMode));
    }

    void showKind()
    {
        // The record number is taken before the rows are replaced, so that the grid can be sent
        // back to the same document under the new filter.
        const RecordNumber current = grid_.recno();
        grid_.show(kind_.isEmpty() ? books_.idoklady.all() : books_.idoklady.where(Idoklady::Druh == kind_));
        grid_.goTo(current);
    }

    // An empty grid gives the period of a default header. The dialogs that receive it clamp it to
    // the fiscal year before they show it.
    Period currentPeriod() const { return grid_.current().value_or(Idoklady()).obdobi; }

    void copy(const Idoklady& header) { printCopies(books_, linesForCopy(books_, header)); }

    void overview()
    {
        printOverview(books_, currentPeriod());
        // The filter is dropped after the dialog closes, also when it was cancelled, because
        // printOverview returns normally in both cases.
        kind_.clear();
        showKind();
    }

    bool confirms(const QString& step, const Idoklady& header) const
    {
        // The document's text is appended after the arg() calls, so a percent sign typed in it is
        // shown as it stands and not taken for a placeholder.
        return jistota(books_, QString("%1 doklad číslo %2\n").arg(step).arg(header.doklad) + header.pozn + " ?");
    }

    void correctVat(const Idoklady& header)
    {
        // Opening and closing balances are turned away before the question, so the user is not
        // asked about something that cannot be done.
        if (!isOrdinaryDocument(header.doklad))
            throw Refusal("K počáteční nebo konečné rozvaze DPH nelze zadat.", Refusal::Style::Stop);
        const QString question = "Přejete si opravit náležitosti plnění DPH\nna dokladu číslo %1 %2 ?";
        // The && opens the correction form after a yes and not otherwise. A no and a form left
        // without storing both give false, and so the same message.
        tellCorrected(jistota(books_, question.arg(header.doklad).arg(header.pozn)) &&
                      correctDocument(books_, header, Corrected::VatOnly));
    }

    void correctLines(const Idoklady& header)
    {
        tellCorrected(confirms("Přejete si opravit", header) && correctDocument(books_, header, Corrected::Lines));
    }

    void tellCorrected(bool stored)
    {
        // Shared by both corrections; `stored` is true when the user confirmed and the entry form
        // was left by storing.
        stored ? oznam(books_, "Doklad byl opraven.") : stop(books_, "Doklad nebyl opraven.");
    }

    void remove(const Idoklady& header)
    {
        if (!confirms("Přejete si vymazat", header))
            return oznam(books_, "Doklad nebyl vymazán");
        deleteDocument(books_, header);
        // The rows are read again before the message, so the deleted document is already gone from
        // the list behind it.
        grid_.reload();
        oznam(books_, "Doklad byl vymazán");
    }

    void move(const Idoklady& header, Direction direction)
    {
        // Tests for a neighbour in the wanted direction first: a document that cannot move is
        // refused without a question.
        if (!neighbourOf(books_, header, direction))
            throw Refusal(immovableDocument, Refusal::Style::Stop);
        if (!confirms(direction == Direction::Up ? "Přesunout nahoru" : "Přesunout dolů", header))
            return oznam(books_, "Doklad nebyl přesunut");
        // The selection follows the document to the record number that moveDocument returns. When
        // the attempt fails, the user gets the stop message instead of the confirmation.
        if (books_.zq.attempt([&] { grid_.goTo(moveDocument(books_, header, direction).recno); }))
            oznam(books_, "Doklad byl přesunut.");
        else
            stop(books_, "Doklad nemohl být přesunut !");
    }

    void sort()
    {
        // The setting is read again here, since the button's visibility rests on the value read
        // when the form was built.
        if (books_.dod.row().dcdokj)
            throw Refusal("Lze setřídit, pouze, pokud není nastavené číslování podle typů dokladů",
                          Refusal::Style::Stop);
        if (!jistota(books_, "Přejete si setřídit zápisy v hlavní knize podle čísel dokladů ?\n"
                             "Akce vyžaduje výhradní přístup k souboru hlavní knihy."))
            return oznam(books_, "Soubor hlavní knihy nebyl setříděn.");
        const bool sorted = books_.zq.attempt([&] {
            // Both locks live until the end of this lambda and so cover the whole sort. The lines
            // are locked before the question about numbering, which means the lock is held while
            // the user decides; the headers are locked after the answer.
            const Lock lines = books_.kniha.exclusive();
            const bool anew = jistota(books_, "Očíslovat znovu doklady podle období ?", true);
            const Lock headers = books_.idoklady.exclusive();
            sortDocuments(books_, anew ? SortedNumbers::GivenByPeriod : SortedNumbers::Kept);
        });
        if (!sorted)
            return stop(books_, "Soubor hlavní knihy nemohl být setříděn !");
        grid_.reload();
        // Starts again from the first row, as the sort may have changed both the order and the
        // numbers.
        grid_.first();
        oznam(books_, "Soubor hlavní knihy byl setříděn.");
    }

    Books& books_;
    /// The kind listed; blank for all.
    QString kind_;
    // Starts off, so the form opens without the buttons that delete, move or sort.
    bool correcting_ = false;
    const Grid<Idoklady> grid_;
    Form form_;
};

} // namespace

void prehledd(Books& books)
{
    // The temporary lives until the end of this statement, which is after the form has closed.
    DocumentBook(books).run();
}

} // namespace obrix::ledger

#include "cash/forms/browser.h"

#include "cash/forms/book_prints.h"
#include "cash/forms/receipt_printing.h"
#include "cash/forms/repair_form.h"
#include "cash/rules/book_order.h"
#include "cash/rules/document_copy.h"
#include "cash/rules/document_repair.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "posting/forms/cards.h"
#include "posting/forms/correction_form.h"
#include "posting/forms/repair_mode.h"
#include "posting/forms/tax_document_form.h"
#include "posting/forms/vat_dialogs.h"

#include <map>

namespace obrix::cash {

using namespace ui;

namespace {

/// Asks how much of a composite document to copy, and in what form.
Receipt copyOf(Books& books, const Pokladna& row)
{
    if (row.typpo == "R") {
        if (row.id.isEmpty())
            throw Refusal("Není vyplněno ID hlavního dokladu.", Refusal::Style::Stop);
        const ReceiptForm form = receiptFormOf(books.station, row);
        const bool declined = form == ReceiptForm::A4WithCopy && !jistota(books, "Opsat doklad s kopií ?", true);
        return splitCopy(books, row, declined ? ReceiptForm::A5 : form);
    }
    if (startsRun(row) && row.typpo == "F" && jistota(books, "Opsat jako hromadný doklad ?", true))
        return bulkCopy(books, row);
    if (startsRun(row) && row.typpo != "F" && jistota(books, "Opsat jako souhrnný doklad ?", true))
        return summaryCopy(books, row);
    return receiptOf(books, row);
}

/// Prints the receipt of a document again; for a line of a split document, that of the whole.
void opis_dokladu(Books& books, const Pokladna& row)
{
    if (!jistota(books, "Opsat aktuální pokladní doklad ?", true))
        return;
    const auto document = row.idh.isEmpty() ? row : headerOf(books, row);
    if (!document)
        throw Refusal("Nenašel jsem hlavičku rozepsaného dokladu.", Refusal::Style::Stop);
    printReceipt(books, copyOf(books, *document), Printing::ByDialog);
}

/// Shows and corrects the journal lines of a document.
void konta(Books& books, const Pokladna& row)
{
    if (row.hlav)
        throw Refusal("Doklad je rozepsán na jednotlivé položky !");
    posting::opruct(books, posting::CorrectedDocument::of(books, row));
}

/// Corrects the tax data of a document, and then offers its journal lines.
void oprav_dph(Books& books, const Pokladna& row)
{
    if (row.typpo != "D")
        throw Refusal("Toto není daňový doklad !", Refusal::Style::Stop);
    if (posting::correctVat(books, row) && jistota(books, "Přejete si opravit i zaúčtování ?", true))
        konta(books, books.pokladna.read(row.recno));
}

/// Issues the tax document for an advance received.
void dan_doklad(Books& books, const Pokladna& row)
{
    if (row.typpo != "D" || row.caspop <= 0)
        throw Refusal("Toto není příjmový daňový doklad!", Refusal::Style::Stop);
    posting::issueTaxDocument(books, row);
}

Filter<Pokladna> documentFilter(Books& books)
{
    return {{"Období", Pokladna::Obdpo, "9999/99", books.dod.row().dobdp},
            {"Pokladna", Pokladna::Oznpo, "!!"},
            {"Č.řádku", Pokladna::Cvupo, "999999"},
            {"Příjem", Pokladna::Caspop, "999999999.99"},
            {"Výdej", Pokladna::Caspov, "999999999.99"},
            {"Datum", Pokladna::Datpo, {}, books.station.clock.today()},
            {"Č.partnera", Pokladna::Cfmpo},
            {"Popis", searchedText, "!!!!!!!!!!!!"},
            {"Var.symbol", Pokladna::Cispo}};
}

/// The list holds copies taken when it opens, because the store cannot put split lines under their headers. The current
/// row is read again after everything the user does, and the rows of its desk after a repair.
class Browser {
public:
    explicit Browser(Books& books) : books_(books) {}

    void run()
    {
        const Dod company = books_.dod.row();
        nastav_grid(company);
        grid_.seek(Pokladna::Obdpo == company.dobdp);

        Form form(books_, "Vyhledávání pohybů v pokladní knize");
        form.fillScreen();
        form.derive([this] { aktualizuj(); });
        form.row(grid_);
        addButtons(form);
        form.run();
    }

private:
    /// Sets up the columns.
    void nastav_grid(const Dod& company)
    {
        const QString amount = "999 999 999.99";
        const auto isTaxDocument = Pokladna::Typpo == "D";
        grid_.column("Období", Pokladna::Obdpo).markIf(Pokladna::Ddpriz > 0).textColour([](const Pokladna& row) {
            return row.ddpriz == 2 ? marks::red : QColor();
        });
        grid_.columns({{"PO", Pokladna::Oznpo}, {"Datum", Pokladna::Datpo}});
        grid_.column("Řádek", Pokladna::Cvupo, "999999").markIf(startsRun);
        grid_.column("Poř.", Pokladna::Dpor).blankZero().markIf(Pokladna::Idh != "").visibleIf(company.pd_roz);
        typeColumn().markIf(isTaxDocument, marks::cyan);
        grid_.column("Příjem v Kč", Pokladna::Caspop, amount).markIf(isTaxDocument, marks::cyan);
        grid_.column("Výdej v Kč", Pokladna::Caspov, amount).markIf(isTaxDocument, marks::cyan);
        grid_.columns(
            {{"Popis platby", Pokladna::Nazpo}, {"Doplněk", Pokladna::Naz2po}, {"Var.symbol", Pokladna::Cispo}});
        grid_.column("K zaúčtování", Pokladna::Zbypo, amount).markIf(!Pokladna::Zrupo);
        grid_.columns({{"FA", Pokladna::Drfpo},
                       {"Sb.č.", Pokladna::Fakpo},
                       {"Č.partnera", Pokladna::Cfmpo},
                       {"Příjem v CM", Pokladna::Caspopm, amount},
                       {"Výdej v CM", Pokladna::Caspovm, amount},
                       {"Měna", Pokladna::Menapo}});
        grid_.column("Číslo DD", Pokladna::Cddpo).markIf(Pokladna::Cddpo != 0, marks::cyan);
        grid_.remembersLayout(books_, "hledpo").onChoose([this] { vyber(); });
    }

    GridColumn<Pokladna> typeColumn()
    {
        const auto store = [this](Pokladna& row) { row.typpo = changeType(books_, row, row.typpo); };
        // The cell of a header with another type than "R" can be entered once, which mends it.
        return grid_.column("Typ", Pokladna::Typpo, "!")
            .editableIf(!Pokladna::Hlav || Pokladna::Typpo != "R")
            .onEnter([store](Pokladna& row) {
                if (row.hlav)
                    store(row);
            })
            .onLeave(store);
    }

    void addButtons(Form& form)
    {
        const auto tool = [](const QString& text, const QString& icon, const QString& tip, const Hook& action) {
            return button(text, action).icon(icon).tip(tip).returnsFocus();
        };
        const auto clearFilter = [this] {
            filter_.clear();
            grid_.filter({});
        };
        const posting::RepairMode mode(books_, 'P', "pokladních dokladech", "HLEDPO");
        form.buttons(
            tool("info", "info-circle", "Zobrazit podrobné informace o aktuálním dokladu", [this] { vyber(); }),
            tool("filtr", "funnel", "Zadat podmínku pro zobrazení", [this] { grid_.askFilter(books_, filter_); }),
            iconButton("x-circle", "Zrušit filtr", clearFilter).returnsFocus(),
            tool("tisk", "printer", "Opsat aktuální výběr z pokladní knihy", [this] { tisk_pokladny(); }),
            tool("doklad", "receipt", "Opsat pokladní doklad - stvrzenku", onCurrent(opis_dokladu)),
            tool("konta", "journal-text", "Zobrazit zaúčtování dokladu", onCurrent(konta)),
            tool("oprava", "pencil", "Opravit náležitosti daňového dokladu", onCurrent(oprav_dph)),
            tool("tisk DD", "file-earmark-text", "Tisk daňového dokladu k záloze", onCurrent(dan_doklad)),
            mode.repairButton(onCurrent([this](Books&, const Pokladna& row) { repair(row); })), gap(),
            mode.closeButton().tip("Ukončit prohlížení pokladní knihy"));
    }

    /// No value without a current row, or when another station has deleted it.
    std::optional<Pokladna> storedCurrent() const
    {
        const auto listed = grid_.current();
        const auto stored = listed ? std::optional(books_.pokladna.read(listed->recno)) : std::nullopt;
        return stored && !stored->deleted ? stored : std::nullopt;
    }

    Hook onCurrent(const std::function<void(Books&, const Pokladna&)>& operation)
    {
        return [this, operation] {
            if (const auto row = storedCurrent())
                operation(books_, *row);
        };
    }

    /// Gives the current row its stored state.
    void aktualizuj()
    {
        if (const auto stored = storedCurrent())
            rows_[grid_.recno() - 1] = *stored;
    }

    /// Opens the card of the current row. The card undoes pairings also of the documents it pages to: those documents,
    /// with the header and the lines of a split one, show what is stored now.
    void vyber()
    {
        const QStringList undone = posting::infopoUndoing(books_, grid_);
        if (undone.isEmpty())
            return;
        const std::vector<QString> ids(undone.begin(), undone.end());
        std::vector<QString> documents;
        for (const Pokladna& row : books_.pokladna.where(oneOf(Pokladna::Id, ids)).rows())
            documents.push_back(row.idh.isEmpty() ? row.id : row.idh);
        showStored(books_.pokladna.where(oneOf(Pokladna::Id, documents) || oneOf(Pokladna::Idh, documents)).rows());
    }

    /// Puts the stored state of these rows in place of their listed copies.
    void showStored(std::vector<Pokladna> rows)
    {
        std::map<RecordNumber, Pokladna> stored;
        for (Pokladna& row : rows)
            stored[row.recno] = std::move(row);
        for (Pokladna& listed : rows_)
            if (const auto found = stored.find(listed.recno); found != stored.end())
                listed = found->second;
        grid_.reload();
    }

    /// Prints the stored documents that pass the filter as a cash book.
    void tisk_pokladny()
    {
        if (!jistota(books_, "Opsat aktuální výběr z pokladní knihy ?", true))
            return;
        if (const auto rows = inDeskOrder(books_, filter_.rows(books_.pokladna.all())); !rows.empty())
            printCashBook(books_, rows, filter_.podmp());
    }

    void repair(const Pokladna& row)
    {
        oprav(books_, row);
        // A correction rewrites the balances of the desk's later rows and recounts the header of a split document:
        // the rows of the desk show what it stored. Then the header of a corrected line becomes current.
        showStored(books_.pokladna.where(Pokladna::Oznpo == row.oznpo).rows());
        if (!row.idh.isEmpty())
            grid_.find(Pokladna::Id == row.idh);
    }

    Books& books_;
    std::vector<Pokladna> rows_ = inBookOrder(books_, books_.pokladna.rows());
    Grid<Pokladna> grid_{rows_};
    Filter<Pokladna> filter_ = documentFilter(books_);
};

} // namespace

void showCashBook(Books& books)
{
    Browser(books).run();
}

} // namespace obrix::cash

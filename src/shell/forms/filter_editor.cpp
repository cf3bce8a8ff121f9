/*
 * Edits the conditions of one saved filter in memory and writes them back only on saving. The
 * stored text is parsed into rows, one grid offers the fields and the other shows the conditions,
 * and the boxes below work on a copy of a single row. Whatever changes the rows first applies the
 * boxes, then works on a plain list of conditions and hands it to setLines(), which rebuilds the
 * rows and loads the boxes again. That order matters, because the boxes belong to a row number
 * that a move or removal makes stale.
 */
#include "shell/forms/filter_editor.h"

#include "framework/ui/grid.h"
#include "shell/forms/base_forms.h"

namespace obrix::shell {
namespace {

/// A condition with what the editor shows beside it.
struct EditedLine {
    ConditionLine line;
    // The type that the catalogue gives the field, or a null character when the field is not among
    // the available ones.
    QChar type;

    QString relationShown() const { return relationText(line.relation, type); }
};

// The boxes do not touch the rows directly: load() copies a row into current_, store() copies it
// back, and loadedAt_ remembers which row it was. With no rows, loadedAt_ is empty and nothing is
// written back.
class FilterEditor : public FrmChild {
public:
    FilterEditor(FormManager& manager, Station& station, const Catalogue& catalogue, const QString& caption,
                 Filtry filter)
        : FrmChild(manager, station, caption), filters_(station, SavedRows::Filters), filter_(std::move(filter)),
          available_(availableFields(station.store, catalogue, filter_.tabulka)), kind_(filter_.typ == "S" ? 1 : 2),
          fields_(available_, {{"Položky k výběru:", &AvailableField::name}}), conditions_(edited_)
    {
        // The type is looked up first, because it decides which relations are valid. The corrected
        // relation stays in memory until the user saves.
        for (ConditionLine line : readConditions(filter_.filtr)) {
            const QChar type = typeOf(line.field);
            line.relation = validRelation(line.relation, type);
            edited_.push_back({line, type});
        }
        conditions_.editable();
        conditions_.column("Podm.", [](const EditedLine& row) { return row.line.join; }).readOnly();
        conditions_.column("(", [](const EditedLine& row) { return row.line.opens ? QString("(") : QString(); })
            .readOnly();
        conditions_.column("Název položky", [](const EditedLine& row) { return row.line.field; }).readOnly();
        conditions_.column("Typ", [](const EditedLine& row) { return QString(row.type); }).readOnly();
        conditions_.column("Relace", &EditedLine::relationShown).readOnly();
        conditions_.column("Hodnota1", [](const EditedLine& row) { return row.line.value1; }).readOnly();
        conditions_.column("Hodnota2", [](const EditedLine& row) { return row.line.value2; }).readOnly();
        conditions_.column(")", [](const EditedLine& row) { return row.line.closes ? QString(")") : QString(); })
            .readOnly();
        fields_.onChoose([this](ui::Key) { add(); });
        // The grid already stands on the new row here. apply() still writes to the old one,
        // because it goes by loadedAt_, and only then does load() move on; the other way round,
        // the typed text would be lost.
        conditions_.onRowChange([this](ui::Key) {
            apply();
            load();
        });

        form.onOpen([this](ui::Key) { load(); });
        form.beside([this] {
            form.section([this] {
                form.row(fields_);
                form.buttons(
                    ui::iconButton("plus-square", "Přidat položku.", [this](ui::Key) { add(); }).returnsFocus());
            });
            form.section([this] {
                form.row("Vybrané položky:");
                form.row(conditions_);
                // The top row joins nothing.
                form.row("Podm.:",
                         ui::list(current_.join, ui::Choices{{"AND", QString("AND")}, {"OR", QString("OR")}})
                             .enabledIf([this] { return loadedAt_ && *loadedAt_ > 0; }),
                         "Relace:", ui::list(current_.relation, [this] { return relationChoices(); }),
                         "Hodnota1:", ui::text(current_.value1, 30), "Hodnota2:", ui::text(current_.value2, 30));
                // Brackets have no letter for a key of their own, so the Tab key takes them.
                opening_ = ui::check(current_.opens, "(").tabStop();
                closing_ = ui::check(current_.closes, ")").tabStop();
                form.row("", *opening_, *closing_);
                form.buttons(
                    ui::button("změnit", [this](ui::Key) { store(); }).returnsFocus(),
                    ui::iconButton("arrow-up", "Posunout nahoru (Ctrl+Up)", [this](ui::Key) { move(true); })
                        .key(Qt::CTRL | Qt::Key_Up)
                        .returnsFocus(),
                    ui::iconButton("arrow-down", "Posunout dolů (Ctrl+Down)", [this](ui::Key) { move(false); })
                        .key(Qt::CTRL | Qt::Key_Down)
                        .returnsFocus(),
                    ui::iconButton("trash", "Odstranit položku.", [this](ui::Key) { remove(); }).returnsFocus());
            });
        });
        // kind_ is the position of the chosen option, counted from 1: "S" gives 1, "Soukromý", and
        // any other type gives 2, "Veřejný".
        form.row("Popis:", ui::text(filter_.nazev, 60), "", ui::options(kind_, {"Soukromý", "Veřejný"}).across());
        form.buttons(ui::iconButton("save", "Uložit výběr.",
                                    [this](ui::Key) {
                                        // Must come before the bracket check and the save, as both
                                        // read the rows and not the boxes.
                                        apply();
                                        // The refusal comes from the save; the user is shown where to mend it.
                                        if (const auto fault = checkBrackets(lines())) {
                                            // Loads the faulty row into the boxes first, so that
                                            // the bracket box focused next belongs to that row.
                                            goTo(std::size_t(fault->row));
                                            (fault->closing ? closing_ : opening_)->focus();
                                        }
                                        // The reverse of the constructor's mapping, so a filter
                                        // whose type was neither "S" nor "V" is saved as "V".
                                        filter_.typ = kind_ == 1 ? "S" : "V";
                                        filters_.saveConditions(filter_, lines());
                                        // Stands after the save, so a save that throws leaves the
                                        // form unconfirmed.
                                        form.confirm();
                                    }),
                     ui::closeButton());
    }

private:
    /// The relations of the current row's type; the position of the one chosen is its code.
    ui::Choices relationChoices() const
    {
        ui::Choices choices;
        // Without a loaded row the list of relations stays empty.
        if (loadedAt_ && *loadedAt_ < edited_.size())
            for (const QString& text : relationTexts(edited_[*loadedAt_].type))
                choices.emplace_back(text);
        return choices;
    }

    QChar typeOf(const QString& field) const
    {
        const auto match = std::ranges::find(available_, field, &AvailableField::name);
        return match == available_.end() ? QChar() : match->type;
    }

    std::vector<ConditionLine> lines() const
    {
        // Drops the types, which setLines() looks up again by field name.
        std::vector<ConditionLine> plain;
        for (const EditedLine& row : edited_)
            plain.push_back(row.line);
        return plain;
    }

    // Replaces all rows and makes the given one current. Callers must have called apply() before
    // taking lines(), or text still in the boxes is lost.
    void setLines(const std::vector<ConditionLine>& plain, std::size_t current)
    {
        // The boxes were applied before the rows changed; the rows that follow may stand elsewhere now.
        loadedAt_.reset();
        std::vector<EditedLine> again;
        for (const ConditionLine& line : plain)
            again.push_back({line, typeOf(line.field)});
        // The vector keeps its place and only its contents change, so the grid built on it needs
        // no more than a reload.
        edited_ = std::move(again);
        conditions_.reload();
        goTo(current);
    }

    void goTo(std::size_t row)
    {
        // Reaches a row by stepping from the top: row 2 takes first() and two calls of next(). The
        // closing load() fills the boxes even if the grid did not have to move.
        conditions_.first();
        for (std::size_t at = 0; at < row; ++at)
            conditions_.next();
        load();
    }

    // A negative place becomes 0, so the result is 0 for an empty grid too; load() therefore
    // checks for rows before it uses the number.
    std::size_t currentRow() const { return std::size_t(std::max(conditions_.place(), 0)); }

    void add()
    {
        apply();
        if (const auto field = fields_.current()) {
            std::vector<ConditionLine> plain = lines();
            addCondition(plain, field->name);
            // The new condition is the last line, so it becomes the current one and its boxes are
            // ready for typing.
            setLines(plain, plain.size() - 1);
        }
    }

    void move(bool up)
    {
        apply();
        std::vector<ConditionLine> plain = lines();
        // Gives the row where the condition stands afterwards, so the selection follows it and
        // repeated moves carry the same condition on.
        const std::size_t now = moveCondition(plain, currentRow(), up);
        setLines(plain, now);
    }

    void remove()
    {
        apply();
        std::vector<ConditionLine> plain = lines();
        const std::size_t at = currentRow();
        removeCondition(plain, at);
        // The row that took the removed one's place becomes current, or the new last row: removing
        // row 2 of rows 0 to 2 leaves two, and min(2, 1) selects row 1. An empty list gives 0.
        setLines(plain, std::min(at, plain.empty() ? 0 : plain.size() - 1));
    }

    /// The current condition, as its boxes edit it.
    void load()
    {
        // Clears the boxes, so that nothing of a removed condition stays in them.
        if (edited_.empty()) {
            current_ = {};
            loadedAt_.reset();
            return;
        }
        loadedAt_ = currentRow();
        current_ = edited_[*loadedAt_].line;
    }

    /// Writes the boxes into the row that they were loaded from.
    void store()
    {
        if (!loadedAt_ || *loadedAt_ >= edited_.size())
            return;
        EditedLine& row = edited_[*loadedAt_];
        // The first row gets an empty join. In later rows " or " becomes "OR", and anything else,
        // even an empty text, becomes "AND".
        current_.join = *loadedAt_ == 0 ? QString() : current_.join.trimmed().toUpper() == "OR" ? "OR" : "AND";
        // Checked against the type of the row, since the relation in the box need not suit it.
        current_.relation = validRelation(current_.relation, row.type);
        row.line = current_;
        conditions_.reload();
    }

    /// What was typed into the boxes counts before the rows move, change or are saved, as if "změnit" was pressed.
    void apply()
    {
        // Comparing first spares the grid a reload when nothing was typed.
        if (loadedAt_ && *loadedAt_ < edited_.size() && !(current_ == edited_[*loadedAt_].line))
            store();
    }

    // The order of these members counts: available_ is computed from filter_, and the two grids
    // are built on available_ and edited_, so each must be declared after what it uses.
    SavedRows filters_;
    Filtry filter_;
    std::vector<AvailableField> available_;
    std::vector<EditedLine> edited_;
    int kind_;
    ConditionLine current_;
    /// The row whose condition the boxes hold.
    std::optional<std::size_t> loadedAt_;
    // Set while the form is laid out and kept so that the save can put the focus on the bracket at
    // fault.
    std::optional<ui::Box> opening_, closing_;
    ui::Grid<AvailableField> fields_;
    ui::Grid<EditedLine> conditions_;
};

} // namespace

QWidget* fmfiltr1(FormManager& manager, Station& station, const Catalogue& catalogue, const QString& caption, qint64 id)
{
    // Looked up before any window is made, so an unknown id leaves nothing to clean up.
    const std::optional<Filtry> found = SavedRows(station, SavedRows::Filters).filter(id);
    if (!found)
        return nullptr;
    return FrmChild::open(std::make_unique<FilterEditor>(manager, station, catalogue, caption, *found));
}

} // namespace obrix::shell

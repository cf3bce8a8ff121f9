#include "shell/forms/filter_editor.h"

#include "framework/data/zq.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::shell {
namespace {

/// A condition with what the editor shows beside it.
struct EditedLine {
    ConditionLine line;
    QChar type;

    QString relationShown() const { return relationText(line.relation, type); }
};

} // namespace

bool fmfiltr1(ui::Context context, const Catalogue& catalogue, qint64 id)
{
    Station& station = context.zq.station;
    SavedRows filters(station, SavedRows::Filters);
    const std::optional<Filtry> found = filters.filter(id);
    if (!found)
        return false;
    Filtry filter = *found;
    std::vector<AvailableField> available = availableFields(station.store, catalogue, filter.tabulka);
    const auto typeOf = [&](const QString& field) {
        const auto match = std::ranges::find(available, field, &AvailableField::name);
        return match == available.end() ? QChar() : match->type;
    };
    std::vector<EditedLine> edited;
    for (ConditionLine line : readConditions(filter.filtr)) {
        const QChar type = typeOf(line.field);
        line.relation = validRelation(line.relation, type);
        edited.push_back({line, type});
    }
    int kind = filter.typ == "S" ? 1 : 2;

    const ui::Grid fields(available, {{"Položky k výběru:", &AvailableField::name}});
    const ui::Grid conditions(edited);
    conditions.editable();
    conditions.column("Podm.", [](const EditedLine& row) { return row.line.join; }).readOnly();
    conditions.column("(", [](const EditedLine& row) { return row.line.opens ? QString("(") : QString(); }).readOnly();
    conditions.column("Název položky", [](const EditedLine& row) { return row.line.field; }).readOnly();
    conditions.column("Typ", [](const EditedLine& row) { return QString(row.type); }).readOnly();
    conditions.column("Relace", &EditedLine::relationShown).readOnly();
    conditions.column("Hodnota1", [](const EditedLine& row) { return row.line.value1; }).readOnly();
    conditions.column("Hodnota2", [](const EditedLine& row) { return row.line.value2; }).readOnly();
    conditions.column(")", [](const EditedLine& row) { return row.line.closes ? QString(")") : QString(); }).readOnly();

    const auto lines = [&] {
        std::vector<ConditionLine> plain;
        for (const EditedLine& row : edited)
            plain.push_back(row.line);
        return plain;
    };
    const auto setLines = [&](const std::vector<ConditionLine>& plain, std::size_t current) {
        std::vector<EditedLine> again;
        for (const ConditionLine& line : plain)
            again.push_back({line, typeOf(line.field)});
        edited = std::move(again);
        conditions.reload();
        conditions.first();
        for (std::size_t at = 0; at < current; ++at)
            conditions.next();
    };
    const auto currentRow = [&] { return std::size_t(std::max(conditions.place(), 0)); };
    const auto add = [&] {
        if (const auto field = fields.current()) {
            std::vector<ConditionLine> plain = lines();
            addCondition(plain, field->name);
            setLines(plain, plain.size() - 1);
        }
    };
    const auto move = [&](bool up) {
        std::vector<ConditionLine> plain = lines();
        const std::size_t now = moveCondition(plain, currentRow(), up);
        setLines(plain, now);
    };
    fields.onChoose([&](ui::Key) { add(); });

    // The current condition, as its boxes edit it.
    ConditionLine current;
    const auto load = [&] { current = edited.empty() ? ConditionLine{} : edited[currentRow()].line; };
    conditions.onRowChange([&](ui::Key) { load(); });
    const auto store = [&] {
        if (edited.empty())
            return;
        EditedLine& row = edited[currentRow()];
        current.join = currentRow() == 0 ? QString() : current.join.trimmed().toUpper() == "OR" ? "OR" : "AND";
        current.relation = validRelation(current.relation, row.type);
        row.line = current;
        conditions.reload();
    };

    ui::Form form(context, filter.nazev);
    form.onOpen([&](ui::Key) { load(); });
    form.beside([&] {
        form.section([&] {
            form.row(fields);
            form.buttons(ui::iconButton("plus-square", "Přidat položku.", [&](ui::Key) { add(); }).returnsFocus());
        });
        form.section([&] {
            form.row(conditions);
            form.row("Podm.:", ui::list(current.join, ui::Choices{{"AND", QString("AND")}, {"OR", QString("OR")}}),
                     "Relace:", ui::number(current.relation, 1), "Hodnota1:", ui::text(current.value1, 30),
                     "Hodnota2:", ui::text(current.value2, 30));
            form.row("", ui::check(current.opens, "("), ui::check(current.closes, ")"));
            form.buttons(ui::button("změnit", [&](ui::Key) { store(); }).returnsFocus(),
                         ui::iconButton("arrow-up", "Posunout nahoru (Ctrl+Up)", [&](ui::Key) { move(true); })
                             .key(Qt::CTRL | Qt::Key_Up)
                             .returnsFocus(),
                         ui::iconButton("arrow-down", "Posunout dolů (Ctrl+Down)", [&](ui::Key) { move(false); })
                             .key(Qt::CTRL | Qt::Key_Down)
                             .returnsFocus(),
                         ui::iconButton("trash", "Odstranit položku.", [&](ui::Key) {
                             std::vector<ConditionLine> plain = lines();
                             const std::size_t at = currentRow();
                             removeCondition(plain, at);
                             setLines(plain, std::min(at, plain.empty() ? 0 : plain.size() - 1));
                         }).returnsFocus());
        });
    });
    form.row("Popis:", ui::text(filter.nazev, 60), "", ui::options(kind, {"Soukromý", "Veřejný"}).across());
    form.buttons(ui::iconButton("save", "Uložit výběr.",
                                [&](ui::Key) {
                                    filter.typ = kind == 1 ? "S" : "V";
                                    filters.saveConditions(filter, lines());
                                    form.confirm();
                                }),
                 ui::closeButton());
    form.run();
    return true;
}

} // namespace obrix::shell

#include "shell/forms/query_builder.h"

#include "framework/data/zq.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/values/text.h"
#include "shell/rules/query_builder.h"

namespace obrix::shell {
namespace {

using ResultRow = std::vector<Value>;

/// The rows found, under heads TABLE.FIELD, with their export.
void showResult(ui::Context context, QueryResult& result)
{
    ui::Grid grid(result.rows);
    for (int at = 0; at < std::ssize(result.columns); ++at) {
        const QString& head = result.columns[at];
        switch (result.fields[at].type) {
        case FieldType::Number:
            grid.column(head, [at](const ResultRow& row) { return row[at].toNumber(); });
            break;
        case FieldType::Date:
            grid.column(head, [at](const ResultRow& row) { return row[at].toDate(); });
            break;
        case FieldType::Logical:
            grid.column(head, [at](const ResultRow& row) { return row[at].toLogical(); });
            break;
        default:
            grid.column(head, [at](const ResultRow& row) { return row[at].toString(); });
            break;
        }
    }
    ui::Form form(context, "Výsledek výběru");
    form.fillScreen();
    form.row(grid);
    form.buttons(ui::iconButton("box-arrow-up-right", "Export seznamu", [&] { grid.exportToFile(); }).returnsFocus(),
                 ui::closeButton());
    form.run();
}

/// A value of a filter that is asked for at each run; the prompt is the value as it was saved.
QString askValue(ui::Context context, const QString& prompt)
{
    QString answer;
    ui::Form ask(context, "Doplnění hodnoty filtru:");
    ask.row(prompt, ui::text(answer, 30));
    ask.buttons(ui::okButton(), ui::cancelButton());
    return ask.run() ? answer : QString();
}

} // namespace

void fmzpr_pohl(ui::Context context, const Catalogue& catalogue)
{
    Station& station = context.zq.station;
    SavedRows views(station, SavedRows::Views), filters(station, SavedRows::Filters);

    struct Offered {
        QString text;
        qint64 id = 0;
        QString table;
    };
    std::vector<Offered> offeredViews;
    for (const CatalogueTable& table : catalogue.tables)
        for (const SavedEntry& entry : views.visible(table.name))
            offeredViews.push_back({entry.name.trimmed() + " - " + table.name.trimmed(), entry.id, table.name});
    std::ranges::sort(offeredViews,
                      [](const Offered& a, const Offered& b) { return czechCompare(a.text, b.text) < 0; });
    if (offeredViews.empty())
        offeredViews.push_back({"Není zadán pohled"});

    int view = 1, filter = 1;
    const auto offeredFilters = [&] {
        std::vector<Offered> offered;
        for (const SavedEntry& entry : filters.visible(offeredViews[view - 1].table))
            offered.push_back({entry.name.trimmed(), entry.id});
        std::ranges::sort(offered, [](const Offered& a, const Offered& b) { return czechCompare(a.text, b.text) < 0; });
        if (offered.empty())
            offered.push_back({"Není zadán filtr"});
        return offered;
    };
    const auto choices = [](const std::vector<Offered>& offered) {
        ui::Choices texts;
        for (const Offered& entry : offered)
            texts.emplace_back(entry.text);
        return texts;
    };

    std::optional<QueryResult> found;
    const auto run = [&] {
        const Offered chosenView = offeredViews[view - 1];
        if (chosenView.id == 0)
            throw Refusal("Zadejte pohled do tabulky !", Refusal::Style::Stop, "Upozornění ...");
        const Offered chosenFilter = offeredFilters()[filter - 1];
        if (chosenFilter.id == 0 &&
            !ui::jistota(context, "Není zadán filtr do tabulky ! Přejete si zobrazit všechny položky ?", false,
                         "Dotaz ... "))
            return;
        QueryResult result = runView(station.store, catalogue, *views.view(chosenView.id),
                                     chosenFilter.id == 0 ? std::nullopt : filters.filter(chosenFilter.id),
                                     [&](const QString& prompt) { return askValue(context, prompt); });
        found = result;
        if (result.rows.empty())
            ui::oznam(context, "Zadaným podmínkám nevyhovují žádná data.", "Upozornění ...");
        else
            showResult(context, *found);
    };

    ui::Form form(context, "Výběr podle pohledu a filtru");
    form.row("Pohled", ui::list(view, choices(offeredViews)).onChange([&](ui::Key) { filter = 1; }));
    form.row("Filtr", ui::list(filter, [&] { return choices(offeredFilters()); }));
    form.buttons(ui::iconButton("search", "Provést výběr", [&](ui::Key) { run(); }).returnsFocus(),
                 ui::iconButton("box-arrow-up-right", "Export seznamu",
                                [&](ui::Key) {
                                    if (!found || found->rows.empty())
                                        throw Refusal("Nejprve proveďte výběr.", Refusal::Style::Stop,
                                                      "Upozornění ...");
                                    showResult(context, *found);
                                })
                     .returnsFocus(),
                 ui::closeButton());
    form.run();
}

} // namespace obrix::shell

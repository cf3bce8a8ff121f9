#include "shell/forms/query_builder.h"

#include "framework/ui/grid.h"
#include "framework/values/text.h"
#include "shell/forms/base_forms.h"
#include "shell/forms/form_manager.h"
#include "shell/rules/query_builder.h"

namespace obrix::shell {
namespace {

using ResultRow = std::vector<Value>;

/// A number as its field keeps it: a count, a partner's or a company's number whole and ungrouped, a rate with all its
/// decimals. An amount, and a number of no known width, shows as the usual amount.
QString pictureOf(const Field& field)
{
    if (field.width <= 0 || field.decimals == 2)
        return {};
    const int point = field.decimals > 0 ? 1 : 0;
    const QString whole(std::max(1, field.width - field.decimals - point), u'9');
    return point ? whole + u'.' + QString(field.decimals, u'9') : whole;
}

/// The rows found, under heads TABLE.FIELD, with their export; `exporting` asks for the file at once.
void showResult(FormManager& manager, QueryResult& result, bool exporting = false)
{
    ui::Grid grid(result.rows);
    for (int at = 0; at < std::ssize(result.columns); ++at) {
        const QString& head = result.columns[at];
        switch (result.fields[at].type) {
        case FieldType::Number:
            grid.column(
                head, [at](const ResultRow& row) { return row[at].toNumber(); }, pictureOf(result.fields[at]));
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
    FrmModal shown(manager, "Výsledek výběru");
    shown.form.fillScreen();
    shown.form.row(grid);
    const ui::Button exportButton =
        ui::iconButton("box-arrow-up-right", "Export seznamu", [&] { grid.exportToFile(); }).returnsFocus();
    shown.form.buttons(exportButton, ui::closeButton());
    if (exporting)
        shown.form.onOpen([exportButton](ui::Key) { exportButton.press(); });
    shown.run();
}

/// A value of a filter that is asked for at each run; the prompt is the value as it was saved.
QString askValue(FormManager& manager, const QString& prompt)
{
    QString answer;
    FrmModal ask(manager, "Doplnění hodnoty filtru:");
    ask.form.row(prompt, ui::text(answer, 30));
    ask.form.buttons(ui::okButton(), ui::cancelButton());
    return ask.run() ? answer : QString();
}

/// A view as the list offers it.
struct Offered {
    QString text;
    qint64 id = 0;
    QString table;
};

ui::Choices choicesOf(const std::vector<Offered>& offered)
{
    ui::Choices texts;
    for (const Offered& entry : offered)
        texts.emplace_back(entry.text);
    return texts;
}

class QueryBuilder : public FrmChild {
public:
    QueryBuilder(FormManager& manager, Station& station, const Catalogue& catalogue, const QString& caption)
        : FrmChild(manager, station, caption), catalogue_(catalogue), views_(station, SavedRows::Views),
          filters_(station, SavedRows::Filters), offeredViews_(offeredViews())
    {
        // The filters of a view's table are read when it is chosen, so the list holds what the user chose from.
        shownFilters_ = offeredFilters();
        form.row("Pohled", ui::list(view_, [this] { return choicesOf(offeredViews_); }).onChange([this](ui::Key) {
            filter_ = 1;
            shownFilters_ = offeredFilters();
        }));
        form.row("Filtr", ui::list(filter_, [this] { return choicesOf(shownFilters_); }));
        // The first export is there once a selection has found rows; the second answers before that with why not.
        form.buttons(ui::iconButton("search", "Provést výběr", [this](ui::Key) { run(); }).returnsFocus(),
                     ui::iconButton("box-arrow-up-right", "Export seznamu", [this](ui::Key) { exportFound(); })
                         .enabledIf([this] { return found_ && !found_->rows.empty(); })
                         .returnsFocus(),
                     ui::iconButton("box-arrow-up-right", "Export seznamu",
                                    [this](ui::Key) {
                                        if (!found_ || found_->rows.empty())
                                            throw Refusal("Nejprve proveďte výběr.", Refusal::Style::Stop,
                                                          "Upozornění ...");
                                        exportFound();
                                    })
                         .returnsFocus(),
                     ui::closeButton());
        // The forms beside it may have stored, renamed or deleted views and filters meanwhile.
        onActivate([this] { reread(); });
    }

private:
    /// The rows found, in their grid, exported from it.
    void exportFound()
    {
        manager.shared_datasession = &zq;
        showResult(manager, *found_, true);
    }

    std::vector<Offered> offeredViews() const
    {
        std::vector<Offered> offered;
        for (const CatalogueTable& table : catalogue_.tables)
            for (const SavedEntry& entry : views_.visible(table.name))
                offered.push_back({entry.name.trimmed() + " - " + table.name.trimmed(), entry.id, table.name});
        std::ranges::sort(offered, [](const Offered& a, const Offered& b) { return czechCompare(a.text, b.text) < 0; });
        if (offered.empty())
            offered.push_back({"Není zadán pohled"});
        return offered;
    }

    /// Offers what is stored now, and keeps the view and the filter chosen while they are there.
    void reread()
    {
        const auto placeOf = [](const std::vector<Offered>& offered, qint64 id) {
            const auto found = std::ranges::find(offered, id, &Offered::id);
            return found == offered.end() ? 1 : int(found - offered.begin()) + 1;
        };
        const qint64 view = offeredViews_[view_ - 1].id;
        const qint64 filter = filter_ >= 1 && filter_ <= std::ssize(shownFilters_) ? shownFilters_[filter_ - 1].id : 0;
        offeredViews_ = offeredViews();
        view_ = placeOf(offeredViews_, view);
        shownFilters_ = offeredFilters();
        filter_ = placeOf(shownFilters_, filter);
    }

    std::vector<Offered> offeredFilters() const
    {
        std::vector<Offered> offered;
        for (const SavedEntry& entry : filters_.visible(offeredViews_[view_ - 1].table))
            offered.push_back({entry.name.trimmed(), entry.id});
        std::ranges::sort(offered, [](const Offered& a, const Offered& b) { return czechCompare(a.text, b.text) < 0; });
        if (offered.empty())
            offered.push_back({"Není zadán filtr"});
        return offered;
    }

    void run()
    {
        const Offered chosenView = offeredViews_[view_ - 1];
        if (chosenView.id == 0)
            throw Refusal("Zadejte pohled do tabulky !", Refusal::Style::Stop, "Upozornění ...");
        const Offered chosenFilter =
            filter_ >= 1 && filter_ <= std::ssize(shownFilters_) ? shownFilters_[filter_ - 1] : Offered{};
        if (chosenFilter.id == 0 &&
            !ui::jistota(zq, "Není zadán filtr do tabulky ! Přejete si zobrazit všechny položky ?", true, "Dotaz ... "))
            return;
        // The rows of the selection before are gone, whether this one finds rows, none, or is refused.
        found_.reset();
        std::optional<Filtry> filter;
        if (chosenFilter.id != 0) {
            // Run without it, the chosen filter would show every row under its name.
            filter = filters_.filter(chosenFilter.id);
            if (!filter)
                filters_.refuseGone(chosenFilter.id);
        }
        // What this form opens over itself works with its tables.
        manager.shared_datasession = &zq;
        // A view that another station deleted meanwhile shows every column of its table.
        const Pohledy view = views_.view(chosenView.id).value_or(Pohledy{.tabulka = chosenView.table});
        found_ = runView(zq.station.store, catalogue_, view, filter,
                         [this](const QString& prompt) { return askValue(manager, prompt); });
        if (found_->rows.empty())
            ui::oznam(zq, "Zadaným podmínkám nevyhovují žádná data.", "Upozornění ...");
        else
            showResult(manager, *found_);
    }

    const Catalogue catalogue_;
    SavedRows views_, filters_;
    std::vector<Offered> offeredViews_, shownFilters_;
    int view_ = 1, filter_ = 1;
    std::optional<QueryResult> found_;
};

} // namespace

QWidget* fmzpr_pohl(FormManager& manager, Station& station, const Catalogue& catalogue, const QString& caption)
{
    return FrmChild::open(std::make_unique<QueryBuilder>(manager, station, catalogue, caption));
}

} // namespace obrix::shell

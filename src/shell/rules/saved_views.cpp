#include "shell/rules/saved_views.h"

#include "framework/values/text.h"

namespace obrix::shell {
namespace {

constexpr int fieldsPerLine = 7;

const QStringList numberRelations{"JE ROVNO", "NENÍ ROVNO", "MENŠÍ", "MENŠÍ,ROVNO", "VĚTŠÍ,ROVNO", "VĚTŠÍ", "JE MEZI"};

bool isNumeric(QChar type)
{
    return QStringLiteral("NIYFBDT").contains(type);
}

bool isText(QChar type)
{
    return type == u'C' || type == u'M';
}

QString stored(const QString& table)
{
    return table.trimmed().toUpper();
}

template <class Row>
Table<Row> open(Station& station, const QString& name)
{
    const QString folder = station.commonFolder();
    if (!station.store.exists(folder, name))
        station.store.create(folder, name, Row::structure().fields(), {{"ID"}, {"TABULKA"}});
    return Table<Row>(station.store.table({folder}, name));
}

} // namespace

const CatalogueTable* Catalogue::table(const QString& name) const
{
    for (const CatalogueTable& candidate : tables)
        if (candidate.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &candidate;
    return nullptr;
}

QString vrat_pole(const QString& text, int n, const QString& separator)
{
    if (n < 1 || separator.isEmpty())
        return {};
    const QStringList fields = text.split(separator);
    return n <= fields.size() ? fields[n - 1].trimmed() : QString();
}

QString writeConditions(const std::vector<ConditionLine>& lines)
{
    // Readers trim the fields, so one longer than its column is written whole: a field name cut would name no field.
    const auto padded = [](const QString& text, int width) { return text.leftJustified(width, u' '); };
    // A value pasted with a tab or a line end in it would part its line, or move its fields, when read again.
    const auto typed = [&](const QString& value) {
        QString plain = value;
        for (QChar& c : plain)
            if (c == u'\t' || c == u'\r' || c == u'\n')
                c = u' ';
        return padded(plain, 30);
    };
    QString memo;
    for (const ConditionLine& line : lines) {
        const QStringList fields{padded(line.join, 3),           line.opens ? "(" : " ", padded(line.field, 20),
                                 QString::number(line.relation), typed(line.value1),     typed(line.value2),
                                 line.closes ? ")" : " "};
        memo += fields.join(u'\t') + u'\r';
    }
    return memo;
}

std::vector<ConditionLine> readConditions(const QString& memo)
{
    std::vector<ConditionLine> lines;
    for (const QString& text : memo.split(u'\r')) {
        const QString line = text.startsWith(u'\n') ? text.mid(1) : text;
        if (line.size() <= 1 || line.count(u'\t') < fieldsPerLine - 1)
            continue;
        const auto field = [&](int n) { return vrat_pole(line, n, "\t"); };
        const QString join = field(1).toUpper();
        lines.push_back({.join = join == "AND" || join == "OR" ? join : QString(),
                         .opens = field(2) == "(",
                         .closes = field(7) == ")",
                         .field = field(3),
                         .relation = field(4).toInt(),
                         .value1 = field(5),
                         .value2 = field(6)});
    }
    if (!lines.empty())
        lines.front().join.clear();
    return lines;
}

QChar typeLetter(FieldType type)
{
    return QChar(static_cast<char>(type));
}

QString relationText(int code, QChar type)
{
    QString unknown = QString(type) + "-" + QString::number(code);
    if (code < 1 || code > 7)
        return unknown;
    if (type == u'L' && code <= 2)
        return code == 1 ? "PRAVDA" : "NEPRAVDA";
    if (code < 7 || isNumeric(type))
        return numberRelations[code - 1];
    return isText(type) ? "OBSAHUJE" : unknown;
}

QStringList relationTexts(QChar type)
{
    if (type == u'L')
        return {"PRAVDA", "NEPRAVDA"};
    QStringList texts = numberRelations;
    if (!isNumeric(type))
        texts.back() = "OBSAHUJE";
    return texts;
}

int validRelation(int code, QChar type)
{
    const int last = type == u'L' ? 2 : 7;
    return code >= 1 && code <= last ? code : 1;
}

std::optional<BracketFault> checkBrackets(const std::vector<ConditionLine>& lines)
{
    bool open = false;
    for (int row = 0; row < std::ssize(lines); ++row) {
        if (lines[row].opens) {
            if (open)
                return BracketFault{"Chyba v závorkách - navíc levá závorka.", row, false};
            open = true;
        }
        if (lines[row].closes) {
            if (!open)
                return BracketFault{"Chyba v závorkách - navíc pravá závorka.", row, true};
            open = false;
        }
    }
    if (open)
        return BracketFault{"Chyba v závorkách - neuzavřená poslední závorka.", int(lines.size()) - 1, true};
    return std::nullopt;
}

QStringList memoLines(const QString& memo)
{
    QStringList lines;
    for (const QString& line : QString(memo).replace(u'\n', u'\r').split(u'\r'))
        if (line.trimmed().size() > 1)
            lines << line.trimmed();
    return lines;
}

std::vector<AvailableField> availableFields(Store& store, const Catalogue& catalogue, const QString& table)
{
    static const QStringList stamps{"ID", "UZIVZAL", "UZIVAKT", "DATZAL", "DATAKT"};
    std::vector<AvailableField> fields;
    const auto add = [&](const QString& name, bool linked) {
        const AnyTable opened = store.table({catalogue.folder}, stored(name));
        if (!catalogue.table(name) || !opened.exists())
            return;
        for (const Field& field : opened.fields())
            if (!linked || !stamps.contains(field.name))
                fields.push_back({stored(name) + "." + field.name, typeLetter(field.type)});
    };
    add(table, false);
    for (const Relation& relation : catalogue.relations)
        if (stored(relation.table) == stored(table))
            add(relation.related, true);
    return fields;
}

namespace {

/// The top row is the first condition, without a connective; the later ones keep theirs, or get "AND".
void markFirst(std::vector<ConditionLine>& lines)
{
    for (std::size_t at = 0; at < lines.size(); ++at)
        if (at == 0)
            lines[at].join.clear();
        else if (lines[at].join.isEmpty())
            lines[at].join = "AND";
}

} // namespace

void addCondition(std::vector<ConditionLine>& lines, const QString& field)
{
    lines.push_back({.join = lines.empty() ? QString() : "AND", .field = field, .relation = 1});
}

void removeCondition(std::vector<ConditionLine>& lines, std::size_t row)
{
    if (row < lines.size())
        lines.erase(lines.begin() + std::ptrdiff_t(row));
    markFirst(lines);
}

std::size_t moveCondition(std::vector<ConditionLine>& lines, std::size_t row, bool up)
{
    const std::size_t other = up ? row - 1 : row + 1;
    if (row >= lines.size() || (up && row == 0) || (!up && other >= lines.size()))
        return row;
    std::swap(lines[row], lines[other]);
    markFirst(lines);
    return other;
}

namespace {

void addTo(QStringList& list, int& at, const QString& field)
{
    if (const auto found = list.indexOf(field); found >= 0) {
        at = int(found);
        return;
    }
    if (list.size() >= ViewFields::most)
        throw Refusal("Více položek seznam nepojme.", Refusal::Style::Stop, "Upozornění ... ");
    list << field;
    at = int(list.size()) - 1;
}

void removeFrom(QStringList& list, int& at)
{
    if (at < 0 || at >= list.size())
        return;
    list.removeAt(at);
    at = std::min(at, int(list.size()) - 1);
}

void moveIn(QStringList& list, int& at, bool up)
{
    const int other = up ? at - 1 : at + 1;
    if (at < 0 || other < 0 || other >= list.size())
        return;
    list.swapItemsAt(at, other);
    at = other;
}

QString memoOf(const QStringList& list)
{
    QString memo;
    for (const QString& line : list)
        memo += line + u'\r';
    return memo;
}

} // namespace

ViewFields ViewFields::of(const Pohledy& view, const std::vector<AvailableField>& available)
{
    ViewFields fields;
    const auto offered = [&](const QString& name) {
        return std::ranges::any_of(available, [&](const AvailableField& field) { return field.name == name; });
    };
    for (const QString& line : memoLines(view.vyber))
        if (offered(line) && !fields.chosen.contains(line) && fields.chosen.size() < most)
            fields.chosen << line;
    for (const QString& line : memoLines(view.tridit))
        if (offered(line) && !fields.sort.contains(line) && fields.sort.size() < most)
            fields.sort << line;
    fields.chosenAt = fields.chosen.isEmpty() ? -1 : 0;
    fields.sortAt = fields.sort.isEmpty() ? -1 : 0;
    return fields;
}

void ViewFields::choose(const QString& field)
{
    addTo(chosen, chosenAt, field);
}

void ViewFields::sortBySelected()
{
    if (chosenAt >= 0 && chosenAt < chosen.size())
        addTo(sort, sortAt, chosen[chosenAt]);
}

void ViewFields::removeChosen()
{
    if (chosenAt >= 0 && chosenAt < chosen.size() && sort.contains(chosen[chosenAt]))
        throw Refusal("Nelze vyřadit třídící znak", Refusal::Style::Stop, "Upozornění ... ");
    removeFrom(chosen, chosenAt);
}

void ViewFields::removeSort()
{
    removeFrom(sort, sortAt);
}

void ViewFields::moveChosen(bool up)
{
    moveIn(chosen, chosenAt, up);
}

void ViewFields::moveSort(bool up)
{
    moveIn(sort, sortAt, up);
}

void ViewFields::writeInto(Pohledy& view) const
{
    view.vyber = memoOf(chosen);
    view.tridit = memoOf(sort);
}

SavedRows::SavedRows(Station& station, Kind kind)
    : kind(kind), station_(station),
      table_(kind == Filters ? AnyTable(open<Filtry>(station, "FILTRY")) : AnyTable(open<Pohledy>(station, "POHLEDY")))
{}

SavedEntry SavedRows::entry(qint64 id, const QString& name, const QString& type, int owner) const
{
    const Table<Uzivatel> users(station_.store.table({station_.commonFolder()}, "UZIVATEL"));
    const auto user = users.exists() ? users.find(Uzivatel::JmCislo == owner) : std::nullopt;
    return {.id = id,
            .name = name,
            .kind = type == "S" ? "Soukromý" : "Veřejný",
            .owner = user ? user->jm_uziv : QString::number(owner),
            .mine = owner == station_.uz_cislo};
}

std::vector<SavedEntry> SavedRows::visible(const QString& table) const
{
    std::vector<SavedEntry> entries;
    const auto add = [&](const auto& rows) {
        for (const auto& row : rows)
            if (stored(row.tabulka) == stored(table) && sees(row.typ, row.vlastnik))
                entries.push_back(entry(row.id, row.nazev, row.typ, row.vlastnik));
    };
    if (kind == Filters)
        add(Table<Filtry>(table_).all().orderBy(Filtry::Id).rows());
    else
        add(Table<Pohledy>(table_).all().orderBy(Pohledy::Id).rows());
    return entries;
}

qint64 SavedRows::nextId() const
{
    return 1 + (kind == Filters ? Table<Filtry>(table_).all().max(Filtry::Id).value_or(0)
                                : Table<Pohledy>(table_).all().max(Pohledy::Id).value_or(0));
}

qint64 SavedRows::create(const QString& table)
{
    qint64 id = 0;
    table_.transaction([&] {
        id = nextId();
        if (kind == Filters)
            Table<Filtry>(table_).append(
                {.id = id, .vlastnik = station_.uz_cislo, .tabulka = stored(table), .typ = "S", .nazev = "Nový filtr"});
        else
            Table<Pohledy>(table_).append({.id = id,
                                           .vlastnik = station_.uz_cislo,
                                           .tabulka = stored(table),
                                           .typ = "S",
                                           .nazev = "Nový pohled"});
    });
    return id;
}

qint64 SavedRows::copy(qint64 id)
{
    qint64 copied = 0;
    table_.transaction([&] {
        const auto take = [&](auto row) {
            if (!row)
                return;
            copied = row->id = nextId();
            row->vlastnik = station_.uz_cislo;
            row->typ = "S";
            row->nazev = "Kopie:" + row->nazev;
            using Row = std::remove_cvref_t<decltype(*row)>;
            Table<Row>(table_).append(*row);
        };
        if (kind == Filters)
            take(filter(id));
        else
            take(view(id));
    });
    return copied;
}

void SavedRows::remove(qint64 id)
{
    table_.transaction([&] {
        const auto drop = [&](const auto& row) {
            if (!row)
                return;
            if (row->vlastnik != station_.uz_cislo)
                throw Refusal(kind == Filters ? "Nemůžete mazat cizí filtry !" : "Nemůžete mazat cizí výběry !",
                              Refusal::Style::Stop, kind == Filters ? "Upozornění ..." : "Upozornění ... ");
            table_.remove(row->recno);
        };
        if (kind == Filters)
            drop(filter(id));
        else
            drop(view(id));
    });
}

Refusal SavedRows::deletedMeanwhile() const
{
    return Refusal(kind == Filters ? "Filtr mezitím vymazal jiný uživatel." : "Výběr mezitím vymazal jiný uživatel.",
                   Refusal::Style::Stop, kind == Filters ? "Upozornění ..." : "Upozornění ... ");
}

void SavedRows::refuseDeleted(bool deleted) const
{
    // Its owner may delete a row at another station while it is being edited here; the edit would vanish unseen.
    if (deleted)
        throw deletedMeanwhile();
}

bool SavedRows::sees(const QString& type, int owner) const
{
    return type == "V" || owner == station_.uz_cislo;
}

void SavedRows::refuseHidden(const QString& type, int owner) const
{
    // Its owner may have made a public row private at another station while it is being edited here.
    if (!sees(type, owner))
        throw Refusal(kind == Filters ? "Filtr mezitím jiný uživatel označil jako soukromý."
                                      : "Výběr mezitím jiný uživatel označil jako soukromý.",
                      Refusal::Style::Stop, kind == Filters ? "Upozornění ..." : "Upozornění ... ");
}

std::optional<Filtry> SavedRows::filter(qint64 id) const
{
    std::optional<Filtry> found = kind == Filters ? Table<Filtry>(table_).find(Filtry::Id == id) : std::nullopt;
    return found && sees(found->typ, found->vlastnik) ? found : std::nullopt;
}

std::optional<Pohledy> SavedRows::view(qint64 id) const
{
    std::optional<Pohledy> found = kind == Views ? Table<Pohledy>(table_).find(Pohledy::Id == id) : std::nullopt;
    return found && sees(found->typ, found->vlastnik) ? found : std::nullopt;
}

void SavedRows::refuseGone(qint64 id) const
{
    const auto refuseHiddenRow = [&](const auto& row) {
        if (row)
            refuseHidden(row->typ, row->vlastnik);
    };
    if (kind == Filters)
        refuseHiddenRow(Table<Filtry>(table_).find(Filtry::Id == id));
    else
        refuseHiddenRow(Table<Pohledy>(table_).find(Pohledy::Id == id));
    throw deletedMeanwhile();
}

void SavedRows::save(const Filtry& filter)
{
    Table<Filtry>(table_).edit(filter.recno, [&](Filtry& row) {
        refuseDeleted(row.deleted);
        refuseHidden(row.typ, row.vlastnik);
        row.nazev = filter.nazev;
        row.typ = filter.typ;
        row.filtr = filter.filtr;
    });
}

void SavedRows::saveConditions(Filtry filter, const std::vector<ConditionLine>& lines)
{
    if (const auto fault = checkBrackets(lines))
        throw Refusal(fault->message, Refusal::Style::Stop, "Upozornění ... ");
    filter.filtr = writeConditions(lines);
    filter.typ = filter.typ == "V" ? "V" : "S";
    save(filter);
}

void SavedRows::save(const Pohledy& view)
{
    Table<Pohledy>(table_).edit(view.recno, [&](Pohledy& row) {
        refuseDeleted(row.deleted);
        refuseHidden(row.typ, row.vlastnik);
        row.nazev = view.nazev;
        row.typ = view.typ;
        row.vyber = view.vyber;
        row.tridit = view.tridit;
    });
}

} // namespace obrix::shell

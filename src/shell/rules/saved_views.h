#pragma once

#include "framework/data/station.h"
#include "framework/data/tables/system.table.h"
#include "framework/values/errors.h"
#include "shell/rules/saved_views.table.h"

namespace obrix::shell {

/// A table that saved filters and views can be made for, with the text that the lists show for it.
struct CatalogueTable {
    QString name;
    QString description;
};

/// Rows of `table` belong to the row of `related` whose `relatedKey` equals their `key`.
struct Relation {
    QString table, key, related, relatedKey;
};

/// The tables of one folder that saved filters and views describe, and how they are related. The opener hands it
/// over; nothing stores it.
struct Catalogue {
    QString folder;
    std::vector<CatalogueTable> tables;
    std::vector<Relation> relations;

    /// Null for a name that is no table of the catalogue; names match regardless of letter case.
    const CatalogueTable* table(const QString& name) const;
};

/// One condition of a saved filter. Values stay as they were typed; one that begins with "?" is asked for at each run.
struct ConditionLine {
    /// "", "AND" or "OR".
    QString join;
    bool opens = false, closes = false;
    /// TABLE.FIELD
    QString field;
    int relation = 1;
    QString value1, value2;

    bool operator==(const ConditionLine&) const = default;
};

/// `vrat_pole`: the n-th field of a text, from 1, trimmed; empty beyond the last field.
QString vrat_pole(const QString& text, int n, const QString& separator);

/// The memo of FILTRY: a line of seven fields parted by tabs per condition, each ended by a carriage return.
QString writeConditions(const std::vector<ConditionLine>& lines);
/// Skips lines of one character or less and lines of fewer than seven fields.
std::vector<ConditionLine> readConditions(const QString& memo);

/// A field type as a letter: C, M, N, D, T or L.
QChar typeLetter(FieldType type);
/// What a relation code means for a field type, such as "JE MEZI"; "X-9" for what has no meaning.
QString relationText(int code, QChar type);
/// The relations offered for a field type, in the order of their codes.
QStringList relationTexts(QChar type);
/// A code out of range for the type becomes 1.
int validRelation(int code, QChar type);

/// Why a filter's brackets do not pair, and on which row (from 0).
struct BracketFault {
    QString message;
    int row = 0;
    /// The fault is at the closing bracket's column.
    bool closing = false;
};
/// One level of brackets; a row may open and close on itself.
std::optional<BracketFault> checkBrackets(const std::vector<ConditionLine>& lines);

/// The memo lines of a view, trimmed, without those of one character or less.
QStringList memoLines(const QString& memo);

/// A field that a filter or view can name.
struct AvailableField {
    /// TABLE.FIELD
    QString name;
    QChar type;
};
/// The fields of the table and then those of each table related to it, leaving out the keys and stamps of the
/// related ones. A table that cannot be opened adds nothing.
std::vector<AvailableField> availableFields(Store& store, const Catalogue& catalogue, const QString& table);

/// The rows of the filter editor. The top row has no connective; every later one has one.
void addCondition(std::vector<ConditionLine>& lines, const QString& field);
void removeCondition(std::vector<ConditionLine>& lines, std::size_t row);
/// Swaps the row with the one above or below; gives the row that is current after it.
std::size_t moveCondition(std::vector<ConditionLine>& lines, std::size_t row, bool up);

/// The chosen and the sort fields of the view editor, each TABLE.FIELD, with the selected entry of each.
struct ViewFields {
    static constexpr int most = 50;

    QStringList chosen, sort;
    int chosenAt = -1, sortAt = -1;

    /// Read from a view: the lines that name an offered field.
    static ViewFields of(const Pohledy& view, const std::vector<AvailableField>& available);
    /// A field already chosen only becomes selected; a list that is full takes no more.
    void choose(const QString& field);
    /// The selected chosen field as a sort field.
    void sortBySelected();
    /// Refuses a field that is also a sort field with "Nelze vyřadit třídící znak".
    void removeChosen();
    void removeSort();
    /// Moves the selected entry one place, and it stays selected.
    void moveChosen(bool up);
    void moveSort(bool up);
    /// The memos VYBER and TRIDIT.
    void writeInto(Pohledy& view) const;
};

/// A saved filter or view as the list forms show it.
struct SavedEntry {
    qint64 id = 0;
    QString name;
    /// "Soukromý" or "Veřejný".
    QString kind;
    /// The owner's name, or his number when no user has it.
    QString owner;
    bool mine = false;
};

/// The saved filters, or views, of the common folder, as one user sees and changes them. A user sees his own rows and
/// the public ones of others; only the owner deletes a row; new rows and copies are private to who makes them.
class SavedRows {
public:
    enum Kind { Filters, Views };

    /// Makes the table in the common folder when there is none.
    SavedRows(Station& station, Kind kind);

    /// In the order of their numbers.
    std::vector<SavedEntry> visible(const QString& table) const;
    /// "Nový filtr" or "Nový pohled" for that table; gives its number.
    qint64 create(const QString& table);
    /// A private "Kopie:" + the name, with the same contents.
    qint64 copy(qint64 id);
    /// Refuses another user's row with "Nemůžete mazat cizí filtry !" (or "výběry").
    void remove(qint64 id);

    /// Only a row that the user sees: another user's private row is none.
    std::optional<Filtry> filter(qint64 id) const;
    std::optional<Pohledy> view(qint64 id) const;
    /// Why a row read before is none now: it was deleted, or its owner made it private.
    [[noreturn]] void refuseGone(qint64 id) const;
    /// Each save refuses a row that has been deleted, or made private by its owner, since the editor read it.
    void save(const Filtry& filter);
    /// Writes the editor's rows, name and kind ("S" or "V") into the filter; refuses brackets that do not pair.
    void saveConditions(Filtry filter, const std::vector<ConditionLine>& lines);
    void save(const Pohledy& view);

    const Kind kind;

private:
    qint64 nextId() const;
    Refusal deletedMeanwhile() const;
    void refuseDeleted(bool deleted) const;
    bool sees(const QString& type, int owner) const;
    void refuseHidden(const QString& type, int owner) const;
    SavedEntry entry(qint64 id, const QString& name, const QString& type, int owner) const;

    Station& station_;
    AnyTable table_;
};

} // namespace obrix::shell

/*
 * Holds the rows of an edit form and writes them back once the user agrees. Setting a value
 * touches only an item's `current` copy, and its difference from `original` decides what
 * ulozeni_dat() has to save. That method asks once, stamps the changed rows and passes them to
 * commit(), which writes each row in its own transaction and detects what other stations stored
 * meanwhile. A conflict is put to the user after that transaction has ended, and forced() then
 * writes in a second one. The form reads the outcome from bylo_ulozeno and ukoncit_form.
 */
#include "shell/rules/edit_buffer.h"

#include "framework/values/errors.h"

namespace obrix::shell {
namespace {

constexpr auto saving = "Uložení dat";
constexpr auto conflict = "Konflikt při ukládání";

// The Cancel question asks about throwing the changes away, so a Yes to it means the opposite of a
// Yes to the other two. ulozeni_dat() depends on this.
QString question(EditBuffer::Kind kind)
{
    switch (kind) {
    case EditBuffer::Kind::Save:
        return "Skutečně chcete uložit provedené změny ?";
    case EditBuffer::Kind::Cancel:
        return "Uzavírám formulář. Chcete zrušit změny?";
    case EditBuffer::Kind::Close:
        break;
    }
    return "Došlo ke změně dat. Přejete si uložit změny ?";
}

bool isBlank(const Value& value)
{
    return value.isNull() || value.isEmpty();
}

} // namespace

EditBuffer::EditBuffer(Station& station, Ask ask, ShowError showError)
    : station_(station), ask_(std::move(ask)), showError_(std::move(showError))
{}

int EditBuffer::edit(const AnyTable& table, RecordNumber recno, bool stamped)
{
    const RecordNumber numbers[] = {recno};
    const std::vector<Record> read = table.records(numbers);
    if (read.empty())
        throw Refusal("Položka již neexistuje.", Refusal::Style::Stop);
    // Both copies start out equal, so the item counts as unchanged until set() alters a value.
    // Items are never taken out of items_, so the returned index stays valid for the life of the
    // buffer.
    items_.push_back({table, stamped, false, read.front(), read.front()});
    return int(items_.size()) - 1;
}

int EditBuffer::append(const AnyTable& table, bool stamped)
{
    Record blank;
    for (const Field& field : table.fields())
        blank.values.push_back(field.blank());
    items_.push_back({table, stamped, true, blank, blank});
    nova_polozka = true;
    return int(items_.size()) - 1;
}

// Compares names without regard to letter case and gives -1 for a field that the table lacks.
// Callers must test for that before they index `values`.
int EditBuffer::fieldIndex(const Item& item, QStringView field) const
{
    const Fields& fields = item.table.fields();
    for (int at = 0; at < std::ssize(fields); ++at)
        if (QStringView(fields[at].name).compare(field, Qt::CaseInsensitive) == 0)
            return at;
    return -1;
}

// An unknown field reads as an empty Value, while set() refuses it. An item number out of range
// throws from at() in both.
Value EditBuffer::value(int item, QStringView field) const
{
    const int at = fieldIndex(items_.at(item), field);
    return at < 0 ? Value() : items_[item].current.values[at];
}

void EditBuffer::set(int item, QStringView field, const Value& value)
{
    Item& edited = items_.at(item);
    const int at = fieldIndex(edited, field);
    if (at < 0)
        throw Refusal("Položka " + field.toString() + " v tabulce " + edited.table.name() + " není.");
    edited.current.values[at] = value;
}

// An appended item counts as changed even when nothing was filled in. A value that was altered and
// then put back is no change, because the contents are compared.
bool EditBuffer::isChanged(int item) const
{
    const Item& edited = items_.at(item);
    return edited.appended || edited.current.values != edited.original.values;
}

// The `appended` mark stays, so a new item becomes blank again but still counts as changed.
void EditBuffer::revert()
{
    for (Item& item : items_)
        item.current = item.original;
}

// A table without one of the two fields simply goes without that stamp.
void EditBuffer::stamp(Item& item) const
{
    if (const int at = fieldIndex(item, u"DATAKT"); at >= 0)
        item.current.values[at] = Value(station_.clock.now());
    if (const int at = fieldIndex(item, u"UZIVAKT"); at >= 0)
        item.current.values[at] = Value(station_.uz_cislo);
}

// Works table by table, in the order of each table's first item: items of tables A, B, A are saved
// as 0, 2, 1. When nothing has changed, no question is asked and the form may close.
void EditBuffer::ulozeni_dat(Kind kind)
{
    std::optional<Answer> answer;
    std::vector<QString> visited;
    for (const Item& first : items_) {
        if (std::ranges::count(visited, first.table.name()) > 0)
            continue;
        visited.push_back(first.table.name());
        std::vector<std::size_t> changed;
        for (std::size_t at = 0; at < items_.size(); ++at)
            if (items_[at].table.name() == first.table.name() && isChanged(int(at)))
                changed.push_back(at);
        if (changed.empty())
            continue;
        // The answer is kept for the tables that follow, so the user is asked at most once here.
        // The Cancel choice is offered for a close request only.
        if (!answer)
            answer = ask_(saving, question(kind), kind == Kind::Close);
        // Set before the rows are written; commit() and forced() take it back when a row is
        // refused or the user gives way in a conflict.
        if (kind != Kind::Cancel && *answer == Answer::Yes) {
            bylo_ulozeno = true;
            for (const std::size_t at : changed)
                if (items_[at].stamped)
                    stamp(items_[at]);
        } else if (*answer == Answer::Yes || (kind == Kind::Close && *answer == Answer::No)) {
            // Thrown away: nothing is written, whichever row was changed.
            revert();
            if (nova_polozka && onDelete)
                onDelete();
            ukoncit_form = true;
            return;
        } else {
            return;
        }
        // A failure stops here and keeps the form open. Rows committed before it stay written, and
        // since their `original` now equals `current`, the next attempt passes over them.
        for (const std::size_t at : changed)
            if (!commit(items_[at]))
                return;
    }
    ukoncit_form = true;
}

// Looks up the number in UZIVAKT among the users of the common folder and takes the first name
// found that is not empty. Name or time stays empty when the row has no such field.
std::pair<QString, QString> EditBuffer::storedBy(const Item& item, const Record& stored) const
{
    QString name, time;
    if (const int at = fieldIndex(item, u"UZIVAKT"); at >= 0) {
        const int user = stored.values[at].toNumber().round(0).toString(0).toInt();
        const AnyTable users = station_.store.table({station_.commonFolder()}, "UZIVATEL");
        users.forEachRecord({.condition = Condition(Field::of<int>("JM_CISLO"), Condition::Test::Equal, {user})},
                            [&](const Record& row) {
                                const auto& fields = users.fields();
                                for (int field = 0; field < std::ssize(fields); ++field)
                                    if (fields[field].name == "JM_UZIV" && name.isEmpty())
                                        name = row.values[field].toString();
                            });
    }
    if (const int at = fieldIndex(item, u"DATAKT"); at >= 0)
        time = stored.values[at].toDateTime().time().toString("HH:mm:ss");
    return {name, time};
}

// Compares with the row in `over`, not with `original`, so only fields that differ from what is
// stored are written. Where another station changed a field that this user left alone, the
// buffer's older value goes back in.
void EditBuffer::write(Item& item, const Record& over)
{
    const Fields& fields = item.table.fields();
    for (int at = 0; at < std::ssize(fields); ++at)
        if (over.values[at] != item.current.values[at])
            item.table.set(over.recno, fields[at].name, item.current.values[at]);
    item.current.recno = over.recno;
}

Record EditBuffer::present(const Item& item, RecordNumber recno) const
{
    const RecordNumber numbers[] = {recno};
    std::vector<Record> read = item.table.records(numbers);
    // Written into a row that another station deleted meanwhile, the change would be gone unseen.
    if (read.empty() || read.front().deleted)
        refuseDeletedMeanwhile();
    return std::move(read.front());
}

// Runs `writing` in a transaction without looking for conflicts again. A refusal is shown and
// leaves `original` as it was, so the item still counts as changed and can be saved later.
bool EditBuffer::forced(Item& item, const std::function<void()>& writing)
{
    try {
        item.table.transaction(writing);
    } catch (const Refusal& refused) {
        showError_(refused.text());
        bylo_ulozeno = false;
        return false;
    }
    item.original = item.current;
    item.appended = false;
    return true;
}

// The transaction only records which conflict it found and leaves without writing; the user is
// asked further down, outside it. True means that the form may go on to the next row, also when
// the user gave up his own change.
bool EditBuffer::commit(Item& item)
{
    enum class Found { Nothing, Duplicate, Changed } found = Found::Nothing;
    Record stored;
    try {
        item.table.transaction([&] {
            if (item.appended) {
                // The first field of the table serves as its key: a new item whose key is already
                // stored is a duplicate and is not appended.
                const Field key = item.table.fields().front();
                const std::vector<RecordNumber> same = item.table.recordNumbers(
                    {.condition = Condition(key, Condition::Test::Equal, {item.current.values.front()})});
                if (!same.empty()) {
                    stored = item.table.records(same).front();
                    found = Found::Duplicate;
                    return;
                }
                item.current.recno = item.table.appendRecord(item.current);
                return;
            }
            stored = present(item, item.original.recno);
            // The row as read by edit() is compared with the row as stored now, so a change in a
            // single field is enough to make a conflict.
            if (stored.values != item.original.values) {
                found = Found::Changed;
                return;
            }
            write(item, stored);
        });
    } catch (const DeletedMeanwhile& refused) {
        // Nothing to write over: the form stays open with the user's changes.
        showError_(refused.text());
        bylo_ulozeno = false;
        return false;
    } catch (const Refusal&) {
        // Neither of the two conflicts: try once more, over whatever is stored.
        return forced(item, [&] {
            if (item.appended)
                item.current.recno = item.table.appendRecord(item.current);
            else
                write(item, present(item, item.original.recno));
        });
    }
    if (found == Found::Nothing) {
        item.original = item.current;
        item.appended = false;
        return true;
    }

    // Without UZIVAKT there is nobody to name, so no question is asked and the user's changes win.
    const bool hasUser = fieldIndex(item, u"UZIVAKT") >= 0;
    Answer answer = Answer::Yes;
    if (hasUser) {
        const auto [name, time] = storedBy(item, stored);
        const QString first = found == Found::Duplicate ? "Uživatel: " + name + " vložil tuto položku před Vámi."
                                                        : "Data byla mezitím změněna uživatelem: " + name;
        answer = ask_(conflict,
                      first + "\nTato aktualizace byla provedena: " + time + "\n\nUložit přesto Vaše změny ?\n", false);
    }
    if (answer != Answer::Yes) {
        bylo_ulozeno = false;
        // The user gives way: an edited item takes over the stored row, a new one goes back to
        // blank and is no longer appended. Either way it counts as unchanged and will not be
        // written.
        item.current = item.appended ? item.original : stored;
        item.original = item.current;
        item.appended = false;
        return true;
    }
    // The time is taken afresh, since the user may have left the question open for a while.
    if (found == Found::Changed && hasUser)
        stamp(item);
    // A copy is needed because the merge below overwrites item.current.
    const Record mine = item.current;
    // Written over the row as it stands now, which the other station may have changed again, or deleted, while the
    // user was asked.
    return forced(item, [&] {
        const Record now = present(item, stored.recno);
        if (found == Found::Duplicate) {
            // The other user's item takes the values that this user filled in.
            item.current = now;
            // With 5, "A", 10 stored and 5, blank, 12 filled in here, the result is 5, "A", 12: a
            // blank never erases what the other user entered.
            for (std::size_t at = 0; at < now.values.size(); ++at)
                if (!isBlank(mine.values[at]) && mine.values[at] != now.values[at])
                    item.current.values[at] = mine.values[at];
            if (item.stamped && hasUser)
                stamp(item);
        }
        write(item, now);
    });
}

} // namespace obrix::shell

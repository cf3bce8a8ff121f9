#pragma once

#include "framework/data/station.h"

namespace obrix::shell {

/// The items that an edit form changes, held apart from the tables until the user saves them. Nothing is locked while
/// he edits: a change that another station stored meanwhile is found when saving, and the user is asked whether his
/// own changes shall win.
class EditBuffer {
public:
    /// Who asks for saving: the save button, the cancel button, or a close request.
    enum class Kind { Save = 1, Cancel = 2, Close = 3 };
    enum class Answer { Yes, No, Cancel };
    /// Asks with Yes and No, or with Yes, No and Cancel.
    using Ask = std::function<Answer(const QString& title, const QString& text, bool withCancel)>;
    using ShowError = std::function<void(const QString& text)>;

    EditBuffer(Station& station, Ask ask, ShowError showError);

    /// Holds a stored row for editing; `stamped` writes DATAKT and UZIVAKT when it is saved. Tables are saved in the
    /// order in which their first item was added. Gives the item's number.
    int edit(const AnyTable& table, RecordNumber recno, bool stamped);
    /// A new item of the table, blank; throwing the changes away calls `onDelete`.
    int append(const AnyTable& table, bool stamped);

    Value value(int item, QStringView field) const;
    void set(int item, QStringView field, const Value& value);
    bool isChanged(int item) const;

    /// Asks the question of its kind at the first changed table and saves, throws away or stays, as the answer says.
    void ulozeni_dat(Kind kind);

    /// The hook of the form that removes the item it appended.
    std::function<void()> onDelete;
    /// The changes were written.
    bool bylo_ulozeno = false;
    /// The form may close.
    bool ukoncit_form = false;
    /// An item was appended by the form.
    bool nova_polozka = false;

private:
    struct Item {
        AnyTable table;
        bool stamped = false;
        bool appended = false;
        Record original, current;
    };

    int fieldIndex(const Item& item, QStringView field) const;
    void revert();
    void stamp(Item& item) const;
    /// False when the form must stay open.
    bool commit(Item& item);
    /// The row as stored now; refuses one that another station has deleted with DeletedMeanwhile.
    Record present(const Item& item, RecordNumber recno) const;
    bool forced(Item& item, const std::function<void()>& write);
    void write(Item& item, const Record& over);
    /// "Uživatel: Svoboda", as the conflict questions name the one who stored the row, with the time he did.
    std::pair<QString, QString> storedBy(const Item& item, const Record& stored) const;

    Station& station_;
    Ask ask_;
    ShowError showError_;
    std::vector<Item> items_;
};

} // namespace obrix::shell

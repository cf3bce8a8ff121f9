#pragma once

#include "framework/data/books.h"

namespace obrix::admin {

/// Keeps each user's list of rights for one application in a memo field of `UZIVATEL`.
class security {
public:
    /// Throws Error when the table has no memo of that name.
    security(Books& books, const QString& memoField);

    /// Chooses the user whom the next two mean. False, with nobody chosen, when no user has the number.
    bool find(int userNumber);
    void save_to_memo(const std::vector<bool>& rights);
    /// What the memo lacks is not granted.
    std::vector<bool> restore_from_memo(int count) const;
    /// Takes the application's rights from every user.
    void clear_memo_all();

private:
    RecordNumber chosen() const;

    Table<Uzivatel> users_;
    QString memoField_;
    int memo_;
    std::optional<RecordNumber> user_;
};

} // namespace obrix::admin

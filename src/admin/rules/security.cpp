/*
 * Keeps a list of yes/no rights as named variables in the text of one memo field and reads them
 * back by the same names. find() picks the record that saving and restoring then work on, so it
 * comes first, while clear_memo_all() goes over the whole table and needs no choice.
 */
#include "admin/rules/security.h"

#include "framework/formats/variable_set.h"

namespace obrix::admin {
namespace {

QString nameOfRight(int index)
{
    // Index 0 is stored as pravo_1, so a right is known by its place in the list: reordering the
    // list would give saved rights another meaning.
    return "pravo_" + QString::number(index + 1);
}

} // namespace

security::security(Books& books, const QString& memoField)
    : users_(books.uzivatel), memoField_(memoField), memo_(indexOf(users_.fields(), memoField))
{
    ensure(memo_ >= 0 && users_.fields()[memo_].type == FieldType::Memo, "rights are kept in a memo field");
}

bool security::find(int userNumber)
{
    const auto user = users_.find(Uzivatel::JmCislo == userNumber);
    // A failed search also drops the earlier choice, so nothing can reach the user found before.
    user_ = user ? std::optional(user->recno) : std::nullopt;
    return user.has_value();
}

void security::save_to_memo(const std::vector<bool>& rights)
{
    formats::SavedValues saved;
    for (int index = 0; const bool granted : rights)
        saved[nameOfRight(index++)] = granted;
    users_.set(chosen(), memoField_, formats::variablesText(saved));
}

std::vector<bool> security::restore_from_memo(int count) const
{
    const QString memo = users_.records(std::array{chosen()}).at(0).values[memo_].toString();
    formats::SavedValues saved = formats::parseVariables(memo, users_.name());
    std::vector<bool> rights;
    rights.reserve(count);
    for (int index = 0; index < count; ++index)
        rights.push_back(saved[nameOfRight(index)].toLogical());
    return rights;
}

void security::clear_memo_all()
{
    users_.transaction([&] {
        for (const RecordNumber user : users_.recordNumbers())
            users_.set(user, memoField_, QString());
    });
}

RecordNumber security::chosen() const
{
    ensure(user_.has_value(), "a user is found before his rights are used");
    return *user_; // NOLINT(bugprone-unchecked-optional-access): ensured above
}

} // namespace obrix::admin

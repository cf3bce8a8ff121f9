#pragma once

#include "framework/data/access.h"
#include "framework/data/aliases.h"
#include "framework/data/dictionary.h"
#include "framework/data/zq.h"

namespace obrix::inline data {

/// The tables of one company, each a member named by its alias, together with the command and the station that use
/// them. It is all that a command, a rule or a form needs to be given. A table opens at its first use and stays open
/// as long as the books.
class Books {
public:
    /// The company in use, whose tables are looked for along the search path.
    explicit Books(Zq& zq);
    /// Another year or company: just the tables of that folder. The users and the work tables stay the station's.
    Books(Zq& zq, const QString& folder, Access access = Access::Shared);
    Books(const Books&) = delete;

    /// Runs one business action: all its writes to the company's folder are stored, or, when it throws, none is.
    /// Gives the action's result. Transactions nest.
    template <class Action>
    auto transaction(Action action)
    {
        using Result = std::invoke_result_t<Action&>;
        if constexpr (std::is_void_v<Result>) {
            station.store.transaction({folder}, std::ref(action));
        } else {
            std::optional<Result> result;
            station.store.transaction({folder}, [&] { result.emplace(action()); });
            return std::move(*result);
        }
    }

    /// Opens tables now, so that a command is refused before it shows anything.
    template <class... Tables>
    void open(const Tables&... tables) const
    {
        station.store.atOnce([&] { (tables.open(), ...); });
    }

    /// A table of the company that is chosen by name, or is not in the dictionary.
    template <class Row>
    Table<Row> use(const QString& name) const
    {
        return Table<Row>(table(name, Home::Company));
    }

    /// The absolute folder in which tables of that home are made.
    QString folderOf(Home home) const;
    /// The absolute folder in which the table of that alias is found, such as the company's second folder; where it
    /// lies nowhere, the one in which it is made.
    QString folderOf(const QString& alias, Home home) const;

    Zq& zq;
    Station& station;
    /// The company's data folder, absolute.
    const QString folder;

private:
    Books(Zq& zq, QString folder, QStringList searchFolders, Access access);
    AnyTable table(const QString& alias, Home home) const;

    const QStringList searchFolders_;
    const Access access_;

public:
#define OBRIX_MEMBER(Row, alias, home) Table<Row> alias;
    OBRIX_ALIASES(OBRIX_MEMBER)
#undef OBRIX_MEMBER
};

} // namespace obrix::inline data

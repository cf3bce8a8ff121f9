#pragma once

#include "framework/data/tables/settings.table.h"
#include "framework/data/tables/system.table.h"

#include <QStringList>

namespace obrix::inline data {
class Books;
}

namespace obrix::shell {

/// The coming statutory deadlines.
struct Deadlines {
    /// One line for each.
    QStringList lines;
    /// Those of the working date and the two days after it; empty when there are none.
    QString banner;
};

Deadlines comingDeadlines(const std::vector<Terminy>& calendar, QDate workingDate);

/// What the main form shows, in the language of the interface.
struct HomeScreen {
    struct OpenPeriod {
        QString book;
        QString period;
    };

    QString windowTitle;
    QString company;
    /// Red, green and blue; no value when the company has chosen no colour.
    std::optional<std::array<int, 3>> colour;
    QString periodHeading;
    std::vector<OpenPeriod> periods;
    QString today, version, user;
    /// The backup line and the deadlines are shown in Czech only.
    QString lastBackup;
    bool backupOverdue = false;
    std::optional<Deadlines> deadlines;
};

HomeScreen homeScreen(Books& books);

/// Whether the company's tables are older than the program. Throws Refusal when `NAST_VF` cannot be opened.
bool needsStructureRepair(Books& books);

} // namespace obrix::shell

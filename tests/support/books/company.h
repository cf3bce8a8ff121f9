#pragma once

#include "framework/data/books.h"
#include "support/books/recorder.h"
#include "support/core/files.h"
#include "support/core/fixed_clock.h"
#include "support/core/printers.h"

namespace obrix::test {

/// Makes the folder `name` below the start folder a company's of its own: every table of a company, the shipped code
/// lists in those that have them, and nothing else.
void makeCompanyFolder(Station& station, const QString& name);

/// A start folder with one company in CIS, and the time there: 15.03.2012 10:00.
///
/// The company "Zkušební s.r.o." has every table, the shipped code lists, one record in each settings table and the
/// settings of a new company (VAT payer, every book open in 2012/03); unlike a new company it records events. The users
/// are 1 "Správce", an administrator, and 2 "Účetní", each with every right and no password.
struct Installation {
    Installation();

    TempFolder startFolder;
    FixedClock clock;
};

class Company;

/// A station of an installation with a user logged in and a command running: `test::Workstation second(company);`
class Workstation {
public:
    /// A station runs on the installation's clock, or on one of its own that can be set apart from it.
    explicit Workstation(Company& company, const QString& name = "B", int userNumber = 2, const Clock* clock = nullptr);

    /// Changes the company record, and the station's variables with it.
    void configure(const std::function<void(Dod&)>& change);

    Recorder interaction;
    Station station;
    Zq zq{station};
    Books books{zq};
};

/// An installation with user 1 at station "A". It is cheap to make. A fixture that derives from it has `books`,
/// `station`, `zq`, `clock`, `interaction` and `startFolder`.
class Company : public Installation, public Workstation {
public:
    Company() : Workstation(*this, "A", 1) {}

    /// Makes another folder like the company's first state, such as last year's, and gives its path.
    QString addFolder(const QString& name) const;
};

} // namespace obrix::test

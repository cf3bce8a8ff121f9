#pragma once

#include "framework/data/station.h"

namespace obrix::inline data {
class Books;
}

namespace obrix::shell {

/// What the one switch of the command line asks for: /I the path dialog, /N or /D German, /A or /E English.
struct Switch {
    explicit Switch(const QString& text = {});

    bool pathDialog = false;
    /// As `txjazyk`.
    int language = 0;
};

struct Started {
    /// Where the company list was found; empty when the installation keeps a single company.
    QString companyListFolder;
};

/// The login, at the start and at a change of user. A user who works at this station in another copy of the program
/// already is told so, and may go on.
bool logInHere(Books& books);

/// Reads the settings, makes an installation at the very first start, registers the station, and lets the user log in
/// and choose a company. No value when the program is to end at once; the user knows why.
std::optional<Started> startUp(Station& station, const Switch& option);

} // namespace obrix::shell

#pragma once

#include "framework/data/station.h"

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

/// Reads the settings, makes an installation at the very first start, registers the station, and lets the user log in
/// and choose a company. No value when the program is to end at once; the user knows why.
std::optional<Started> startUp(Station& station, const Switch& option);

} // namespace obrix::shell

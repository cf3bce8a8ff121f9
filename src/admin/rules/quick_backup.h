#pragma once

#include "framework/data/station.h"
#include "framework/formats/cab.h"

namespace obrix::admin {

/// The stations of the registry, without this one.
QStringList otherStations(Station& station);

/// Packs a data folder into ZALOHA_AUT/<name>_1.cab, in place of an earlier archive, and gives that path. Without a
/// name the date and time serve, numbered on until no archive has them. A named archive goes into `into` instead when
/// one is given.
QString writeQuickBackup(Station& station, const QString& folder, const QString& name = {},
                         const formats::PackProgress& progress = {}, const QString& into = {});

} // namespace obrix::admin

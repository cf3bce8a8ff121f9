#pragma once

#include "framework/data/zq.h"

namespace obrix::admin {

/// A backup of chosen kinds of files in one ZIP archive.
class zip_zaloha {
public:
    /// A file-name pattern, and the size of its files in kB.
    struct Kind {
        QString pattern;
        qint64 kilobytes = 0;
    };

    /// The data folder and the archive, both as seen from the start folder.
    zip_zaloha(Zq& zq, const QString& cesta_data, const QString& nazev_souboru);

    /// Adds a kind of files to the list, unless the data folder has none of it.
    void pridej_typ(const QString& pattern);
    /// The list of kinds.
    const std::vector<Kind>& pole_hvezd() const { return kinds_; }
    /// The size of all listed files in kB.
    qint64 pocet_kb() const;

    /// Writes the archive; an earlier one stays when that fails. False after the user was told why.
    bool vytvor_zalohu();
    /// Puts the archive's files back as a restore does. False after the user was told why.
    bool obnov_ze_zalohy();

private:
    QStringList namesOf(const QString& pattern) const;
    void pack();

    Zq& zq_;
    QString folder_;
    QString archive_;
    std::vector<Kind> kinds_;
};

} // namespace obrix::admin

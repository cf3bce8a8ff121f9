#pragma once

#include "framework/data/station.h"
#include "framework/formats/cab.h"

// A backup set is the volumes ZAL_1.CAB, ZAL_2.CAB... and their descriptor. Failures are thrown.
namespace obrix::admin {

inline constexpr const char* descriptorFileName = "ZAL.CFG";
inline constexpr qint64 disketteVolumeSize = 1'200'000;

/// Whose books a set holds: the data folder as seen from the start folder, and the name and IČO that the company's
/// settings there give; a folder without settings leaves them blank.
struct Owner {
    QString zal_cis;
    QString zal_naz;
    int zal_ico = 0;
};

/// What `ZAL.CFG` says of its set.
struct Descriptor {
    /// The number of volumes.
    int zal_poc = 0;
    /// The date and the time ("14:05:09") at which the packing ended.
    QDate zal_dat;
    QString zal_tim;
    /// None in a set made before sets told whose they are.
    std::optional<Owner> owner;
};

QString volumeName(int number);

/// The owner that a set made of `folder` names.
Owner ownerOf(Station& station, const QString& folder);
/// Whether the set tells that it holds the books of another data folder than `owner`'s. The name and the IČO only
/// tell the user whose the books are.
bool isOtherCompanys(const Descriptor& set, const Owner& owner);
/// The company as a message names it: "Zkušební s.r.o., IČO 12345678, složka CIS".
QString ownerText(const Owner& owner);

/// Packs a snapshot and the other data files of a folder; see formats::packCab.
QStringList packDataFolder(Station& station, const QString& folder, const QString& base,
                           const formats::CabOptions& options);

/// Replaces the set in `setFolder`, which stays whole when the packing fails. A volume size of 0 gives one volume.
Descriptor writeBackupSet(Station& station, const QString& folder, const QString& setFolder, qint64 volumeSize,
                          const formats::PackProgress& progress = {});

/// No value when the folder has no descriptor.
std::optional<Descriptor> readDescriptor(const Station& station, const QString& setFolder);

/// Unpacks the whole set and then replaces the data of `folder`; see restoreFiles. Refused while another station has
/// the company open.
void restoreBackupSet(Station& station, const QString& setFolder, int volumes, const QString& folder,
                      const formats::PackProgress& progress = {});

} // namespace obrix::admin

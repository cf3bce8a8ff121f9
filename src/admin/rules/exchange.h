#pragma once

#include "framework/data/books.h"

#include <memory>

namespace obrix::platform {
class LockFile;
}

// The exchange of books with a central installation: a branch sends the quick backup of its folder with a note, and
// the centre fetches both and unpacks the backup into its import folder.
namespace obrix::admin {

inline constexpr const char* exchangeBase = "obrix_zal";
inline constexpr const char* exchangeArchive = "obrix_zal_1.cab";
inline constexpr const char* exchangeNoteName = "obrix_zal.txt";
/// A note is one line of a name and one of a date; anything much longer is not one.
inline constexpr qint64 largestNote = 64 << 10;

/// The note that goes before the archive: its name, and when it was sent. Two lines split by a carriage return
/// alone, in code page 1250, as the receiving installations read it.
QByteArray exchangeNote(const QDateTime& sent);
/// The note as it is shown: lines broken by "\n". A longer file than a note can be is refused with a FileError.
QString readExchangeNote(const QString& path);

/// Blanks every station of the registry, so that the quick backup may go on while others work.
void forgetStations(Station& station);

/// The tables that the folder export copies, in their order.
QStringList folderExportTables();
/// Copies those tables into the folder as DBF files, every field and every row that is not deleted, in place of
/// earlier copies.
void writeFolderExport(Books& books, const QString& folder);

/// Called after each step of the swap of an import folder's files, so that a test can stop there.
using SwapStep = std::function<void()>;

/// Keeps the files of an import folder as they are for as long as it lives: no station swaps them meanwhile, while
/// others may read them too.
class ImportFolderHold {
public:
    explicit ImportFolderHold(std::unique_ptr<platform::LockFile> lock);
    ImportFolderHold(ImportFolderHold&&) noexcept;
    ImportFolderHold& operator=(ImportFolderHold&&) noexcept;
    ~ImportFolderHold();

private:
    std::unique_ptr<platform::LockFile> lock_;
};

/// Unpacks an archive of a data folder into a folder beside `importFolder`, and only when all of it is there and its
/// database passes the quick check puts its files in place of all the files of `importFolder`; the folders inside stay.
/// Throws a FileError otherwise, and the folder stays as it was. A swap that a stop cut short is first put right. The
/// folder is held from before the swap, so that what is read from it next is what was unpacked.
ImportFolderHold unpackExchangeArchive(
    const QString& archive, const QString& importFolder, const SwapStep& step = [] {});

/// Puts right a swap of the folder's files that a stop cut short, so that the folder holds either all its files of
/// before or all the archive's, and no folder of the swap stays beside it, and holds it so. Throws a FileError when
/// another station is swapping or reading them, or when a file will not move.
ImportFolderHold settleExchangeFolder(
    const QString& importFolder, const SwapStep& step = [] {});

} // namespace obrix::admin

#pragma once

#include "framework/formats/files.h"

#include <QStringList>
#include <functional>

// ZIP archives of files without folders. Whatever cannot be read or written throws a FileError.
namespace obrix::formats {

/// Nothing appears under the archive's name, and an older archive stays, until commit().
class ZipWriter {
public:
    explicit ZipWriter(const QString& path);
    ~ZipWriter();

    /// Under its bare name, with the best compression.
    void add(const QString& file);
    void commit();

private:
    void check(bool succeeded);

    NewFile file_;
    void* archive_ = nullptr;
};

/// Gives the names of the files that are `wanted` (all without it); the others are not unpacked. One that could lead
/// out of `folder` is refused, and so is an archive that would unpack to more than it can honestly hold (see
/// checkUnpackedSize). Some files may have been written before an error, so `folder` should be a temporary one.
QStringList unpackZip(const QString& archive, const QString& folder,
                      const std::function<bool(const QString&)>& wanted = {});

} // namespace obrix::formats

/*
 * Writes and unpacks ZIP archives with minizip. The writer sends the library's output through
 * callbacks into the device of its own file; files are added one by one, and commit ends the
 * archive before it commits that file. Unpacking walks the directory twice: first to collect names
 * and sizes and check their total, then to extract the wanted entries, each committed only once it
 * proves whole.
 */
#include "framework/formats/zip.h"

#include "framework/formats/archive_names.h"
#include "framework/formats/code_page.h"
#include "framework/formats/dos_time.h"
#include "framework/values/errors.h"

#include <QDateTime>
#include <QFileInfo>
#include <cerrno>
#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace obrix::formats {
namespace {

constexpr int chunkSize = 1 << 16;
// The flag bit by which an entry says that its name is UTF-8; set when writing, tested when
// reading.
constexpr int nameInUtf8 = 1 << 11;

// The stream is the opaque pointer that the open callback hands back, so it is the device itself.
QIODevice& deviceOf(void* stream)
{
    return *static_cast<QIODevice*>(stream);
}

/// The library only ever seeks to a position that it has asked for before.
zlib_filefunc64_def writingTo(QIODevice& device)
{
    return {
        .zopen64_file = [](void* opaque, const void*, int) { return opaque; },
        .zwrite_file = [](void*, void* stream, const void* bytes, uLong size) -> uLong {
            // A failed write returns -1, which would turn into a huge unsigned count; as 0 the
            // library sees a short write.
            return std::max<qint64>(deviceOf(stream).write(static_cast<const char*>(bytes), static_cast<qint64>(size)),
                                    0);
        },
        .ztell64_file = [](void*, void* stream) -> ZPOS64_T { return deviceOf(stream).pos(); },
        .zseek64_file = [](void*, void* stream, ZPOS64_T at, int) -> long {
            // The origin is ignored, so the position must count from the start.
            return deviceOf(stream).seek(static_cast<qint64>(at)) ? 0 : -1;
        },
        .zclose_file = [](void*, void*) { return 0; },
        .zerror_file = [](void*, void*) { return 0; },
        .opaque = &device,
    };
}

zip_fileinfo stampOf(const QDateTime& modified)
{
    const DosStamp stamp = dosStamp(modified);
    zip_fileinfo info{};
    // The date takes the upper 16 bits and the time the lower. The library uses this field when it
    // is not zero, and otherwise the broken-down date, which stays empty here.
    info.dosDate = uLong(stamp.date) << 16 | stamp.time;
    return info;
}

/// False when the archive is damaged.
bool extractCurrent(unzFile zip, const QString& path, quint64 size, const QString& archive)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    NewFile target(path);
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    int count = 0;
    while ((count = unzReadCurrentFile(zip, chunk.data(), chunkSize)) > 0) {
        // Counts the new chunk in before it is written, so the check comes ahead of the growth.
        checkGrowth(target.size() + count, static_cast<qint64>(size), archive);
        target.write(chunk.first(count));
    }
    // Closing comes first because it also reports a wrong checksum. A negative count is a read
    // error, and an entry shorter than stated is refused as well.
    if (unzCloseCurrentFile(zip) != UNZ_OK || count < 0 || std::cmp_not_equal(target.size(), size))
        return false;
    target.commit();
    return true;
}

} // namespace

ZipWriter::ZipWriter(const QString& path) : file_(path)
{
    errno = 0;
    zlib_filefunc64_def functions = writingTo(file_.device());
    archive_ = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    check(archive_ != nullptr);
}

ZipWriter::~ZipWriter()
{
    // Reached with an open archive only when commit was not called. The library still writes its
    // directory while closing, which works because file_ outlives this body.
    if (archive_)
        zipClose(archive_, nullptr);
}

void ZipWriter::add(const QString& file)
{
    QFile source(file);
    openExisting(source);
    const QFileInfo about(source);
    // Taken once: it decides on the 64-bit header, which is written ahead of the data, and bounds
    // the loop below.
    const qint64 size = source.size();
    const zip_fileinfo stamp = stampOf(about.lastModified());
    check(zipOpenNewFileInZip4_64(archive_, about.fileName().toUtf8().constData(), &stamp, nullptr, 0, nullptr, 0,
                                  nullptr, Z_DEFLATED, Z_BEST_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                  nullptr, 0, 0, nameInUtf8, size >= 0xFFFF'FFFF) == ZIP_OK);
    // 150,000 bytes go in as 65,536, 65,536 and 18,928. An empty file skips the loop and still
    // gets its entry.
    for (qint64 at = 0; at < size; at += chunkSize) {
        const QByteArray chunk = readAt(source, at, std::min<qint64>(chunkSize, size - at));
        check(zipWriteInFileInZip(archive_, chunk.constData(), static_cast<unsigned>(chunk.size())) == ZIP_OK);
    }
    check(zipCloseFileInZip(archive_) == ZIP_OK);
}

void ZipWriter::commit()
{
    // The pointer is emptied before the result is checked, so the destructor cannot close the
    // archive a second time.
    check(zipClose(std::exchange(archive_, nullptr), nullptr) == ZIP_OK);
    file_.commit();
}

void ZipWriter::check(bool succeeded)
{
    if (!succeeded)
        file_.fail();
    // A value found at the next failure thus dates from after this step.
    errno = 0;
}

QStringList unpackZip(const QString& archive, const QString& folder, const std::function<bool(const QString&)>& wanted)
{
    const auto check = [&](bool sound) {
        if (!sound)
            throw FileError(archive, QFile::exists(archive) ? "není archiv ZIP nebo je poškozený." : "nebyl nalezen.");
    };
    const std::unique_ptr<void, decltype(&unzClose)> zip(unzOpen64(QFile::encodeName(archive).constData()), unzClose);
    unz_global_info64 directory{};
    check(zip && unzGetGlobalInfo64(zip.get(), &directory) == UNZ_OK);

    struct Entry {
        QString name;
        quint64 size;
    };
    std::vector<Entry> entries;
    // Two numbers up to this bound add up to at most 2^63, which quint64 holds, and the capped sum
    // still fits the qint64 below.
    constexpr quint64 beyondAny = quint64(1) << 62;
    quint64 stated = 0;
    for (quint64 index = 0; index < directory.number_entry; ++index) {
        unz_file_info64 file{};
        char name[256] = {};
        check((index == 0 ? unzGoToFirstFile(zip.get()) : unzGoToNextFile(zip.get())) == UNZ_OK);
        // A name of 256 bytes or more would be cut in the buffer, so it counts as damage; 255 is
        // the longest accepted.
        check(unzGetCurrentFileInfo64(zip.get(), &file, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
              file.size_filename < sizeof name);
        const QByteArrayView bytes(name, static_cast<qsizetype>(file.size_filename));
        entries.push_back({file.flag & nameInUtf8 ? QString::fromUtf8(bytes) : decode(bytes, CodePage::Dos852),
                           file.uncompressed_size});
        // Added so that no sum of stated sizes can overflow.
        if (!wanted || wanted(entries.back().name))
            stated = std::min(stated + std::min(file.uncompressed_size, beyondAny), beyondAny);
    }
    // Comes before the first file is written, and counts only the wanted entries.
    checkUnpackedSize(static_cast<qint64>(stated), QFileInfo(archive).size(), archive);

    QStringList names;
    for (quint64 index = 0; index < entries.size(); ++index) {
        // Moves on even for entries that are then skipped, which keeps the library's position in
        // step with index.
        check((index == 0 ? unzGoToFirstFile(zip.get()) : unzGoToNextFile(zip.get())) == UNZ_OK);
        if (wanted && !wanted(entries[index].name))
            continue;
        addSafeName(names, entries[index].name, archive);
        check(extractCurrent(zip.get(), folder + u'/' + names.back(), entries[index].size, archive));
    }
    return names;
}

} // namespace obrix::formats

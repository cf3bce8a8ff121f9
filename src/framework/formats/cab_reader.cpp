#include "framework/formats/cab.h"

#include "framework/formats/archive_names.h"
#include "framework/formats/cab_header.h"
#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"

#include <QFileInfo>
#include <cstring>
#include <map>
#include <mspack.h>

namespace obrix::formats {
namespace {

/// libmspack's way to the files. It remembers the volume read last, because the library's errors name none.
struct FileAccess : mspack_system {
    struct Handle : mspack_file {
        FileAccess& access;
        QFile volume;
    };

    FileAccess();

    static Handle& handle(mspack_file* file) { return *static_cast<Handle*>(file); }
    static mspack_file* openFile(mspack_system* self, const char* name, int mode);
    static int readVolume(mspack_file* file, void* buffer, int size);
    static int writeOutput(mspack_file* file, void* buffer, int size);
    static int seekVolume(mspack_file* file, off_t offset, int mode);
    static void ignoreMessage(mspack_file*, const char*, ...) {}

    QString lastVolume;
    std::function<void(QByteArrayView)> output;
    /// What `output` threw: no exception may pass through the library.
    std::exception_ptr failure;
};

FileAccess::FileAccess() : mspack_system{}
{
    open = openFile;
    close = [](mspack_file* file) { delete static_cast<Handle*>(file); };
    read = readVolume;
    write = writeOutput;
    seek = seekVolume;
    tell = [](mspack_file* file) -> off_t { return handle(file).volume.pos(); };
    message = ignoreMessage;
    alloc = [](mspack_system*, size_t size) { return std::malloc(size); };
    free = std::free;
    copy = [](void* from, void* to, size_t size) { std::memcpy(to, from, size); };
}

mspack_file* FileAccess::openFile(mspack_system* self, const char* name, int mode)
{
    std::unique_ptr<Handle> file(new Handle{{}, *static_cast<FileAccess*>(self), QFile(QFile::decodeName(name))});
    return mode != MSPACK_SYS_OPEN_READ || file->volume.open(QIODevice::ReadOnly) ? file.release() : nullptr;
}

int FileAccess::readVolume(mspack_file* file, void* buffer, int size)
{
    handle(file).access.lastVolume = handle(file).volume.fileName();
    return static_cast<int>(handle(file).volume.read(static_cast<char*>(buffer), size));
}

int FileAccess::writeOutput(mspack_file* file, void* buffer, int size)
{
    try {
        handle(file).access.output({static_cast<const char*>(buffer), size});
        return size;
    } catch (...) {
        handle(file).access.failure = std::current_exception();
        return -1;
    }
}

int FileAccess::seekVolume(mspack_file* file, off_t offset, int mode)
{
    QFile& volume = handle(file).volume;
    offset += mode == MSPACK_SYS_SEEK_CUR ? volume.pos() : mode == MSPACK_SYS_SEEK_END ? volume.size() : 0;
    return offset >= 0 && volume.seek(offset) ? 0 : -1;
}

QString nameOf(const mscabd_file& file)
{
    return file.attribs & MSCAB_ATTRIB_UTF_NAME ? QString::fromUtf8(file.filename) : decode(file.filename);
}

/// Volumes that continue one another form a chain. A set of another packer may be several chains of one volume each.
class SetReader {
public:
    SetReader() { ensure(library_ != nullptr, "the unpacker starts"); }
    SetReader(const SetReader&) = delete;
    ~SetReader()
    {
        for (mscabd_cabinet* chain : chains_)
            library_->close(library_, chain);
        mspack_destroy_cab_decompressor(library_);
    }

    void add(const QString& path, bool isLast)
    {
        if (hasBrokenSeal(path))
            throw FileError(path, "je poškozený.");
        mscabd_cabinet* volume = library_->open(library_, paths_.emplace_back(QFile::encodeName(path)).constData());
        if (!volume)
            throw FileError(path, "není archiv CAB nebo je poškozený.");
        chains_.push_back(volume);
        if (QFileInfo(path).size() < volume->length)
            throw FileError(path, "je neúplný.");
        QStringList names;
        for (const mscabd_file* file = volume->files; file; file = file->next)
            addSafeName(names, nameOf(*file), path);

        const bool awaited = last_ && (last_->flags & MSCAB_HDR_NEXTCAB);
        const std::vector<Listed> continued = awaited ? listedIn(volume, volume->folders) : std::vector<Listed>{};
        if (awaited != bool(volume->flags & MSCAB_HDR_PREVCAB) || (awaited && !append(volume)))
            throw FileError(path, "nepatří k této sadě svazků.");
        // Of a folder that goes on from the volume before, the unpacker keeps only the files listed there: a file
        // that begins in the rest of it and is listed in this volume alone would be left out unseen.
        const std::vector<Listed> kept = continued.empty() ? continued : listedIn(chains_.back(), nullptr);
        for (const Listed& file : continued)
            if (std::ranges::find(kept, file) == kept.end())
                throw FileError(path, "je poškozený.");
        if (isLast && (volume->flags & MSCAB_HDR_NEXTCAB))
            throw FileError(path, "chybí jeho pokračování " + decodeUtf8Or1250(volume->nextname) + ".");
        last_ = volume;
    }

    QStringList extract(const QString& folder, const PackProgress& progress)
    {
        QStringList names;
        std::vector<Entry> files;
        PackStep step;
        for (const mscabd_cabinet* chain : chains_) {
            for (mscabd_file* file = chain->files; file; file = file->next) {
                addSafeName(names, nameOf(*file), QFile::decodeName(chain->filename));
                files.push_back({file, QFile::decodeName(chain->filename)});
                step.total += file->length;
            }
        }
        qint64 packed = 0;
        for (const QByteArray& path : paths_)
            packed += QFileInfo(QFile::decodeName(path)).size();
        if (!paths_.empty())
            checkUnpackedSize(unpackedExtent(files), packed, QFile::decodeName(paths_.front()));
        for (const Entry& entry : files) {
            mscabd_file* file = entry.file;
            step.file = nameOf(*file);
            NewFile target(folder + u'/' + step.file);
            access_.output = [&](QByteArrayView bytes) {
                checkGrowth(target.size() + bytes.size(), file->length, access_.lastVolume);
                target.write(bytes);
                step.volume = access_.lastVolume;
                step.done += bytes.size();
                if (progress)
                    progress(step);
            };
            const int result = library_->extract(library_, file, "");
            if (access_.failure)
                std::rethrow_exception(access_.failure);
            if (result != MSPACK_ERR_OK || target.size() != file->length)
                throw FileError(access_.lastVolume, "je poškozený.");
            target.commit();
        }
        return names;
    }

private:
    struct Listed {
        QString name;
        quint32 offset, length;
        bool operator==(const Listed&) const = default;
    };

    /// The files of the volume's list that lie in the folder, or all of them.
    static std::vector<Listed> listedIn(const mscabd_cabinet* volume, const mscabd_folder* folder)
    {
        std::vector<Listed> files;
        for (const mscabd_file* file = volume->files; file; file = file->next)
            if (!folder || file->folder == folder)
                files.push_back({nameOf(*file), file->offset, file->length});
        return files;
    }

    struct Entry {
        mscabd_file* file;
        QString volume;
    };

    /// Puts the files of each folder in the order in which they lie there, and gives how much of the folders is to be
    /// unpacked for them: the unpacker goes through a folder once for files in that order, and from its start again
    /// for a file that begins before the end of the one before. No packer lets two files overlap.
    static qint64 unpackedExtent(std::vector<Entry>& files)
    {
        std::map<const mscabd_folder*, std::size_t> firstOf;
        for (const Entry& entry : files)
            firstOf.try_emplace(entry.file->folder, firstOf.size());
        std::ranges::stable_sort(
            files, {}, [&](const Entry& entry) { return std::pair(firstOf[entry.file->folder], entry.file->offset); });
        qint64 extent = 0, end = 0;
        const mscabd_folder* folder = nullptr;
        for (const auto& [file, volume] : files) {
            // An empty file takes nothing from its folder.
            if (file->length == 0)
                continue;
            if (std::exchange(folder, file->folder) != file->folder)
                end = 0;
            if (file->offset < end)
                throw FileError(volume, "je poškozený.");
            extent += qint64(file->offset) + file->length - end;
            end = qint64(file->offset) + file->length;
        }
        return extent;
    }

    bool append(mscabd_cabinet* volume)
    {
        if (volume->set_id != last_->set_id || volume->set_index != last_->set_index + 1 ||
            library_->append(library_, last_, volume) != MSPACK_ERR_OK)
            return false;
        chains_.pop_back();
        return true;
    }

    FileAccess access_;
    mscab_decompressor* library_ = mspack_create_cab_decompressor(&access_);
    /// The library keeps pointers into these.
    std::vector<QByteArray> paths_;
    std::vector<mscabd_cabinet*> chains_;
    mscabd_cabinet* last_ = nullptr;
};

} // namespace

QStringList unpackCab(const QStringList& volumes, const QString& folder, const PackProgress& progress)
{
    SetReader set;
    for (const QString& path : volumes)
        set.add(path, &path == &volumes.back());
    return set.extract(folder, progress);
}

} // namespace obrix::formats

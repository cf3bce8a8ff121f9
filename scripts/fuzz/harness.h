#pragma once

// What the harnesses share. Each harness hands libFuzzer's input to one reader of outside files: the errors that the
// reader is documented to throw are its answer to a damaged file, and anything else (a sanitizer's report, another
// exception, a broken promise of the reader) is a finding.

#include "framework/values/errors.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace obrix::fuzz {

/// A folder of the process's own, emptied before each input.
inline QString freshFolder()
{
    static const QTemporaryDir root;
    QDir folder(root.path() + "/input");
    folder.removeRecursively();
    if (!QDir().mkpath(folder.path()))
        std::abort();
    return folder.path();
}

inline QString writeFile(const QString& folder, const QString& name, QByteArrayView bytes)
{
    const QString path = folder + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
    return path;
}

/// An input that stands for several files holds them one after another, each ended by this mark.
constexpr QByteArrayView separator = "\n@@@@\n";

inline std::vector<QByteArray> pieces(const std::uint8_t* data, std::size_t size, std::size_t most)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<QByteArray> files;
    qsizetype at = 0;
    while (files.size() + 1 < most) {
        const qsizetype end = input.indexOf(separator, at);
        if (end < 0)
            break;
        files.emplace_back(input.sliced(at, end - at).toByteArray());
        at = end + separator.size();
    }
    files.emplace_back(input.sliced(at).toByteArray());
    return files;
}

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
}

/// A refusal is the reader's answer. FUZZ_SHOW=1 prints it, to see how far the seeds get.
inline void refused(const std::exception& error)
{
    if (qEnvironmentVariableIsSet("FUZZ_SHOW"))
        std::fprintf(stderr, "refused: %s\n", error.what());
}

/// A broken promise of the reader: reported like a sanitizer's finding.
inline void require(bool holds)
{
    if (!holds)
        std::abort();
}

/// Runs an unpacker that writes into a folder of its own beside the archives, which it must not leave: what it gives
/// are the bare names of the files it wrote there.
inline void requireUnpacked(const std::function<QStringList(const QString& target)>& unpack, const QString& folder)
{
    const QStringList archives = QDir(folder).entryList(QDir::Files);
    const QString target = folder + "/unpacked";
    require(QDir().mkpath(target));
    try {
        for (const QString& name : unpack(target))
            require(!name.contains(u'/') && QFileInfo(target + u'/' + name).isFile());
    } catch (const FileError& error) {
        refused(error);
    }
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    require(left.size() == archives.size() + 1);
}

/// Qt wants an application object for its fonts and before some of its classes are used.
inline void startQt()
{
    static int count = 1;
    static char name[] = "fuzz";
    static char* arguments[] = {name, nullptr};
    static const QCoreApplication application(count, arguments);
}

} // namespace obrix::fuzz

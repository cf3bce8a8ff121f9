#pragma once

#include "framework/formats/files.h"
#include "framework/values/errors.h"

#include <QRandomGenerator>
#include <functional>

namespace obrix::test {

/// Damages the file in many ways, one at a time, and counts how often `read` refuses it with a FileError. Any other
/// exception fails the test.
inline int refusedMutations(const QString& path, int rounds, const std::function<void()>& read)
{
    const QByteArray sound = formats::readBytes(path);
    const auto store = [&](const QByteArray& bytes) {
        QFile file(path);
        formats::openExisting(file, QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    };
    QRandomGenerator random(1);
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        QByteArray damaged = sound;
        for (int count = 0; count <= round % 3; ++count)
            damaged[random.bounded(round % 2 ? sound.size() : std::min<qsizetype>(sound.size(), 128))] =
                static_cast<char>(random.bounded(256));
        store(round % 10 == 0 ? sound.first(random.bounded(sound.size())) : damaged);
        try {
            read();
        } catch (const FileError&) {
            ++refused;
        }
    }
    store(sound);
    return refused;
}

} // namespace obrix::test

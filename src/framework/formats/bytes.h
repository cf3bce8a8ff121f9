/*
 * Reads numbers of either byte order at a place in a byte view, and builds binary records by
 * chained appending.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

// Numbers in binary files.
namespace obrix::formats {

template <class T>
T littleEndianAt(QByteArrayView bytes, qsizetype position)
{
    // The caller must make sure that all bytes of T lie within the view.
    return qFromLittleEndian<T>(bytes.sliced(position, sizeof(T)).data());
}

template <class T>
T bigEndianAt(QByteArrayView bytes, qsizetype position)
{
    return qFromBigEndian<T>(bytes.sliced(position, sizeof(T)).data());
}

/// Builds a binary record. Numbers are little-endian: `Bytes().u16(row).u16(column).raw(text)`.
class Bytes : public QByteArray {
public:
    Bytes& u8(qint64 number) { return put(static_cast<quint8>(number)); }
    // Higher bits are dropped without notice, so u16(65537) writes 1: callers check ranges and
    // lengths beforehand.
    Bytes& u16(qint64 number) { return put(qToLittleEndian(static_cast<quint16>(number))); }
    Bytes& u32(qint64 number) { return put(qToLittleEndian(static_cast<quint32>(number))); }
    Bytes& u64(qint64 number) { return put(qToLittleEndian(number)); }
    Bytes& bigEndian32(qint64 number) { return put(qToBigEndian(static_cast<quint32>(number))); }
    Bytes& zeros(qsizetype count) { return raw(QByteArray(count, '\0')); }
    Bytes& raw(QByteArrayView bytes)
    {
        append(bytes);
        return *this;
    }

private:
    template <class T>
    Bytes& put(T number)
    {
        // The view points at the local number, which is enough because the bytes are copied before
        // the return.
        return raw({reinterpret_cast<const char*>(&number), sizeof number});
    }
};

} // namespace obrix::formats

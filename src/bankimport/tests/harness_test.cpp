// Runs the readers' fuzzing harness over damaged copies of every sample: each is read or refused, never more.
#include "bankimport/fuzz/statement_readers.cpp"
#include "bankimport/tests/samples.h"

#include <gtest/gtest.h>

#include <QDir>

namespace obrix::bankimport {
namespace {

void feed(const QByteArray& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

TEST(Harness, EverySampleCutOrDamagedIsReadOrRefused)
{
    const QDir samples(QFileInfo(samplePath("csob.gpc")).path());
    const QStringList names = samples.entryList(QDir::Files);
    ASSERT_GE(names.size(), 15);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray whole = formats::readBytes(samples.filePath(name));
        feed(whole);
        for (qsizetype cut = 0; cut < whole.size(); cut += 13)
            feed(whole.left(cut));
        for (qsizetype at = 0; at < whole.size(); at += 29) {
            QByteArray damaged = whole;
            for (const char byte : {'\0', '"', ';', ',', '\r', '9', char(0xC5), '~', '?', ':'}) {
                damaged[at] = byte;
                feed(damaged);
            }
        }
    }
}

} // namespace
} // namespace obrix::bankimport

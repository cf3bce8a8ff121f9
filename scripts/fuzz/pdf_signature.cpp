// A signing certificate as a user names it, followed by the PDF it signs.
#include "harness.h"

#include "framework/formats/pdf_signature.h"

using namespace obrix;

// Signs the input's PDF with its certificate and accepts two outcomes: a file that begins with the
// PDF's unchanged bytes, or a SigningError; any other exception escapes as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<QByteArray> files = fuzz::pieces(data, size, 2);
    // Without a separator the whole input is the certificate and the PDF is empty, which any
    // result starts with.
    const QByteArray pdf = files.size() > 1 ? files[1] : QByteArray();
    const formats::PdfSigner signer{.certificate = files[0],
                                    .password = "tajné",
                                    .permissions = 1,
                                    .name = "Fuzz",
                                    .time = QDateTime(QDate(2012, 1, 5), QTime(10, 30), Qt::UTC)};
    try {
        const QByteArray signedFile = formats::signPdf(pdf, signer);
        fuzz::require(signedFile.startsWith(pdf) && signedFile.endsWith("%%EOF\n"));
    } catch (const formats::SigningError& error) {
        fuzz::refused(error);
    }
    return 0;
}

/*
 * Signs small PDF files with signPdf and checks the result in two ways: by the report of
 * test::pdfsig, and by searching the bytes of the file. The fixture holds a one-page file and a
 * complete signer; a test changes only the fields it is about and signs again. Refusals go through
 * one helper that turns the thrown SigningError into its reason, so those tests compare reasons
 * and not messages.
 */
#include "framework/formats/files.h"
#include "framework/formats/pdf_signature.h"
#include "support/core/certificate.h"
#include "support/core/files.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTimeZone>
#include <gmock/gmock.h>

namespace obrix::formats {
namespace {

using namespace testing;
using Reason = SigningError::Reason;

QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter is destroyed before the writer, and both before the buffer is read. The
        // writer completes the file only when painting ends, so without this inner scope the
        // returned bytes would lack their end.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(200, 200, "Faktura 212001");
    }
    return buffer.data();
}

/// A one-page file of another writer, with `page` among the keys of its page.
QByteArray handMadePdf(const QByteArray& page)
{
    const QByteArray objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                  "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R" + page + ">>",
                                  "<< /Length 0 >>\nstream\n\nendstream"};
    // The lone opening parenthesis stands in a comment, so a reader that took it for the start of
    // a string would run on into the objects.
    QByteArray pdf = "%PDF-1.4\n% (a comment, and a string's parenthesis\n";
    QByteArray table = "xref\n0 5\n0000000000 65535 f \n";
    for (int i = 0; i < 4; ++i) {
        // The offset is noted before the object is appended, so it points at the object's number.
        // Padded to ten digits, each entry is 20 bytes long, as the table's format demands.
        table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Size 5 counts the four objects and the free entry 0.
    return pdf + table + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF";
}

// The signer is not const, so that a test can alter it; each test gets a fresh one.
struct PdfSignature : Test {
    const test::TempFolder folder;
    const QByteArray pdf = onePagePdf();
    PdfSigner signer{.certificate = test::makePfx(),
                     .password = "tajné",
                     .permissions = 1,
                     .name = "Eva Účetní",
                     .contact = "eva@firma.cz",
                     .location = "Brno",
                     .reason = "Faktura",
                     .time = QDateTime(QDate(2012, 1, 5), QTime(10, 30), QTimeZone(3600))};

    QString judged(const QByteArray& file) { return test::pdfsig(folder.write("a.pdf", file)); }

    // An empty argument stands for the fixture's own file, so an empty file cannot be tried
    // through this helper.
    Reason refusal(const QByteArray& file = {})
    {
        try {
            signPdf(file.isEmpty() ? pdf : file, signer);
        } catch (const SigningError& error) {
            return error.reason();
        }
        // The failure has to be recorded here, because the reason returned below would satisfy a
        // test that expects Document.
        ADD_FAILURE() << "signed";
        return Reason::Document;
    }
};

TEST_F(PdfSignature, signsTheWholeFileAsAnIncrementalUpdate)
{
    const QByteArray signedFile = signPdf(pdf, signer);
    EXPECT_TRUE(signedFile.startsWith(pdf));
    const QString judgement = judged(signedFile);
    // The signer's time is 10:30 at one hour ahead of UTC, which the report gives as 09:30.
    EXPECT_THAT(judgement.toStdString(),
                AllOf(HasSubstr("adbe.pkcs7.detached"), HasSubstr("SHA-256"), HasSubstr("Total document signed"),
                      HasSubstr("Signature is Valid."), HasSubstr("Eva Účetní"),
                      HasSubstr("Signing Time: Jan 05 2012 09:30:00")));
    // The texts are hexadecimal UTF-16 behind the mark FEFF: 0042 is the B of Brno, 0046 the F of
    // Faktura. The space after "/P 1" keeps a value such as 10 from matching.
    EXPECT_THAT(signedFile.toStdString(), AllOf(HasSubstr("/SigFlags 3"), HasSubstr("/DocMDP"), HasSubstr("/P 1 "),
                                                HasSubstr("/M (D:20120105103000+01'00')"),
                                                HasSubstr("/Location <FEFF0042"), HasSubstr("/Reason <FEFF0046"),
                                                HasSubstr("/ContactInfo <FEFF0065"), HasSubstr("/Name <FEFF0045")));
}

TEST_F(PdfSignature, findsThePageWhateverItsAnnotations)
{
    // The page has no list of annotations, an empty one, or an empty one with a space inside and
    // another key behind it.
    for (const QByteArray& page : {QByteArray(), QByteArray("/Annots[]"), QByteArray("/Annots [ ]/Rotate 0")}) {
        const QByteArray signedFile = signPdf(handMadePdf(page), signer);
        EXPECT_THAT(judged(signedFile).toStdString(),
                    AllOf(HasSubstr("Signature is Valid."), HasSubstr("Total document signed")))
            << page.toStdString();
        // The file's own objects end at number 4, so object 6 is one that signing added.
        EXPECT_THAT(signedFile.toStdString(), ContainsRegex("/Annots \\[ *6 0 R\\]")) << page.toStdString();
    }
}

TEST_F(PdfSignature, aChangedByteBreaksTheSignature)
{
    QByteArray signedFile = signPdf(pdf, signer);
    const qsizetype text = signedFile.indexOf("/Producer");
    ASSERT_GT(text, 0);
    // Turns /Producer into /PXoducer. The length stays the same, so all offsets still hold and
    // only the signed content differs.
    signedFile[text + 2] = 'X';
    EXPECT_THAT(judged(signedFile).toStdString(),
                AnyOf(HasSubstr("Signature is Invalid."), HasSubstr("Digest Mismatch.")));
    EXPECT_THAT(judged(pdf).toStdString(), HasSubstr("does not contain any signatures"));
}

TEST_F(PdfSignature, anOrdinarySignatureAndAnOldCertificateFile)
{
    signer.permissions = 0;
    signer.certificate = test::makePfx({.legacy = true});
    const QByteArray signedFile = signPdf(pdf, signer);
    EXPECT_THAT(judged(signedFile).toStdString(), HasSubstr("Signature is Valid."));
    EXPECT_THAT(signedFile.toStdString(), Not(HasSubstr("/DocMDP")));
}

TEST_F(PdfSignature, aSignedFileIsNotSignedAgain)
{
    // Reading it goes through both cross-reference tables, and finds the form of the first signature.
    EXPECT_EQ(refusal(signPdf(pdf, signer)), Reason::Document);
}

TEST_F(PdfSignature, refusesCertificatesThatDoNotServe)
{
    const QByteArray good = signer.certificate;
    signer.password = "jiné";
    EXPECT_EQ(refusal(), Reason::Password);
    signer.password = "tajné";
    // The right password is back by now, so these refusals come from the certificate data alone.
    for (const QByteArray& bad : {QByteArray(), QByteArray("-----BEGIN CERTIFICATE-----"), good.first(good.size() / 2),
                                  test::makePfx({.withoutKey = true})}) {
        signer.certificate = bad;
        EXPECT_EQ(refusal(), Reason::Certificate) << bad.size();
    }
}

TEST_F(PdfSignature, refusesFilesItDoesNotKnow)
{
    // The header line is 9 bytes long, so startxref 9 points exactly at "1 0 obj": the offset is
    // right, but an object stands there and no table.
    const QByteArray xrefStream = "%PDF-1.5\n1 0 obj\n<< /Type /XRef >>\nendobj\nstartxref\n9\n%%EOF\n";
    // None of these is empty, which the helper would replace with the good file. The last one is a
    // sound file whose end mark lies 2000 spaces before the end.
    for (const QByteArray& bad : {QByteArray("not a pdf"), xrefStream, pdf.first(pdf.size() - 40),
                                  QByteArray(pdf).replace("/Root", "/Xoot"), pdf + QByteArray(2000, ' ')})
        EXPECT_EQ(refusal(bad), Reason::Document) << bad.right(60).toStdString();
}

} // namespace
} // namespace obrix::formats

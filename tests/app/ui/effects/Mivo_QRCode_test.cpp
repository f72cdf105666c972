// The QR symbols read back by a real decoder: each kind's payload, rendered from the
// symbol's SVG by rsvg-convert at several sizes, decodes with zbarimg to the text the
// data gives, card fields holding ';', ':', ',', line breaks and accents included.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/ui/effects/Mivo_QRCode.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"

namespace {

// One contact serves three card formats that treat it differently. The colon in the title is
// escaped for kind 0 but left plain in kind 2, and the line break in the address becomes a space
// in kinds 0 and 1 but a written-out \n in kind 2.
QRCODE_CONTACT Contact()
{
    QRCODE_CONTACT c;
    c.strFirstName = "Zoë";
    c.strLastName = "O'Brien; Jr.";
    c.strTitle = "Head: Design";
    c.strCompany = "Cut, Fold & Co";
    c.strPhoneWork = "+1 555 0100";
    c.strPhoneCell = "+1 555 0199";
    c.strEmail = "zoe@example.org";
    c.strAddress = "12 Rue de l'Église\nApt 3";
    c.strCity = "Montréal";
    c.strState = "QC";
    c.strZip = "H2X 1Y4";
    c.strCountry = "Canada";
    c.strWebsite = "https://example.org/a;b";
    return c;
}

// The kind goes into nKind; the expected text is the exact payload, where "\\;" in the source
// means a backslash and a semicolon.
struct PayloadCase {
    int kind;
    const char* expected;
};

TEST(QRCodeTest, EveryKindDecodesToItsPayload)
{
    int status = 0;
    // The && makes the status nonzero when either tool is missing, and the test is then skipped
    // instead of failing.
    mivora_test::RunCommand("command -v zbarimg && command -v rsvg-convert", &status);
    if (status != 0)
        GTEST_SKIP() << "zbarimg (zbar-tools) or rsvg-convert (librsvg2-bin) is not installed";
    QRCODE_DATA data;
    // All fields are filled before the loop, so a kind that picked up another kind's field would
    // show a different payload.
    data.BizCard = data.MeCard = data.VCard = Contact();
    data.strEmailAddress = "zoe@example.org";
    data.strEmailMessage = "See you at 5, ok?";
    data.strLatitude = "45.5017";
    data.strLongitude = "-73.5673";
    data.strText = "Plain text: ümlaut, ; and 日本";
    data.strSmsNumber = "+15550100";
    data.strSmsMessage = "On my way";
    data.strPhone = "+1 555 0100";
    data.strUrl = "www.x.org";
    // The formats do not carry the same fields. Kind 0 leaves out the cell phone, country and
    // website; kind 1 leaves out the title, company and cell phone; kind 2 writes the cell phone
    // as the HOME number. Its REV line is a fixed text, so the payload does not depend on the
    // clock.
    const PayloadCase cases[] = {
        {0, "BIZCARD:N:Zoë;X:O'Brien\\; Jr.;T:Head\\: Design;C:Cut\\, Fold & Co;A:12 Rue de l'Église Apt 3,Montréal,QC "
            "H2X 1Y4;B:+1 555 0100;E:zoe@example.org;;"},
        {1, "MECARD:N:Zoë O'Brien\\; Jr.;TEL:+1 555 0100;ADR:12 Rue de l'Église Apt 3,Montréal,QC,H2X 1Y4,Canada;"
            "EMAIL:zoe@example.org;URL:https\\://example.org/a\\;b;;"},
        {2, "BEGIN:VCARD\nVERSION:3.0\nN:O'Brien\\; Jr.;Zoë;;\nFN:Zoë O'Brien\\; Jr.\nORG:Cut\\, Fold & Co\n"
            "TITLE:Head: Design\nTEL;TYPE=WORK,VOICE:+1 555 0100\nTEL;TYPE=HOME,VOICE:+1 555 0199\n"
            "ADR;TYPE=WORK,PREF:;;12 Rue de l'Église\\nApt 3;Montréal;QC;H2X 1Y4;Canada\n"
            "LABEL;TYPE=WORK,PREF:12 Rue de l'Église\\nApt 3\\nMontréal\\,QC H2X 1Y4\\nCanada\n"
            "EMAIL:zoe@example.org\nURL:https://example.org/a\\;b\nREV:2008-04-24T19:52:43Z\nEND:VCARD"},
        {3, "mailto:zoe@example.org?body=See%20you%20at%205%2C%20ok%3F"},
        {4, "geo:45.5017:-73.5673"},
        {5, "Plain text: ümlaut, ; and 日本"},
        {6, "sms:+15550100:On my way"},
        {7, "tel:+1 555 0100"},
        {8, "http://www.x.org"},
    };
    mivora_test::TempDir dir;
    for (const PayloadCase& c : cases) {
        SCOPED_TRACE(c.kind);
        data.nKind = c.kind;
        std::string payload, svg;
        ASSERT_TRUE(Mivo_QRMakePayload(data, &payload));
        // Comparing the payload first separates a formatting error from one in drawing or decoding
        // the symbol.
        EXPECT_EQ(payload, c.expected);
        ASSERT_TRUE(Mivo_QRMakeSvg(data, &svg));
        const std::string svgFile = dir.File("qr.svg");
        // The temporary stream is destroyed at the end of this statement, which flushes the file
        // before rsvg-convert reads it.
        std::ofstream(svgFile) << svg;
        for (int width : {150, 420}) {
            SCOPED_TRACE(width);
            const std::string png = dir.File("qr" + std::to_string(width) + ".png");
            mivora_test::RunCommand("rsvg-convert -w " + std::to_string(width) + " -o '" + png + "' '" + svgFile + "'",
                                    &status);
            // The same status variable is reused by each command, so it has to be checked before
            // the next one runs.
            ASSERT_EQ(status, 0);
            // The bytes as encoded: no guess at their character set.
            const std::string out = dir.File("decoded.txt");
            const std::string said =
                mivora_test::RunCommand("zbarimg --nodbus --quiet --raw -Sbinary '" + png + "' > '" + out + "'", &status);
            ASSERT_EQ(status, 0) << said;
            // Binary mode and stream-buffer iterators keep every byte, including the spaces and
            // line breaks that formatted reading would skip.
            std::ifstream in(out, std::ios::binary);
            const std::string decoded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(decoded, payload);
        }
    }
}

TEST(QRCodeTest, UrlsKeepTheirSchemeAndLongFieldsAreCutAtACharacter)
{
    QRCODE_DATA data;
    std::string text;
    // nKind is not set yet, so these cases rely on the default kind being the URL one. The scheme
    // is matched without regard to case and kept as typed, while "htt", shorter than any scheme,
    // gets the prefix like a bare host name.
    for (const auto& [typed, expected] : {std::pair<const char*, const char*>{"www.x.org", "http://www.x.org"},
                                          {"HTTP://x", "HTTP://x"},
                                          {"https://x", "https://x"},
                                          {"htt", "http://htt"}}) {
        data.strUrl = typed;
        ASSERT_TRUE(Mivo_QRMakePayload(data, &text));
        EXPECT_EQ(text, expected);
    }
    // 510 bytes, then a two-byte character across the limit: the cut keeps it whole out.
    data.nKind = 5;
    // The accented letter takes bytes 511 and 512, so a cut after 511 bytes would leave half of
    // it. The result therefore drops back to the 510 letters before it.
    data.strText = std::string(510, 'a') + "é" + "tail";
    ASSERT_TRUE(Mivo_QRMakePayload(data, &text));
    EXPECT_EQ(text, std::string(510, 'a'));
    // The kinds run from 0 to 8, so 9 yields no payload.
    data.nKind = 9;
    EXPECT_FALSE(Mivo_QRMakePayload(data, &text));
    // More than the largest symbol holds: no symbol.
    data.nKind = 2;
    // Even if each field is cut to 511 bytes, eight of them give 4088, more than the 2953 bytes
    // the largest QR symbol can hold.
    for (std::string* field : {&data.VCard.strFirstName, &data.VCard.strLastName, &data.VCard.strTitle,
                               &data.VCard.strCompany, &data.VCard.strAddress, &data.VCard.strCity,
                               &data.VCard.strState, &data.VCard.strCountry})
        *field = std::string(600, 'y');
    std::string svg;
    EXPECT_FALSE(Mivo_QRMakeSvg(data, &svg));
    // The string started empty, so this shows that a failed call leaves no partial SVG behind.
    EXPECT_TRUE(svg.empty());
}

}  // namespace

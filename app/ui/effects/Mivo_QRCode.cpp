/*
 * Turns the fields of one chosen kind into the text a QR symbol carries, and that text into an SVG
 * drawing. Each field is first cut to the length limit, then escaped or percent-encoded where its
 * format needs it, and only then joined with the format's own separators. The SVG function builds
 * the payload through the payload function, so both accept the same kinds.
 */
#include "app/ui/effects/Mivo_QRCode.h"

#include <qrcodegen.hpp>

#include <cstdio>
#include <exception>

namespace {

// At most QV_QR_FIELD_MAX bytes, never ending inside a UTF-8 character.
std::string Cut(const std::string& s)
{
    if (s.size() <= QV_QR_FIELD_MAX)
        return s;
    // Since s is longer than n, s[n] is a valid first byte left out. While it is a continuation
    // byte (binary 10xxxxxx) the cut would split a character, so n steps back. With a two-byte "é"
    // at 510 and 511, s[511] is a continuation byte, n becomes 510 and the whole "é" is dropped.
    size_t n = QV_QR_FIELD_MAX;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

// A backslash before each of the special characters; a line break (LF, CR or CRLF)
// becomes the given text.
std::string Escape(const std::string& field, const char* specials, const char* lineBreak)
{
    std::string out;
    // Cutting comes before escaping, so a backslash is never parted from its character; the result
    // may therefore be longer than the limit.
    const std::string s = Cut(field);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r' || c == '\n') {
            // Skips the LF of a CRLF pair, so the pair gives one line break text and not two.
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            out += lineBreak;
            continue;
        }
        for (const char* p = specials; *p; ++p)
            if (c == *p)
                out += '\\';
        out += c;
    }
    return out;
}

// BIZCARD and meCard: '\', ';', ':' and ',' escaped; a line break is a space.
std::string CardEscape(const std::string& field)
{
    return Escape(field, "\\;:,", " ");
}

// vCard 3.0 values: '\', ';' and ',' escaped, a line break written as "\n".
std::string VCardEscape(const std::string& field)
{
    return Escape(field, "\\;,", "\\n");
}

// For the query of a mailto address: every byte but the unreserved ones as %XX.
std::string PercentEncode(const std::string& s)
{
    std::string out;
    // The bytes are taken as unsigned char: a negative char would be widened to eight hex digits
    // and no longer fit the buffer. "é" becomes "%C3%A9".
    for (unsigned char c : Cut(s)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += char(c);
        } else {
            // Holds exactly the percent sign, two digits and the closing zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string BizCard(const QRCODE_CONTACT& c)
{
    // The ';' and ',' written here are separators and stay bare, while those inside a field get a
    // backslash: the city "A,B" comes out as "A\,B" and still reads as one part.
    auto e = CardEscape;
    return "BIZCARD:N:" + e(c.strFirstName) + ";X:" + e(c.strLastName) + ";T:" + e(c.strTitle) + ";C:" +
           e(c.strCompany) + ";A:" + e(c.strAddress) + "," + e(c.strCity) + "," + e(c.strState) + " " + e(c.strZip) +
           ";B:" + e(c.strPhoneWork) + ";E:" + e(c.strEmail) + ";;";
}

std::string MeCard(const QRCODE_CONTACT& c)
{
    auto e = CardEscape;
    return "MECARD:N:" + e(c.strFirstName) + " " + e(c.strLastName) + ";TEL:" + e(c.strPhoneWork) + ";ADR:" +
           e(c.strAddress) + "," + e(c.strCity) + "," + e(c.strState) + "," + e(c.strZip) + "," + e(c.strCountry) +
           ";EMAIL:" + e(c.strEmail) + ";URL:" + e(c.strWebsite) + ";;";
}

std::string VCard(const QRCODE_CONTACT& c)
{
    // N and ADR are structured values whose bare ';' divides the parts. LABEL is a single text
    // value, so the comma and line breaks joining its parts are written already escaped.
    auto e = VCardEscape;
    return "BEGIN:VCARD\nVERSION:3.0\nN:" + e(c.strLastName) + ";" + e(c.strFirstName) + ";;\nFN:" +
           e(c.strFirstName) + " " + e(c.strLastName) + "\nORG:" + e(c.strCompany) + "\nTITLE:" + e(c.strTitle) +
           "\nTEL;TYPE=WORK,VOICE:" + e(c.strPhoneWork) + "\nTEL;TYPE=HOME,VOICE:" + e(c.strPhoneCell) +
           "\nADR;TYPE=WORK,PREF:;;" + e(c.strAddress) + ";" + e(c.strCity) + ";" + e(c.strState) + ";" +
           e(c.strZip) + ";" + e(c.strCountry) + "\nLABEL;TYPE=WORK,PREF:" + e(c.strAddress) + "\\n" + e(c.strCity) +
           "\\," + e(c.strState) + " " + e(c.strZip) + "\\n" + e(c.strCountry) + "\nEMAIL:" + e(c.strEmail) +
           "\nURL:" + e(c.strWebsite) + "\nREV:2008-04-24T19:52:43Z\nEND:VCARD";
}

bool StartsWithHttp(const std::string& s)
{
    // Keeps the loop below inside the string. Setting bit 0x20 makes a capital letter small, so
    // "HTTP" matches as well, and "https" passes because only four letters are compared.
    if (s.size() < 4)
        return false;
    const char* http = "http";
    for (int i = 0; i < 4; ++i)
        if ((s[size_t(i)] | 0x20) != http[i])
            return false;
    return true;
}

}  // namespace

bool Mivo_QRMakePayload(const QRCODE_DATA& data, std::string* pText)
{
    std::string text;
    switch (data.nKind) {
    case 0:
        text = BizCard(data.BizCard);
        break;
    case 1:
        text = MeCard(data.MeCard);
        break;
    case 2:
        text = VCard(data.VCard);
        break;
    case 3:
        // The message goes with the address as the mail's body.
        text = "mailto:" + Cut(data.strEmailAddress);
        if (!data.strEmailMessage.empty())
            text += "?body=" + PercentEncode(data.strEmailMessage);
        break;
    case 4:
        text = "geo:" + Cut(data.strLatitude) + ":" + Cut(data.strLongitude);
        break;
    case 5:
        text = Cut(data.strText);
        break;
    case 6:
        text = "sms:" + Cut(data.strSmsNumber) + ":" + Cut(data.strSmsMessage);
        break;
    case 7:
        text = "tel:" + Cut(data.strPhone);
        break;
    case 8:
        text = StartsWithHttp(data.strUrl) ? Cut(data.strUrl) : "http://" + Cut(data.strUrl);
        break;
    default:
        // Leaves before the output is written, so the caller's text keeps its old value.
        return false;
    }
    // A null pText is allowed and just tests whether the kind is known.
    if (pText)
        *pText = text;
    return true;
}

bool Mivo_QRMakeSvg(const QRCODE_DATA& data, std::string* pSvg)
{
    std::string payload;
    if (!pSvg || !Mivo_QRMakePayload(data, &payload))
        return false;
    try {
        // LOW is the minimum: the library raises the level when the text still fits the same
        // symbol size. A text too long for the largest symbol makes it throw, which the handler
        // below turns into false.
        const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeText(payload.c_str(), qrcodegen::QrCode::Ecc::LOW);
        constexpr int kBorder = 4;
        const int size = qr.getSize();
        // The box is counted in modules, with the border on both sides. The smallest symbol has 21
        // modules, giving a box of 29, and its module (0, 0) is drawn at 4,4.
        const int box = size + 2 * kBorder;
        std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                          "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
        svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 " + std::to_string(box) + " " +
               std::to_string(box) + "\" stroke=\"none\">\n";
        svg += "\t<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n\t<path d=\"";
        bool first = true;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (qr.getModule(x, y)) {
                    if (!first)
                        svg += ' ';
                    first = false;
                    // Moves to the module's corner, then goes right, down and left by one and
                    // closes the square.
                    svg += "M" + std::to_string(x + kBorder) + "," + std::to_string(y + kBorder) + "h1v1h-1z";
                }
        svg += "\" fill=\"#000000\"/>\n</svg>\n";
        *pSvg = svg;
        // The flag that places the spaces also tells whether at least one dark module was drawn.
        return !first;
    } catch (const std::exception&) {
        // The payload is longer than the largest symbol holds.
        pSvg->clear();
        return false;
    }
}

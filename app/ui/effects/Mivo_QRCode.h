#pragma once
// The texts a QR symbol carries for each kind of data (contact cards, e-mail, places,
// text, SMS, telephone, web addresses) and the symbol itself as SVG text.

#include <string>

// The fields of a contact card, UTF-8.
struct QRCODE_CONTACT {
    std::string strFirstName, strLastName, strTitle, strCompany, strPhoneWork, strPhoneCell, strEmail, strAddress,
        strCity, strState, strZip, strCountry, strWebsite;
};

// The data of every kind, the kind chosen (0 BIZCARD, 1 meCard, 2 vCard, 3 e-mail,
// 4 location, 5 text, 6 SMS, 7 telephone, 8 URL) and the size of the symbol in inches.
struct QRCODE_DATA {
    QRCODE_CONTACT BizCard, MeCard, VCard;
    std::string strEmailAddress, strEmailMessage;
    std::string strLatitude, strLongitude;
    std::string strText;
    std::string strSmsNumber, strSmsMessage;
    std::string strPhone;
    std::string strUrl;
    double fWidth = 1.0, fHeight = 1.0;
    int nKind = 8;
};

// The longest a field is taken, in bytes; a longer one is cut before the character
// that would cross it.
constexpr size_t QV_QR_FIELD_MAX = 511;

// The payload text of the chosen kind; false for a kind outside 0 to 8. Card fields
// are escaped as their format asks, so ';', ':', ',' and line breaks stay data.
bool Mivo_QRMakePayload(const QRCODE_DATA& data, std::string* pText);
// The symbol of the payload (error correction low or better, four modules of quiet
// zone) as SVG text: a white square of the whole view box, then one path of a unit
// square per dark module. False when the payload does not fit a symbol.
bool Mivo_QRMakeSvg(const QRCODE_DATA& data, std::string* pSvg);

/*
 * Writes PDF files through PoDoFo, with a document writer that owns the file in memory and a page
 * writer that draws on one page at a time. The order is BeginDocument, BeginPage, drawing,
 * EndPage, EndDocument; a page must end before its document, because its painter writes into a
 * page the document owns. Drawing calls go to whatever m_pContent is, the page or an open soft
 * mask, and do nothing when it is null. Images are first added to the document under a name and
 * then drawn by that name.
 */
#include "app/files/pdf/CQV_PdfWriter.h"

#include <podofo/podofo.h>
#include <utf8cpp/utf8.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"

using namespace PoDoFo;

bool CQV_PdfPageWriter::IsJpegPath(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    // A slash after the last dot means the dot belongs to a folder, so "a.jpg/scan" is not a JPEG
    // path, while "scan.JPG" is.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "jpg" || ext == "jpeg";
}

CQV_PdfDocumentWriter::CQV_PdfDocumentWriter() = default;

CQV_PdfDocumentWriter::~CQV_PdfDocumentWriter()
{
    // A document still open is written to its path here; call Abandon first to drop it instead.
    EndDocument();
}

bool CQV_PdfDocumentWriter::BeginDocument(const std::string& path)
{
    // A document still open is saved before the new one starts, even if the new path is then
    // refused.
    EndDocument();
    if (path.empty() || !utf8::is_valid(path.begin(), path.end()))
        return false;
    try {
        m_pWriter = new PdfMemDocument();
        // Starts at the lower version; the code that adds a soft mask raises it.
        m_pWriter->SetPdfVersion(ePdfVersion_1_3);
    } catch (const PdfError&) {
        delete m_pWriter;
        m_pWriter = nullptr;
        return false;
    }
    m_Path = path;
    return true;
}

bool CQV_PdfDocumentWriter::EndDocument()
{
    if (!m_pWriter)
        return false;
    bool ok = false;
    try {
        // Written in memory, then to a temporary file renamed into place, so that a
        // failed write leaves the user's earlier file as it was.
        PdfRefCountedBuffer buffer;
        PdfOutputDevice device(&buffer);
        m_pWriter->Write(&device);
        ok = QV_WriteWholeFile(CQV_Path(m_Path.c_str()), buffer.GetBuffer(), device.GetLength(), true);
    } catch (const PdfError&) {
        ok = false;
    }
    // The images belong to this document, so they go before it does, and their names cannot be
    // found in the next one.
    m_Images.clear();
    delete m_pWriter;
    m_pWriter = nullptr;
    return ok;
}

void CQV_PdfDocumentWriter::Abandon()
{
    // Nothing is written, and with m_pWriter null a later EndDocument or the destructor has
    // nothing to save.
    m_Images.clear();
    delete m_pWriter;
    m_pWriter = nullptr;
}

CQV_PdfPageWriter::CQV_PdfPageWriter() = default;

CQV_PdfPageWriter::~CQV_PdfPageWriter()
{
    EndPage();
}

bool CQV_PdfPageWriter::BeginPage(double width, double height)
{
    EndPage();
    if (!m_pWriter || !m_pWriter->m_pWriter)
        return false;
    try {
        m_pPage = m_pWriter->m_pWriter->CreatePage(PdfRect(0, 0, width, height));
        m_pContent = std::make_unique<PdfPainter>();
        m_pContent->SetPrecision(4);
        m_pContent->SetPage(m_pPage);
    } catch (const PdfError&) {
        m_pContent.reset();
        m_pPage = nullptr;
        return false;
    }
    return true;
}

void CQV_PdfPageWriter::EndPage()
{
    // m_pPageContent is set just while a mask is open. Closing the mask first puts the page's own
    // painter back in m_pContent, so that it is the one finished below.
    if (m_pPageContent)
        EndSoftMask();
    if (m_pContent) {
        try {
            m_pContent->FinishPage();
        } catch (const PdfError&) {
        }
        m_pContent.reset();
    }
    m_pPage = nullptr;
}

bool CQV_PdfPageWriter::BeginSoftMask()
{
    // One mask can be open at a time, since there is a single place to keep the page's painter.
    if (!m_pContent || !m_pPage || m_pPageContent || !m_pWriter || !m_pWriter->m_pWriter)
        return false;
    try {
        // The group takes the page's media box, so drawing in the mask uses the same coordinates
        // as the page.
        auto group = std::make_unique<PdfXObject>(m_pPage->GetMediaBox(), m_pWriter->m_pWriter);
        PdfDictionary transparency;
        transparency.AddKey("Type", PdfName("Group"));
        transparency.AddKey("S", PdfName("Transparency"));
        transparency.AddKey("CS", PdfName("DeviceRGB"));
        group->GetObject()->GetDictionary().AddKey("Group", transparency);
        auto painter = std::make_unique<PdfPainter>();
        painter->SetPrecision(4);
        painter->SetPage(group.get());
        // The painters are swapped after the calls that can throw, so a failure leaves the page's
        // painter in use.
        m_pPageContent = std::move(m_pContent);
        m_pContent = std::move(painter);
        m_pMaskGroup = std::move(group);
    } catch (const PdfError&) {
        return false;
    }
    return true;
}

void CQV_PdfPageWriter::EndSoftMask()
{
    if (!m_pPageContent)
        return;
    try {
        m_pContent->FinishPage();
    } catch (const PdfError&) {
    }
    // The page's painter must be back before the state is set, because the mask acts on the page
    // and not on the group.
    m_pContent = std::move(m_pPageContent);
    std::unique_ptr<PdfXObject> group = std::move(m_pMaskGroup);
    try {
        auto state = std::make_unique<PdfExtGState>(m_pWriter->m_pWriter);
        PdfDictionary mask;
        mask.AddKey("Type", PdfName("Mask"));
        // The brightness of the group decides what shows: white lets the page through and black
        // hides it.
        mask.AddKey("S", PdfName("Luminosity"));
        mask.AddKey("G", group->GetObject()->Reference());
        state->GetObject()->GetDictionary().AddKey("SMask", mask);
        // The mask stays in force until the graphics state is restored, so call SaveState before
        // BeginSoftMask to be able to end it with RestoreState.
        m_pContent->SetExtGState(state.get());
        m_MaskStates.push_back(std::move(state));
        // Soft masks came with PDF 1.4.
        m_pWriter->m_pWriter->SetPdfVersion(ePdfVersion_1_4);
    } catch (const PdfError&) {
    }
}

void CQV_PdfPageWriter::SaveState()
{
    // Each save needs its restore on the same painter, so a pair must not straddle the start or
    // end of a soft mask.
    if (m_pContent)
        m_pContent->Save();
}

void CQV_PdfPageWriter::RestoreState()
{
    if (m_pContent)
        m_pContent->Restore();
}

void CQV_PdfPageWriter::FillStrokeEvenOdd()
{
    // True selects the even-odd rule, under which a contour inside another cuts a hole whatever
    // its direction.
    if (m_pContent)
        m_pContent->FillAndStroke(true);
}

void CQV_PdfPageWriter::FillEvenOdd()
{
    if (m_pContent)
        m_pContent->Fill(true);
}

void CQV_PdfPageWriter::Stroke()
{
    if (m_pContent)
        m_pContent->Stroke();
}

void CQV_PdfPageWriter::EndPathWithoutPainting()
{
    if (m_pContent)
        m_pContent->EndPath();
}

void CQV_PdfPageWriter::ClipEvenOdd()
{
    if (!m_pContent)
        return;
    // A clip takes effect when the path ends, so EndPath must follow; it ends the path without
    // painting it. Clips can just shrink the area, and RestoreState brings the larger one back.
    m_pContent->Clip(true);
    m_pContent->EndPath();
}

void CQV_PdfPageWriter::SetLineWidth(double w)
{
    if (m_pContent)
        m_pContent->SetStrokeWidth(w);
}

void CQV_PdfPageWriter::SetStrokeColor(const CQV_Color& c)
{
    if (m_pContent)
        m_pContent->SetStrokingColor(c.fRed, c.fGreen, c.fBlue);
}

void CQV_PdfPageWriter::SetFillColor(const CQV_Color& c)
{
    // SetColor is PoDoFo's setter for fills; strokes have their own. Components run from 0 to 1.
    if (m_pContent)
        m_pContent->SetColor(c.fRed, c.fGreen, c.fBlue);
}

void CQV_PdfPageWriter::MoveTo(double x, double y)
{
    if (m_pContent)
        m_pContent->MoveTo(x, y);
}

void CQV_PdfPageWriter::LineTo(double x, double y)
{
    if (m_pContent)
        m_pContent->LineTo(x, y);
}

void CQV_PdfPageWriter::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (m_pContent)
        m_pContent->CubicBezierTo(x1, y1, x2, y2, x3, y3);
}

void CQV_PdfPageWriter::ClosePath()
{
    if (m_pContent)
        m_pContent->ClosePath();
}

bool CQV_PdfPageWriter::AddImage(const std::string& path, std::string& name)
{
    name.clear();
    if (!m_pWriter || !m_pWriter->m_pWriter)
        return false;
    // The extension alone decides. A JPEG file is embedded with its compressed data as it is,
    // while other formats are decoded to pixels first.
    if (!IsJpegPath(path)) {
        CQV_Image image;
        return image.LoadFile(CQV_Path(path.c_str())) && AddImagePixels(image, name);
    }
    return PlaceImage([&](PdfImage& image) { image.LoadFromJpeg(path.c_str()); }, name);
}

bool CQV_PdfPageWriter::AddImagePixels(const CQV_Image& source, std::string& name)
{
    name.clear();
    const int bpp = source.GetBitsPerPixel();
    const unsigned long w = source.GetWidth(), h = source.GetHeight();
    if (!m_pWriter || !m_pWriter->m_pWriter || !source.GetPixels() || w == 0 || h == 0 ||
        (bpp != 8 && bpp != 24 && bpp != 32))
        return false;
    const bool grey = bpp == 8;
    const bool alpha = bpp == 32 && source.HasAlpha();
    std::vector<char> colour(w * h * (grey ? 1 : 3));
    std::vector<char> mask(alpha ? w * h : 0);
    const int step = bpp / 8;
    for (unsigned long y = 0; y < h; ++y) {
        // Rows are found by the source's row length, so padding at their ends is dropped from the
        // packed arrays. In a 32-bit image 5 pixels wide, pixel (2, 1) goes to colour byte 21 and
        // mask byte 7.
        const uint8_t* row = source.GetPixels() + y * source.GetRowBytes();
        for (unsigned long x = 0; x < w; ++x) {
            const uint8_t* p = row + x * step;
            if (grey) {
                colour[y * w + x] = char(p[0]);
                continue;
            }
            std::memcpy(&colour[(y * w + x) * 3], p, 3);
            if (alpha)
                mask[y * w + x] = char(p[3]);
        }
    }
    // The function runs inside PlaceImage, before colour and mask go out of scope, so it may hold
    // them by reference.
    return PlaceImage(
        [&](PdfImage& image) {
            image.SetImageColorSpace(grey ? ePdfColorSpace_DeviceGray : ePdfColorSpace_DeviceRGB);
            PdfMemoryInputStream colourStream(colour.data(), pdf_long(colour.size()));
            image.SetImageData(w, h, 8, &colourStream);
            if (alpha) {
                PdfImage softMask(m_pWriter->m_pWriter);
                softMask.SetImageColorSpace(ePdfColorSpace_DeviceGray);
                PdfMemoryInputStream maskStream(mask.data(), pdf_long(mask.size()));
                softMask.SetImageData(w, h, 8, &maskStream);
                image.SetImageSoftmask(&softMask);
                // Soft masks came with PDF 1.4.
                m_pWriter->m_pWriter->SetPdfVersion(ePdfVersion_1_4);
            }
        },
        name);
}

bool CQV_PdfPageWriter::PlaceImage(const std::function<void(PoDoFo::PdfImage&)>& fill, std::string& name)
{
    try {
        // Needs an open document, which both callers check first.
        auto image = std::make_unique<PdfImage>(m_pWriter->m_pWriter);
        fill(*image);
        name = image->GetIdentifier().GetName();
        // The map owns the image until EndDocument or Abandon, and the name is the key that
        // DrawImage looks up.
        m_pWriter->m_Images[name] = std::move(image);
    } catch (const PdfError&) {
        name.clear();
        return false;
    }
    return true;
}

void CQV_PdfPageWriter::DrawImage(const std::string& name, const double* m)
{
    if (!m_pContent || !m_pWriter)
        return;
    auto found = m_pWriter->m_Images.find(name);
    if (found == m_pWriter->m_Images.end())
        return;
    m_pContent->Save();
    // m is a 3 by 3 matrix in rows, whose third column is skipped. The image fills the unit
    // square, so the matrix carries its full size: m[0] = 200, m[4] = 100, m[6] = 50 and m[7] =
    // 70, with the rest of the used entries 0, draw it 200 by 100 with its corner at (50, 70).
    m_pContent->SetTransformationMatrix(m[0], m[1], m[3], m[4], m[6], m[7]);
    m_pContent->DrawXObject(0, 0, found->second.get(), 1, 1);
    m_pContent->Restore();
}

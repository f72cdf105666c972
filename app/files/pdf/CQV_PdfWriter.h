#pragma once
// A thin layer over the PDF library: a document written to a file, pages of a
// given size and the path-painting operators of a page's content stream.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Color.h"

class CQV_Image;

namespace PoDoFo {
class PdfMemDocument;
class PdfPage;
class PdfPainter;
class PdfImage;
class PdfXObject;
class PdfExtGState;
} // namespace PoDoFo

class CQV_PdfDocumentWriter {
public:
    CQV_PdfDocumentWriter();
    ~CQV_PdfDocumentWriter();
    CQV_PdfDocumentWriter(const CQV_PdfDocumentWriter&) = delete;
    CQV_PdfDocumentWriter& operator=(const CQV_PdfDocumentWriter&) = delete;

    // Starts a PDF 1.3 document for the path; false when the path is not valid text.
    bool BeginDocument(const std::string& path);
    // Writes the document (beside the target, then renamed over it) and forgets it.
    // False when nothing was begun or the file could not be written completely.
    bool EndDocument();
    // Forgets the document without writing anything (its pages must have ended).
    void Abandon();
    bool IsOpen() const { return m_pWriter != nullptr; }

    PoDoFo::PdfMemDocument* m_pWriter = nullptr;
    std::string m_Path;
    // Placed pictures of the document by resource name; freed with the document.
    std::map<std::string, std::unique_ptr<PoDoFo::PdfImage>> m_Images;
};

class CQV_PdfPageWriter {
public:
    CQV_PdfPageWriter();
    ~CQV_PdfPageWriter();
    CQV_PdfPageWriter(const CQV_PdfPageWriter&) = delete;
    CQV_PdfPageWriter& operator=(const CQV_PdfPageWriter&) = delete;

    bool BeginPage(double width, double height);
    void EndPage();

    void SaveState();
    void RestoreState();
    void FillStrokeEvenOdd();
    void FillEvenOdd();
    void Stroke();
    // "n": ends a path that is neither filled nor stroked.
    void EndPathWithoutPainting();
    // Intersects the clip with the current path (even-odd) and ends the path.
    void ClipEvenOdd();
    void SetLineWidth(double w);
    void SetStrokeColor(const CQV_Color& colour);
    void SetFillColor(const CQV_Color& colour);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void ClosePath();
    // A JPEG file goes in as it stands, any other picture file the image loader reads
    // as its pixels. False when the picture cannot be read.
    bool AddImage(const std::string& path, std::string& name);
    static bool IsJpegPath(const std::string& path);
    // Places decoded pixels (24- or 32-bit RGB, 8-bit grey) as an image.
    bool AddImagePixels(const CQV_Image& image, std::string& name);
    // "q", the matrix (row-major 3 x 3: elements 0, 1, 3, 4, 6, 7) with "cm", "Do", "Q".
    // The image occupies the unit square of its own space.
    void DrawImage(const std::string& name, const double* matrix);

    // A soft mask: what is painted between BeginSoftMask and EndSoftMask goes into a
    // group (as large as the page) whose luminance then masks what the current
    // state paints next ("gs"), until the state is restored. False, and nothing
    // begun, when the group cannot be made.
    bool BeginSoftMask();
    void EndSoftMask();

    PoDoFo::PdfPage* m_pPage = nullptr;
    std::unique_ptr<PoDoFo::PdfPainter> m_pContent;
    CQV_PdfDocumentWriter* m_pWriter = nullptr; // set by the exporter, not owned

private:
    // While a soft mask's group is painted: the page's painter, and the group.
    std::unique_ptr<PoDoFo::PdfPainter> m_pPageContent;
    std::unique_ptr<PoDoFo::PdfXObject> m_pMaskGroup;
    // Graphics states of the masks of the page, kept until the page is written.
    std::vector<std::unique_ptr<PoDoFo::PdfExtGState>> m_MaskStates;
    // A new image object filled by the callback and kept under its resource name.
    bool PlaceImage(const std::function<void(PoDoFo::PdfImage&)>& fill, std::string& name);
};

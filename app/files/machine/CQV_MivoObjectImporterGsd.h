#pragma once
// Importer of plotter design files (".gsd"): one shape per file object, texts as
// glyphs of the named system font, and pictures, placed as on the plotter's page.

#include <cstdint>
#include <string>
#include <vector>

#include "app/files/common/CQV_MivoObjectImporter.h"
#include "toolkit/core/CQV_String.h"

class CQV_Image;
class CQV_FileGraphtecGsd_Text;
class CQV_FileGraphtecGsd_Image;
class CQV_FileGraphtecGsd_Reader;
class CQV_MivoPatternFill;

// Gives the pattern fill the picture through a file of its own in the private
// temporary folder, removed once loaded; false when that cannot be done.
bool QV_PatternFillFromPicture(CQV_Image& picture, CQV_MivoPatternFill& fill);

class CQV_MivoObjectImporterGsd : public CQV_MivoObjectImporter {
public:
    // Null when the file cannot be opened or is not of this kind (the report says which).
    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;
    bool CanImportFile(const CQV_Path& path) override;

    // Path calls in millimetres, y downward.
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual double DistanceToCurrentPoint(double x, double y);
    // A picture placed in a rectangle given in inches (left, top, right, bottom).
    virtual void AddPictureImage(CQV_Image& picture, double left, double top, double right, double bottom);
    virtual void BeginObject();
    virtual void EndOpenPath();
    virtual void NewShape();
    virtual void EndPath();
    virtual void ClosePath();
    virtual void SetGradientFill(CQV_Image& picture);
    virtual void SetStrokeColor(int64_t packed);
    virtual void SetFillColor(int64_t packed);
    virtual void AddEllipse(double cx, double cy, double rx, double ry);
    virtual void AddArc(double cx, double cy, double r, double ignored, double a, double b);
    virtual void AddText(CQV_FileGraphtecGsd_Text* pText);
    virtual void AddImage(CQV_FileGraphtecGsd_Image* pImage);

    std::vector<CQV_MivoObject*> m_Objects;
    CQV_MivoObject* m_pContainer = nullptr;
    CQV_MivoObject* m_pCurrent = nullptr;
    CQV_String m_Name;
    int64_t m_PictureCounter = 0;

private:
    void FillCallbacks(CQV_FileGraphtecGsd_Reader& reader);
    void ArcPiece(double cx, double cy, double r, double a, double b);
};

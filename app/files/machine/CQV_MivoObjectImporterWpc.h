#pragma once
// Importer of cutting-machine design archives (".wpc"): groups for group elements,
// one shape per path, circle, ellipse or drill point, pictures, and one group of
// outline shapes per text line; the tree starts at x = 0 with y turned downward.

#include <cstdint>
#include <vector>

#include "app/files/machine/CQV_FileFuntimeWpc.h"
#include "app/files/common/CQV_MivoObjectImporter.h"
#include "toolkit/core/CQV_String.h"

class CQV_Image;
class CQV_MivoObjectGroup;

class CQV_MivoObjectImporterWpc : public CQV_MivoObjectImporter {
public:
    // A new group, or null when the file cannot be read (the report says why).
    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;
    bool CanImportFile(const CQV_Path& path) override;

    // Inches, y upward, as the file has them.
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual void ArcTo(double px, double py, double direction, double ignored, double x, double y);
    virtual void AddPictureImage(CQV_Image& picture, const double* bounds);
    virtual void AddCircle(const double* bounds);
    virtual void AddEllipse(const double* bounds);
    virtual void AddCrossedBox(const double* bounds);
    virtual void PushGroup();
    virtual void PopGroup();
    virtual void BeginShape();
    virtual void EndShape();
    virtual void SetLine(int64_t, int64_t, int64_t) {}
    virtual void SetFill(int64_t style, int64_t packed);
    virtual void SetGradientFill(CQV_Image& picture);
    virtual void AddTextLines(const std::vector<QV_WPC_CHARACTER>& characters);

    std::vector<CQV_MivoObjectGroup*> m_GroupStack;
    CQV_MivoObjectGroup* m_pCurrentGroup = nullptr;
    CQV_MivoObject* m_pCurrent = nullptr;
    CQV_String m_Name;
    int64_t m_PictureCounter = 0;

private:
    void FillCallbacks(CQV_FileFuntimeWpc_Reader& reader);
};

#pragma once
// A list of document objects fitted into the control over a grid: the live picture
// of what a dialog is about to make. Owners call Draw with null to empty it, then
// with their vector to fill and draw it; the objects stay the owner's.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoObjectPreview.h"
#include "toolkit/core/CQV_Point.h"
#include "app/ui/effects/CQV_MivoPreviewControlBase.h"

class CQV_MivoObject;

class CQV_MivoControlObjectPreview : public CQV_MivoPreviewControlBase {
public:
    CQV_MivoControlObjectPreview() = default;
    ~CQV_MivoControlObjectPreview() override = default;

    bool Attach(QV_NATIVE_VIEW view) override;

    virtual bool IsObjectPreview() const { return true; }
    // Appends the objects (hidden ones skipped) and draws; null empties the list.
    // Bit 0 and bit 1 of the flags choose the object look (DrawFlagsFor).
    virtual bool Draw(const std::vector<CQV_MivoObject*>* pObjects, long flags);
    using CQV_MivoPreviewControlBase::Draw;
    // Draws anew at the client size with the last flags; the paint that asked follows.
    bool OnResize() override;
    void DrawGrid() override;
    virtual void DrawObjects(long flags);
    // Inches, read from the caller's list: 1 x 1 and (0, 0) without one.
    virtual void GetObjectsSize(double* pWidth, double* pHeight) const;
    virtual void GetObjectsPosition(double* pX, double* pY) const;

    // The object flag word Draw's flags give.
    static uint64_t DrawFlagsFor(long flags);
    // The rectangle the objects are fitted into: a margin of 5% of the width all round.
    static CQV_Rect<long> FittingRect(long width, long height);

    const CQV_MivoObjectPreview& GetList() const { return m_List; }
    CQV_MivoObjectPreview& GetList() { return m_List; }

protected:
    CQV_MivoObjectPreview m_List;
    const std::vector<CQV_MivoObject*>* m_pObjects = nullptr;  // the caller's, not owned
    double m_Work[12] = {};                                     // for subclasses
    long m_nDrawFlags = 0;
};

#pragma once
// Two members of the operation family kept so the family is complete: a stitch fill
// that only measures the added objects, and a 45-degree hatch over each object's bounds.

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectShape;

class CQV_MivoObjectUtilsStitchFill : public CQV_MivoObjectUtilsBase {
public:
    // Whether any object was added; nothing changes.
    bool Fill();
    void Finish() {}
};

class CQV_MivoObjectUtilsLineFill : public CQV_MivoObjectUtilsBase {
public:
    CQV_MivoObjectShape* m_pHatch = nullptr;  // the hatch built last; owned until taken

    CQV_MivoObjectUtilsLineFill() = default;
    ~CQV_MivoObjectUtilsLineFill() override;

    bool Fill();
    // Builds the object's hatch into m_pHatch, deleting the previous one.
    void FillObject(CQV_MivoObject* object);
    // Hands the last hatch to the caller.
    CQV_MivoObjectShape* TakeHatch();
};

#pragma once
// A shape whose geometry is a simplified copy of another object's outline, computed by
// the scan-line path engine: flattened evenly, refitted and merged, with nearly
// straight curves turned back into lines.

#include "app/document/CQV_MivoObjectShape.h"

class LivarotPath;

class CQV_MivoObjectLivarot : public CQV_MivoObjectShape {
public:
    LivarotPath* m_pScratch = nullptr;  // owned while a sub-path is converted
    bool m_UseSavedPositions = false;

    CQV_MivoObjectLivarot();
    ~CQV_MivoObjectLivarot() override;

    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectLivarot(); }

    void SetUseSavedPositions(bool on) { m_UseSavedPositions = on; }
    // Appends a simplified copy of every sub-path of the source, in its order.
    bool SimplifySubPaths(CQV_MivoObject* source, double tolerance);
};

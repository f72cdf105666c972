#pragma once
// Effect companions of the outline: the dash companion turns a dashed line style into
// open sub-paths, one per dash, and the pierce companion marks points at a fixed
// spacing along the outline, on sub-paths the cut output wraps in pierce commands.

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectShape.h"

class CQV_MivoObjectDash : public CQV_MivoObjectShape {
public:
    CQV_MivoObject* m_pSource = nullptr;
    double m_Pattern[10] = {};  // alternately dash and gap, in 1/96 inch
    int m_Index = 0;
    int m_Count = 0;
    double m_Remaining = 0.0;
    bool m_On = true;
    double m_StartOffset = 0.0;  // where in the pattern each sub-path starts

    CQV_MivoObjectDash();
    ~CQV_MivoObjectDash() override;

    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectDash(); }
    bool IsSelected() const override;

    // False without a source or without a line style on it.
    bool BuildFrom(CQV_MivoObject* source);

private:
    void DashSubPath(const CQV_MivoSubPath* subPath);
    void Advance();
    void DashLine(double px, double py, double qx, double qy);
    void DashCurve(const float* c);
};

class CQV_MivoObjectPierce : public CQV_MivoObjectShape {
public:
    // Most pierce points one object gets; 10,000 inches of outline at the default spacing.
    static constexpr double kMaxPiercePoints = 200000;
    QV_PIERCE_SETTINGS m_Settings;
    CQV_MivoObject* m_pSource = nullptr;

    CQV_MivoObjectPierce();
    ~CQV_MivoObjectPierce() override;

    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectPierce(); }
    CQV_MivoObject* Clone(int flags, int attrFlags) override;
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override;
    void UpdatePierce() override {}
    void DrawForPrint(CQV_MivoGfxContext&, uint64_t) override {}

    // False when either is null.
    bool BuildFrom(CQV_MivoObject* source, const QV_PIERCE_SETTINGS* settings);
};

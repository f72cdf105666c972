#pragma once
// Print-and-cut registration marks: the base set with its sizes, margins and
// defaults, and the Silhouette family's set.

class CQV_MivoCutter;

class CQV_MivoRegMarksBase {
public:
    explicit CQV_MivoRegMarksBase(CQV_MivoCutter* pCutter) : m_pCutter(pCutter) {}
    CQV_MivoRegMarksBase(const CQV_MivoRegMarksBase&) = delete;
    CQV_MivoRegMarksBase& operator=(const CQV_MivoRegMarksBase&) = delete;
    virtual ~CQV_MivoRegMarksBase() = default;

    // Puts the set's standard defaults back.
    virtual void ResetDefaults();

    CQV_MivoCutter* m_pCutter = nullptr;
    double m_fThickness = 0.25;  // mm
    double m_fSize = 20.0;       // mm
    double m_fOffset = 0.25;     // inch
    double m_fDefaultThickness = 0.25;
    double m_fDefaultSize = 20.0;
    double m_fDefaultOffset = 0.25;
    double m_fMarginLeft = 0.625, m_fMarginRight = 0.625, m_fMarginTop = 0.625, m_fMarginBottom = 0.625; // inch
    bool m_bSegmentMarks = false;
};

class CQV_MivoRegMarksSilhouette : public CQV_MivoRegMarksBase {
public:
    explicit CQV_MivoRegMarksSilhouette(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
};

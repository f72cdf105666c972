#pragma once
// Print-and-cut registration marks: the base set with its sizes, margins and
// defaults, and the Silhouette family's set.

#include <cstdint>
#include <vector>

class CQV_MivoCutter;
class CQV_MivoData;
class CQV_MivoObject;
class CQV_MivoObjectShape;
class CQV_MivoPage;

class CQV_MivoRegMarksBase {
public:
    explicit CQV_MivoRegMarksBase(CQV_MivoCutter* pCutter) : m_pCutter(pCutter) {}
    CQV_MivoRegMarksBase(const CQV_MivoRegMarksBase&) = delete;
    CQV_MivoRegMarksBase& operator=(const CQV_MivoRegMarksBase&) = delete;
    virtual ~CQV_MivoRegMarksBase();

    // Puts the set's standard defaults back.
    virtual void ResetDefaults();
    // Builds the mark objects for the page of the document; the base builds nothing.
    virtual bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage);
    // Deletes the corner marks, the extra object and every segment mark.
    void FreeMarks();

    // Each setter refuses a value outside its range and keeps the field.
    bool SetOffset(double inches);        // 0.01 .. 10.0
    bool SetSize(double mm);              // 2.0 .. 100.0
    bool SetThickness(double mm);         // 0.1 .. 5.0
    void SetSensitivity(int value);       // -24 .. 24
    void SetType(int32_t type) { m_nType = type; }
    double GetOffset() const { return m_fOffset; }
    double GetSize() const { return m_fSize; }
    double GetThickness() const { return m_fThickness; }
    int GetSensitivity() const { return m_nSensitivity; }
    int32_t GetType() const { return m_nType; }

    CQV_MivoCutter* m_pCutter = nullptr;
    // The marks of the last build, owned; null when not built.
    CQV_MivoObjectShape* m_pTopLeft = nullptr;
    CQV_MivoObjectShape* m_pTopRight = nullptr;
    CQV_MivoObjectShape* m_pBottomLeft = nullptr;
    CQV_MivoObjectShape* m_pBottomRight = nullptr;
    CQV_MivoObject* m_pExtra = nullptr;
    // Extra marks along the four edges, for sets that place segment marks.
    std::vector<CQV_MivoObject*> m_SegmentMarks[4];
    double m_fThickness = 0.25;  // mm
    double m_fSize = 20.0;       // mm
    double m_fOffset = 0.25;     // inch
    double m_fDefaultThickness = 0.25;
    double m_fDefaultSize = 20.0;
    double m_fDefaultOffset = 0.25;
    double m_fMarginLeft = 0.625, m_fMarginRight = 0.625, m_fMarginTop = 0.625, m_fMarginBottom = 0.625; // inch
    bool m_bSegmentMarks = false;
    int m_nSensitivity = 19;
    int32_t m_nType = 3;
};

class CQV_MivoRegMarksSilhouette : public CQV_MivoRegMarksBase {
public:
    explicit CQV_MivoRegMarksSilhouette(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
};

// The mark sets of the cutter families. Their own mark layouts and readings are built on
// top of these with the print-and-cut code; the settings only own and reset them.
#define QV_DECLARE_REGMARKS(Name)                                                    \
    class Name : public CQV_MivoRegMarksBase {                                       \
    public:                                                                          \
        explicit Name(CQV_MivoCutter* pCutter) : CQV_MivoRegMarksBase(pCutter) {}    \
    };
QV_DECLARE_REGMARKS(CQV_MivoRegMarks)
QV_DECLARE_REGMARKS(CQV_MivoRegMarksRoland)
QV_DECLARE_REGMARKS(CQV_MivoRegMarksGazelle)
QV_DECLARE_REGMARKS(CQV_MivoRegMarksFoison)
QV_DECLARE_REGMARKS(CQV_MivoRegMarks_AutoScan)
QV_DECLARE_REGMARKS(CQV_MivoRegMarks_Koala)
QV_DECLARE_REGMARKS(CQV_MivoRegMarks_AutoScanPazzles)
QV_DECLARE_REGMARKS(CQV_MivoRegMarksDovrelKarto)
#undef QV_DECLARE_REGMARKS

#pragma once
// The interface through which a cut job becomes one dialect's command objects. The cut
// path lists call it; each builder keeps its own command list. The base keeps the
// state every builder shares and does nothing else.

#include <cstdint>

class CQV_MivoCutMaterialPreset;
class CQV_Image;

class CQV_MivoCommandBuilderBase {
public:
    CQV_MivoCommandBuilderBase() = default;
    CQV_MivoCommandBuilderBase(const CQV_MivoCommandBuilderBase&) = delete;
    CQV_MivoCommandBuilderBase& operator=(const CQV_MivoCommandBuilderBase&) = delete;
    virtual ~CQV_MivoCommandBuilderBase() = default;

    virtual void Reset() {}
    virtual bool Begin() { return true; }
    virtual void BeginBlackout() {}
    virtual void EndBlackout() {}
    virtual void BeginPierce() {}
    virtual void EndPierce() {}
    virtual void SetColor(uint32_t /*colour*/) {}
    virtual void EngraveImage(CQV_Image* /*image*/) {}
    virtual void MultiCutPass(int64_t /*passes*/) {}
    // Marks the path being built; builders that keep no marks answer false.
    virtual bool SetPathOption(int64_t /*value*/) { return false; }
    virtual void SetZDepth(int64_t /*depth*/) {}
    virtual void ToolIndex(int64_t index) { m_nToolIndex = index; }
    virtual void MaterialPreset(const CQV_MivoCutMaterialPreset* preset) { m_pMaterialPreset = preset; }
    virtual void CutActionDraw() {}
    virtual void CutActionCut() {}
    virtual void CutActionScore() {}
    virtual void CutActionFlexCut() {}
    virtual void MoveTo(double /*x*/, double /*y*/) {}
    virtual void CutLine(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/) {}
    virtual void CutCurve(double, double, double, double, double, double, double, double) {}
    virtual void EndPath(int /*closed*/) {}
    virtual void MirrorAboutCentre(bool /*horizontal*/, bool /*vertical*/) {}
    virtual void MirrorPoint(bool /*horizontal*/, bool /*vertical*/, double /*x*/, double /*y*/) {}
    virtual int64_t GetCommandCount() const { return 0; }
    // Left, top, right, bottom.
    virtual const double* GetExtents() const { return m_Extents; }

    int64_t GetCurrentTool() const { return m_nToolIndex; }
    const CQV_MivoCutMaterialPreset* GetMaterialPreset() const { return m_pMaterialPreset; }

protected:
    // Grows the extents by a point; the first point after Begin sets all four sides.
    void AddToExtents(double x, double y)
    {
        if (m_nPointCount++ == 0) {
            m_Extents[0] = m_Extents[2] = x;
            m_Extents[1] = m_Extents[3] = y;
            return;
        }
        m_Extents[0] = x < m_Extents[0] ? x : m_Extents[0];
        m_Extents[1] = y < m_Extents[1] ? y : m_Extents[1];
        m_Extents[2] = x > m_Extents[2] ? x : m_Extents[2];
        m_Extents[3] = y > m_Extents[3] ? y : m_Extents[3];
    }
    void ClearExtents()
    {
        m_Extents[0] = m_Extents[1] = m_Extents[2] = m_Extents[3] = 0.0;
        m_nPointCount = 0;
    }

    double m_Extents[4] = {0.0, 0.0, 0.0, 0.0};
    int64_t m_nPointCount = 0;
    bool m_bPiercing = false;
    int64_t m_nToolIndex = 0;
    const CQV_MivoCutMaterialPreset* m_pMaterialPreset = nullptr;
};

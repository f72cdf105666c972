#pragma once
// The command builder the cut output of sub-paths emits into. Each dialect's builder
// appends its own commands; the base appends nothing and accepts no pass mark.

#include <cstdint>

class CQV_MivoCutMaterialPreset;

class CQV_MivoCommandBuilderBase {
public:
    virtual ~CQV_MivoCommandBuilderBase() = default;
    virtual void BeginBlackout() {}
    virtual void EndBlackout() {}
    virtual void BeginPierce() {}
    virtual void EndPierce() {}
    virtual void MultiCutPass(int64_t /*passes*/) {}
    virtual bool MarkPassStart(int64_t /*pass*/) { return false; }
    virtual void MoveTo(double /*x*/, double /*y*/) {}
    virtual void CutLine(double /*x0*/, double /*y0*/, double /*x1*/, double /*y1*/) {}
    virtual void CutCurve(double, double, double, double, double, double, double, double) {}
    virtual void EndPath(bool /*closed*/) {}

    int64_t GetCurrentTool() const { return m_CurrentTool; }
    const CQV_MivoCutMaterialPreset* GetMaterialPreset() const { return m_pMaterialPreset; }

    int64_t m_CurrentTool = 0;
    const CQV_MivoCutMaterialPreset* m_pMaterialPreset = nullptr;
};

#pragma once
// The command builder of the HPGL family: the sorter's entries call it, it collects
// every line and curve of a sub-path into one path command and hands each finished
// command to its command list, which applies the drag-blade compensation.

#include <cstdint>

#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"

class CQV_MivoHpglCommandBuilder : public CQV_MivoCommandBuilderBase {
public:
    CQV_MivoHpglCommandBuilder() = default;
    ~CQV_MivoHpglCommandBuilder() override;

    void Reset() override;
    bool Begin() override;
    void BeginBlackout() override;
    void EndBlackout() override;
    void BeginPierce() override;
    void EndPierce() override;
    void SetColor(uint32_t colour) override;
    void EngraveImage(CQV_Image* image) override;
    void MultiCutPass(int64_t passes) override;
    // Marks the last point record as the start of the numbered pass.
    bool SetPathOption(int64_t pass) override { return MarkPassStart(pass); }
    bool MarkPassStart(int64_t pass);
    void SetZDepth(int64_t depth) override;
    void ToolIndex(int64_t index) override;
    void MaterialPreset(const CQV_MivoCutMaterialPreset* preset) override;
    void CutActionDraw() override;
    void CutActionCut() override;
    void CutActionScore() override;
    void CutActionFlexCut() override;
    void MoveTo(double x, double y) override;
    void CutLine(double x0, double y0, double x1, double y1) override;
    void CutCurve(double x0, double y0, double cx1, double cy1, double cx2, double cy2, double x1,
                  double y1) override;
    void EndPath(int closed) override;
    void MirrorAboutCentre(bool flagA, bool flagB) override;
    void MirrorPoint(bool flagA, bool flagB, double x, double y) override;
    int64_t GetCommandCount() const override { return static_cast<int64_t>(m_List.m_Commands.size()); }
    // True when some command moves the tool over the material: a job without one
    // has nothing for the chosen tool (a pen job on a page of cut lines).
    bool HasCutGeometry() const;

    HPGL_COMMAND_LIST m_List;
    CQV_MivoHpglCommand* m_pCurrentPath = nullptr;
    // Index of the point record most recently created in the current path, -1 for none.
    int64_t m_nLastPoint = -1;
    int64_t m_nSentPoints = 0;

private:
    void Append(CQV_MivoHpglCommand* command);
    CQV_MivoHpglCommand* CurrentPath();
    void AppendInput(double x, double y, int64_t& firstCreated);
};

class CQV_MivoPazzlesCommandBuilder : public CQV_MivoHpglCommandBuilder {
public:
    ~CQV_MivoPazzlesCommandBuilder() override = default;
};
class CQV_MivoGazelleCommandBuilder : public CQV_MivoHpglCommandBuilder {
public:
    ~CQV_MivoGazelleCommandBuilder() override = default;
};
class CQV_MivoDovrelKartoCommandBuilder : public CQV_MivoHpglCommandBuilder {
public:
    ~CQV_MivoDovrelKartoCommandBuilder() override = default;
};

// XXTEA over |n| 32-bit words with a 128-bit key: n > 1 enciphers, n < -1 deciphers.
// Returns 1 when n is 0, else 0.
int Mivo_XxteaCode(uint32_t* values, int n, const uint32_t key[4]);

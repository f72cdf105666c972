#pragma once
// The small command objects of the HPGL family. The builder appends them, the command
// list rewrites path commands for the drag blade, and the drivers walk them to write
// the dialect's text. Every coordinate is in device units.

#include <cstdint>
#include <vector>

class CQV_Image;
class CQV_MivoCutMaterialPreset;

// One point of a path, swivel or start command. Flags bit 0: a cutting pass starts
// here; the value is then the number of that pass, from 1.
struct QV_HPGL_POINT {
    double x = 0.0;
    double y = 0.0;
    uint64_t nFlags = 0;
    int64_t nValue = 0;
};

enum {
    kHpglMove = 1,
    kHpglCutPath = 2,
    kHpglCutLine = 3,
    kHpglCutCurve = 4,
    kHpglCutLineStart = 5,
    kHpglCutLineStartStraight = 6,
    kHpglCutLineContinue = 7,
    kHpglFinished = 8,
    kHpglStartCut = 9,
    kHpglEndCut = 10,
    kHpglCutActionDraw = 11,
    kHpglCutActionCut = 12,
    kHpglCutActionScore = 13,
    kHpglCutBeginBlackout = 14,
    kHpglCutEndBlackout = 15,
    kHpglCutBeginPierce = 16,
    kHpglCutEndPierce = 17,
    kHpglSetColor = 18,
    kHpglEngraveImage = 19,
    kHpglToolIndex = 20,
    kHpglSetZDepth = 21,
    kHpglMultiCutPass = 22,
    kHpglCutActionFlexCut = 23,
    kHpglMaterialPreset = 24,
};

// The base holds the fields of every kind; a kind uses the ones its table row names.
class CQV_MivoHpglCommand {
public:
    CQV_MivoHpglCommand() = default;
    CQV_MivoHpglCommand(const CQV_MivoHpglCommand&) = default;
    CQV_MivoHpglCommand& operator=(const CQV_MivoHpglCommand&) = delete;
    virtual ~CQV_MivoHpglCommand() = default;

    // A new command of the same kind with the defining fields; point lists of paths
    // and curves are not copied.
    virtual CQV_MivoHpglCommand* Clone() const = 0;
    virtual int GetKind() const = 0;

    // Move (kind 1).
    double x = 0.0;
    double y = 0.0;
    // Path (kind 2).
    std::vector<QV_HPGL_POINT> m_Output;
    std::vector<QV_HPGL_POINT> m_Input;
    bool m_bClosed = false;
    bool m_bPierce = false;
    // Line (3) and curve (4): start, first control, second control, end; a line uses
    // the first and the last. The copies keep the coordinates as first given.
    QV_HPGL_POINT m_Curve[4];
    QV_HPGL_POINT m_CurveCopy[4];
    int64_t m_nCurveValue = 0;
    std::vector<QV_HPGL_POINT> m_Flattened;
    // Swivels (5, 7), straight start (6) and start cut (9).
    QV_HPGL_POINT m_Start;
    QV_HPGL_POINT m_End;
    QV_HPGL_POINT m_Pivot;
    double m_fRadius = 0.0;
    std::vector<QV_HPGL_POINT> m_Points;
    int64_t m_nRepeat = 0;
    // End cut (10).
    bool m_bFlag = false;
    // Colour (18), image (19), tool (20), z depth (21), passes (22), preset (24).
    uint32_t m_nColor = 0;
    CQV_Image* m_pImage = nullptr;
    int64_t m_nValue = 0;
    const CQV_MivoCutMaterialPreset* m_pPreset = nullptr;
};

#define MIVO_HPGL_COMMAND_CLASS(Name, Kind)                                                                  \
    class Name : public CQV_MivoHpglCommand {                                                                \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        int GetKind() const override { return Kind; }                                                        \
        CQV_MivoHpglCommand* Clone() const override;                                                         \
    };

MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandMove, kHpglMove)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutPath, kHpglCutPath)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutLine, kHpglCutLine)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutCurve, kHpglCutCurve)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutLineStart, kHpglCutLineStart)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutLineStartStraight, kHpglCutLineStartStraight)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutLineContinue, kHpglCutLineContinue)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandFinished, kHpglFinished)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandStartCut, kHpglStartCut)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandEndCut, kHpglEndCut)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutActionDraw, kHpglCutActionDraw)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutActionCut, kHpglCutActionCut)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutActionScore, kHpglCutActionScore)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutBeginBlackout, kHpglCutBeginBlackout)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutEndBlackout, kHpglCutEndBlackout)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutBeginPierce, kHpglCutBeginPierce)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutEndPierce, kHpglCutEndPierce)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandSetColor, kHpglSetColor)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandEngraveImage, kHpglEngraveImage)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandToolIndex, kHpglToolIndex)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandSetZDepth, kHpglSetZDepth)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandMultiCutPass, kHpglMultiCutPass)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandCutActionFlexCut, kHpglCutActionFlexCut)
MIVO_HPGL_COMMAND_CLASS(CQV_MivoHpglCommandMaterialPreset, kHpglMaterialPreset)

#undef MIVO_HPGL_COMMAND_CLASS

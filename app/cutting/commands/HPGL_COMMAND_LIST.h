#pragma once
// The command list of the HPGL builder. Every command passes through
// Mivo_HpglAppendCommand, which rewrites path commands so that the axis of a drag
// blade's holder, not its trailing tip, follows the cut: start alignment, overcut,
// blade offset, swivel arcs at corners and a swivel in front of a path.

#include <cstdint>
#include <vector>

#include "app/cutting/commands/CQV_MivoHpglCommand.h"

// One tool's compensation parameters (device units).
struct HPGL_BLADE_PARAMS {
    double fOffset = 28.0;
    double fOvercut = 56.0;
    bool bCompensate = true;
    bool bOvercut = true;
};

// Process-wide values the HPGL driver sets before each build: one parameter set per
// tool, fabric mode, the overcut mode (1 extends both ends) and the curve chord.
extern HPGL_BLADE_PARAMS g_HpglBladeParams[2];
extern bool g_bHpglFabricMode;
extern int g_nHpglOvercutMode;
extern int g_nHpglCurveChord;
// Back to the defaults above.
void Mivo_HpglResetParams();

struct HPGL_COMMAND_LIST {
    std::vector<CQV_MivoHpglCommand*> m_Commands;  // owned
    CQV_MivoHpglCommand* m_pLast = nullptr;
    QV_HPGL_POINT m_PrevStart;
    QV_HPGL_POINT m_PrevEnd;
    int64_t m_nPaths = 0;
    int64_t m_nTool = 0;

    HPGL_COMMAND_LIST() { Init(); }
    ~HPGL_COMMAND_LIST();
    HPGL_COMMAND_LIST(const HPGL_COMMAND_LIST&) = delete;
    HPGL_COMMAND_LIST& operator=(const HPGL_COMMAND_LIST&) = delete;

    void Init();
    // Deletes the commands; the previous segment and the tool stay.
    void Clear();
};

// Processes one command and stores it; the list takes ownership.
void Mivo_HpglAppendCommand(HPGL_COMMAND_LIST* list, CQV_MivoHpglCommand* command);

// Fills the path's output points from its input points.
void Mivo_HpglProcessPath(CQV_MivoHpglCommand* path, bool compensate, bool overcut, const QV_HPGL_POINT& prevStart,
                          const QV_HPGL_POINT& prevEnd, double offset, double overcutLength);

// Turns a closed path so that it starts on a side that points where the blade does
// (direction in degrees, [0, 360)).
void Mivo_HpglAlignClosedStart(std::vector<QV_HPGL_POINT>& points, double bladeDirection);

// Appends the points of the arc from a to b about the centre, every 22 degrees, then b.
void Mivo_HpglCornerArc(std::vector<QV_HPGL_POINT>& out, const QV_HPGL_POINT& a, const QV_HPGL_POINT& b,
                        const QV_HPGL_POINT& centre, double radius);

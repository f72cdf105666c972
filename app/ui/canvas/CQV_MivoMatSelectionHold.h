#pragma once

#include <cstdint>

class CQV_MivoControlMatUI;

// While a hold is alive, the mats' selection repaints wait: the one who changes the
// selection shows it once after the change, instead of the tool drawing the frame and
// the caller drawing it again. A mat that nothing showed meanwhile is drawn when the
// outermost hold goes.
class CQV_MivoMatSelectionHold {
public:
    CQV_MivoMatSelectionHold();
    ~CQV_MivoMatSelectionHold();
    CQV_MivoMatSelectionHold(const CQV_MivoMatSelectionHold&) = delete;
    CQV_MivoMatSelectionHold& operator=(const CQV_MivoMatSelectionHold&) = delete;

    // Whether a repaint of the mat's selection is to wait (noted as due).
    static bool Defer(CQV_MivoControlMatUI* mat);
    // The mat showed its selection, or goes: nothing is due for it.
    static void Forget(const CQV_MivoControlMatUI* mat);
    // How many times a mat has shown its objects with the selection's frame over them.
    static uint64_t FramesShown();
    static void NoteFrameShown();
};

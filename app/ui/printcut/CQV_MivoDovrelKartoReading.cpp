/*
 * Converts between the frame in which the cutter reports its head and the page frame of the
 * designed marks, aims the laser pointer at each step and fills in a corner that was not read. The
 * functions keep no state: the caller passes generation, orientation, frame width W and the mark
 * arrays each time. A head position goes through the page conversion into the slot of its step,
 * and the first slot then steers the later targets.
 */
#include "app/ui/printcut/CQV_MivoDovrelKartoReading.h"

#include <cstdio>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/document/CQV_MivoCutOrientation.h"

namespace {
enum { kKartoTL = 0, kKartoTR = 1, kKartoBL = 2, kKartoBR = 3 };

double& KartoX(double* p, int slot) { return p[2 * slot]; }
double& KartoY(double* p, int slot) { return p[2 * slot + 1]; }
double KartoX(const double* p, int slot) { return p[2 * slot]; }
double KartoY(const double* p, int slot) { return p[2 * slot + 1]; }

// a := b - (c - d), coordinate by coordinate.
void KartoParallelogram(double* m, int a, int b, int c, int d)
{
    // With a = TR, TL at (0,0), BL at (0,10) and BR at (8,10), this gives x = 0 - (0 - 8) = 8 and
    // y = 0 - (10 - 10) = 0.
    KartoX(m, a) = KartoX(m, b) - (KartoX(m, c) - KartoX(m, d));
    KartoY(m, a) = KartoY(m, b) - (KartoY(m, c) - KartoY(m, d));
}
} // namespace

double Mivo_KartoHeadFrameWidth(CQV_MivoCutter* pCutter)
{
    const double internal = g_MivoCutOrientation.areaHeight * 96.0;
    return pCutter ? pCutter->InternalToDeviceX(internal) : internal / 96.0 * double(kMivoHpglStepsPerInch);
}

void Mivo_KartoPageFromHead(int generation, int orientation, double W, double hx, double hy, double* px,
                            double* py)
{
    const bool vertical = orientation == 1;
    if (generation == 2) {
        *px = vertical ? hy : hx;
        *py = vertical ? hx : W - hy;
    } else {
        *px = vertical ? hx : hy;
        *py = vertical ? hy : W - hx;
    }
}

void Mivo_KartoHeadFromPage(int generation, int orientation, double W, double px, double py, double* hx,
                            double* hy)
{
    // Exact inverse of the page conversion; change both together. Generation 1, horizontal, W
    // 1000: head (300,200) becomes page (200,700), and back 1000 - 700 = 300 and 200.
    const bool vertical = orientation == 1;
    if (generation == 2) {
        *hx = vertical ? py : px;
        *hy = vertical ? px : W - py;
    } else {
        *hx = vertical ? px : W - py;
        *hy = vertical ? py : px;
    }
}

std::string Mivo_KartoReadingText(double hx, double hy, double unitsPerInchX, double unitsPerInchY)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f, %.2f", static_cast<double>(static_cast<float>(hx) / unitsPerInchX),
                  static_cast<double>(static_cast<float>(hy) / unitsPerInchY));
    return text;
}

int Mivo_KartoMeasuredSlot(int step, int orientation)
{
    const bool vertical = orientation == 1;
    switch (step) {
    case 1: return vertical ? kKartoTL : kKartoBL;
    case 2: return vertical ? kKartoTR : kKartoTL;
    case 3: return vertical ? kKartoBL : kKartoBR;
    case 4: return vertical ? kKartoBR : kKartoTR;
    default: return -1;
    }
}

void Mivo_KartoStepTarget(int step, int orientation, const double* d, const double* m, double* x, double* y)
{
    // The first mark read and the designed marks relative to it, per orientation.
    const int first = orientation == 1 ? kKartoTL : kKartoBL;
    if (step <= 1) {
        *x = KartoX(d, first);
        *y = KartoY(d, first);
        return;
    }
    // Needs the first slot already read. Horizontal, step 2: designed BL (100,900) and TL
    // (100,100) with BL measured at (110,905) aim at (110,105).
    const int target = Mivo_KartoMeasuredSlot(step > 4 ? 4 : step, orientation);
    *x = KartoX(m, first) + (KartoX(d, target) - KartoX(d, first));
    *y = KartoY(m, first) + (KartoY(d, target) - KartoY(d, first));
}

void Mivo_KartoCompleteCorner(int type, int orientation, double* m)
{
    const bool vertical = orientation == 1;
    // The corner left out is the slot of step 2 for type 2 and of step 3 for type 1, in either
    // orientation.
    if (type == 2 && vertical)
        KartoParallelogram(m, kKartoTR, kKartoTL, kKartoBL, kKartoBR);
    else if (type == 2)
        KartoParallelogram(m, kKartoTL, kKartoTR, kKartoBR, kKartoBL);
    else if (type == 1 && vertical)
        KartoParallelogram(m, kKartoBL, kKartoBR, kKartoTR, kKartoTL);
    else if (type == 1)
        KartoParallelogram(m, kKartoBR, kKartoBL, kKartoTL, kKartoTR);
}

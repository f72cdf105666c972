#pragma once
// The arithmetic of reading the partner line's marks with the laser pointer: the head
// frame the cutter reports and moves in against the page frame of the designed marks,
// the text a reading shows, where the head goes at each step and the corner a
// three-mark reading leaves out. Points are x, y pairs in device units, in the order
// top-left, top-right, bottom-left, bottom-right (the mark set's designed order).

#include <string>

class CQV_MivoCutter;

// The head frame's width: the cut-rotation area's height in the cutter's x units.
double Mivo_KartoHeadFrameWidth(CQV_MivoCutter* pCutter);

// Generation 1 or 2; orientation 1 vertical, anything else horizontal.
void Mivo_KartoPageFromHead(int generation, int orientation, double W, double hx, double hy, double* px,
                            double* py);
void Mivo_KartoHeadFromPage(int generation, int orientation, double W, double px, double py, double* hx,
                            double* hy);

// "x, y" in inches with two decimals: x by the units per inch x, y by those of y.
std::string Mivo_KartoReadingText(double hx, double hy, double unitsPerInchX, double unitsPerInchY);

// The measured slot (0 top-left ... 3 bottom-right) the reading of a step (1..4) fills.
int Mivo_KartoMeasuredSlot(int step, int orientation);

// Where the pointer is aimed at a step (1..4), page frame: the designed first mark at
// step 1, then the first measured mark plus the designed distance to the next one.
void Mivo_KartoStepTarget(int step, int orientation, const double* designed8, const double* measured8, double* x,
                          double* y);

// Fills the corner a three-mark type (1 or 2) does not read as the parallelogram of
// the other three; other types change nothing.
void Mivo_KartoCompleteCorner(int type, int orientation, double* measured8);

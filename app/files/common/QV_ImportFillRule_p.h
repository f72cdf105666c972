#pragma once
// Shapes are filled even-odd everywhere in the program. A file filled by the
// non-zero rule marks its holes by direction instead: an inner contour that turns
// the same way as the one around it is no hole there.

#include <memory>
#include <vector>

class CQV_MivoSubPath;
class CQV_MivoPathList;

// Takes out of the path list every contour that has filled area on both sides under
// the non-zero rule, so that the even-odd fill of the rest paints what the non-zero
// fill painted. Answers the contours taken out (still wanted as outlines).
std::vector<std::unique_ptr<CQV_MivoSubPath>> QV_KeepNonZeroFill(CQV_MivoPathList& paths);

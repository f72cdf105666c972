#pragma once
// Finds the most corner-like point of a camera picture, so that print-and-cut
// can snap its mark position onto a registration mark's corner.

class CQV_Image;

// 24- or 32-bit pictures of at least 7 x 7 pixels. True with point = (column,
// row) of the strongest corner; false, point unchanged, when none stands out.
bool QV_FindStrongestCorner(const CQV_Image* pImage, double point[2]);

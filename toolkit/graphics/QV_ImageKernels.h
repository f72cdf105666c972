#pragma once
// Convolution kernels over an image's pixels: what the image filters and the drawing
// context's scaled pictures share.

#include <cstdint>

class CQV_Image;

long QV_GetOptimalKernelWidth1D(double fRadius, double fSigma);
// Cells of four bytes (red, green, blue, 0) for a block of the image; cells outside the
// image take the nearest border pixel. The caller frees the block with delete[]; null
// when the image is not 24- or 32-bit or the block is empty.
uint8_t* QV_CopyPixelBlock(const CQV_Image* pImage, long nStartCol, long nStartRow, long nWidth, long nHeight);
// Convolves channels 0..2 of a 24- or 32-bit image with a k x k kernel (row by row);
// false when k is even, the image is smaller than k or of another depth.
bool QV_ConvolveImage(CQV_Image* pImage, long k, const double* pKernel);
// Sharpens with a 5 x 5 Gaussian-based kernel (smaller for small images); true also
// when the image has no pixels or is too small for any kernel.
bool QV_SharpenImage(CQV_Image* pImage);

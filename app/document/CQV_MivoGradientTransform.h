#pragma once
// Moving a gradient with its object. The gradient record is the drawing toolkit's; the
// matrix work is the document model's.

class CQV_MivoGradient;

// Maps the drawn points from the applied ones by m; with flags bit 4 (kMivoXfStore) the
// result becomes the applied state and m joins the gradient's matrix. A null m does
// nothing.
void Mivo_GradientTransform(CQV_MivoGradient& gradient, const double* m, int flags);
// Takes back the matrix SaveMatrix kept and maps the defined points through it again.
void Mivo_GradientRestoreMatrix(CQV_MivoGradient& gradient);

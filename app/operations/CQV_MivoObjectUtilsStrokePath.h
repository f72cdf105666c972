#pragma once
// Converts the drawn stroke of objects into filled band shapes, so that a stroke can
// be cut as an area.

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectUtilsStrokePath : public CQV_MivoObjectUtilsBase {
public:
    // StrokeObject for every added object; always 0.
    int StrokeAll();
    // Replaces the object, at its place, by a layer folder holding the object (stroke
    // off) and its stroke outline. False for null and text objects, and when the
    // outline cannot be computed (then nothing changes).
    bool StrokeObject(CQV_MivoObject* object);
};

#pragma once
// A canvas laid under the design: a plain group of the canvas design's objects with
// the placement last applied and the canvas file it came from.

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/records/CQV_MivoCanvasSettings.h"
#include "toolkit/core/CQV_Path.h"

class CQV_MivoObjectCanvas : public CQV_MivoObjectGroup {
public:
    CQV_Path m_FilePath;
    CQV_MivoCanvasSettings m_Settings;
    double m_AppliedAngle = 0.0;

    CQV_MivoObjectCanvas();
    ~CQV_MivoObjectCanvas() override = default;

    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectCanvas(); }

    // Size and position apply to the unturned canvas; the angle is taken off first and
    // put back last, so a new angle replaces the old one.
    virtual bool ApplyCanvasSettings(const CQV_MivoCanvasSettings& settings);
    virtual void SetFilePath(const CQV_Path& path) { m_FilePath = path; }
};

/*
 * Declares the colour tracer, whose layers are filled one after another from a single distance map
 * shared by the whole trace.
 */
#pragma once
// Traces a paletted colour picture into one filled shape per enabled palette
// colour, returned together in one group.

#include <cstdint>
#include <string>
#include <vector>

#include "app/trace/CQV_TraceBitmap4.h"

class CQV_MivoObjectShape;

class CQV_TraceBitmap4Color : public CQV_TraceBitmap4 {
public:
    struct COLOR_LAYER {
        CQV_Path path;
        uint64_t colour = 0;
        CQV_MivoObject* extra = nullptr;
        // Owned by the layer until the group takes it, then null; ReleaseLayers does not delete
        // it.
        CQV_MivoObjectShape* shape = nullptr;
    };
    // One value per crop pixel, row after row; 0 marks ink for the layer being traced.
    struct DISTANCE_MAP {
        int width = 0;
        int height = 0;
        std::vector<int64_t> values;
        int64_t* Row(int y) { return values.data() + static_cast<size_t>(y) * width; }
    };

    // Points at the caller's settings, so use it only while TraceImage runs.
    const CQV_TraceBitmapSettings* m_pSettings = nullptr;
    std::vector<COLOR_LAYER> m_Layers;
    int64_t m_nNonEmpty = 0;

    CQV_TraceBitmap4Color() = default;
    ~CQV_TraceBitmap4Color() override;

    int64_t TraceImage(const CQV_Image& image, const CQV_Path& svgPath,
                       const CQV_TraceBitmapSettings& settings) override;
    int TraceColorLayer(int64_t index, uint64_t colour, DISTANCE_MAP& map);
    void ShapeToSvgPath(const CQV_MivoObjectShape* shape, std::string& group);

private:
    void ReleaseLayers();
};

// The geometry hooks for one test, with what was installed before put back after it:
// left installed, the shadow offset makes the later round trips of this program run
// for a minute under the sanitizers.
#pragma once

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/Mivo_GroupObjects.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"

namespace mivora_test {

class GeometryHooksScope {
public:
    GeometryHooksScope() { Mivo_InstallGeometryHooks(); }
    ~GeometryHooksScope()
    {
        g_MivoOffsetObject = m_Offset;
        g_MivoBoolUnion = m_Union;
        g_MivoBoolEraseWithFront = m_Erase;
        g_MivoConvertTextObject = m_Text;
        g_MivoLineFillBuilder = m_LineFill;
        g_MivoLatticeBuilder = m_Lattice;
    }
    GeometryHooksScope(const GeometryHooksScope&) = delete;
    GeometryHooksScope& operator=(const GeometryHooksScope&) = delete;

private:
    // Members are set before the constructor's body installs the hooks.
    const Mivo_OffsetObjectFn m_Offset = g_MivoOffsetObject;
    const Mivo_BoolUnionFn m_Union = g_MivoBoolUnion;
    const Mivo_BoolEraseFn m_Erase = g_MivoBoolEraseWithFront;
    const Mivo_ConvertTextObjectFn m_Text = g_MivoConvertTextObject;
    const Mivo_LineFillBuilderFn m_LineFill = g_MivoLineFillBuilder;
    const Mivo_LatticeBuilderFn m_Lattice = g_MivoLatticeBuilder;
};

} // namespace mivora_test

// Clones of the HPGL command objects.

#include "app/cutting/commands/CQV_MivoHpglCommand.h"

namespace {

// Copies the defining fields and drops the point lists that building fills in.
template <class T>
CQV_MivoHpglCommand* HpglCloneBare(const T& source)
{
    T* copy = new T(source);
    copy->m_Output.clear();
    copy->m_Input.clear();
    copy->m_Flattened.clear();
    return copy;
}

} // namespace

#define MIVO_HPGL_CLONE_BARE(Name)                                                                           \
    CQV_MivoHpglCommand* Name::Clone() const { return HpglCloneBare(*this); }

MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandMove)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandCutPath)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandCutLineStartStraight)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandFinished)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandEndCut)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandCutActionDraw)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandCutActionCut)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandCutActionScore)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandCutBeginBlackout)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandCutEndBlackout)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandCutBeginPierce)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandCutEndPierce)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandSetColor)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandEngraveImage)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandToolIndex)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandSetZDepth)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandMultiCutPass)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandCutActionFlexCut)
MIVO_HPGL_CLONE_BARE(CQV_MivoHpglCommandMaterialPreset)

// Swivels and start cuts keep their points: they follow from the defining fields.
CQV_MivoHpglCommand* CQV_MivoHpglCommandCutLineStart::Clone() const { return new CQV_MivoHpglCommandCutLineStart(*this); }
CQV_MivoHpglCommand* CQV_MivoHpglCommandCutLineContinue::Clone() const
{
    return new CQV_MivoHpglCommandCutLineContinue(*this);
}
CQV_MivoHpglCommand* CQV_MivoHpglCommandStartCut::Clone() const { return new CQV_MivoHpglCommandStartCut(*this); }

// A line or curve clone takes its current coordinates as the second copy.
CQV_MivoHpglCommand* CQV_MivoHpglCommandCutLine::Clone() const
{
    CQV_MivoHpglCommand* copy = HpglCloneBare(*this);
    for (int i = 0; i < 4; ++i)
        copy->m_CurveCopy[i] = m_Curve[i];
    return copy;
}
CQV_MivoHpglCommand* CQV_MivoHpglCommandCutCurve::Clone() const
{
    CQV_MivoHpglCommand* copy = HpglCloneBare(*this);
    for (int i = 0; i < 4; ++i)
        copy->m_CurveCopy[i] = m_Curve[i];
    return copy;
}

#undef MIVO_HPGL_CLONE_BARE

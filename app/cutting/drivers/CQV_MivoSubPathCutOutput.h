#pragma once
// A sub-path emitted into a cutter's command builder. It lives with the cutters, the
// only ones that call it, so that the document model needs nothing of them.

class CQV_MivoCommandBuilderBase;
class CQV_MivoCutter;
class CQV_MivoSubPath;

// False without a cutter or builder; an empty sub-path emits nothing and is true.
bool Mivo_CutOutput(const CQV_MivoSubPath& subPath, const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder);

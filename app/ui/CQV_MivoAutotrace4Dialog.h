#pragma once
// The auto-trace dialog as its controls see it: the 8-bit trace input that the
// filters make and the workspace's current trace settings that it edits.

class CQV_Image;
struct CQV_TraceBitmapSettings;

class CQV_MivoAutotrace4Dialog {
public:
    CQV_Image* m_pTraceInput = nullptr;             // not owned
    CQV_TraceBitmapSettings* m_pSettings = nullptr;  // the workspace's current settings
};

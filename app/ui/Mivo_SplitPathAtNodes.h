#pragma once
// Splits one object's outline at the nodes the user selected with the node tool into
// two new shapes; the object itself is never changed.

class CQV_MivoObject;
class CQV_MivoObjectShape;

struct QV_MIVO_SPLIT_RESULT {
    CQV_MivoObjectShape* pFirst = nullptr;   // the head and tail of each split sub-path
    CQV_MivoObjectShape* pSecond = nullptr;  // the part between the selected nodes
};

enum : int {
    kMivoSplitOk = 0,
    kMivoSplitBadCurve = 1,         // a control point lacks the two nodes its curve needs
    kMivoSplitTooManySelected = 2,  // a third selected anchor in one sub-path
    kMivoSplitNoObject = 3,
    kMivoSplitTooFewAnchors = 4     // one of the shapes would have fewer than two anchors
};

// On success the caller owns both shapes; on failure both stay null.
int Mivo_SplitPathAtNodes(QV_MIVO_SPLIT_RESULT* pResult, CQV_MivoObject* pObject);

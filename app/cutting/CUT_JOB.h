#pragma once
// One cut job as the document model sees it: objects keep substitutes per job, and
// a job may name another job whose substitutes apply when its own are missing.

struct CUT_JOB {
    CUT_JOB* pReferredJob = nullptr;
};

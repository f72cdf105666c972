#pragma once
// A small heap-held pthread mutex record shared by worker-thread helpers
// (the please-wait controller guards its one shared flag with it).

#include <pthread.h>

struct QV_MUTEX
{
    pthread_mutex_t* pMutex;
    long nReserved;
};

void QV_MutexInit(QV_MUTEX* mutex);
bool QV_MutexCreate(QV_MUTEX* mutex);
bool QV_MutexLock(QV_MUTEX* mutex);
bool QV_MutexUnlock(QV_MUTEX* mutex);
bool QV_MutexDestroy(QV_MUTEX* mutex);

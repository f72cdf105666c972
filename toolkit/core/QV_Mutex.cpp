/*
 * Wraps a heap-allocated pthread mutex in a record where a null pointer means that there is no
 * mutex; lock and unlock then do nothing and still answer true. Init or Create must run before the
 * other calls, because those read the pointer.
 */
#include "toolkit/core/QV_Mutex.h"

#include <new>

void QV_MutexInit(QV_MUTEX* mutex)
{
    if (mutex == nullptr)
        return;
    mutex->pMutex = nullptr;
    mutex->nReserved = 0;
}

bool QV_MutexCreate(QV_MUTEX* mutex)
{
    if (mutex == nullptr)
        return false;
    // The old pointer is not looked at, so a record in use needs QV_MutexDestroy first.
    auto* created = new (std::nothrow) pthread_mutex_t;
    if (created == nullptr)
        return false;
    if (pthread_mutex_init(created, nullptr) != 0) {
        // An uninitialised mutex must never be locked.
        delete created;
        return false;
    }
    mutex->pMutex = created;
    mutex->nReserved = 0;
    return true;
}

bool QV_MutexLock(QV_MUTEX* mutex)
{
    if (mutex != nullptr && mutex->pMutex != nullptr)
        pthread_mutex_lock(mutex->pMutex);
    return true;
}

bool QV_MutexUnlock(QV_MUTEX* mutex)
{
    if (mutex != nullptr && mutex->pMutex != nullptr)
        pthread_mutex_unlock(mutex->pMutex);
    return true;
}

bool QV_MutexDestroy(QV_MUTEX* mutex)
{
    if (mutex == nullptr)
        return true;
    if (mutex->pMutex != nullptr) {
        pthread_mutex_destroy(mutex->pMutex);
        delete mutex->pMutex;
        // A second destroy finds null here and does nothing.
        mutex->pMutex = nullptr;
    }
    mutex->nReserved = 0;
    return true;
}

#pragma once
// A minimal pull interface for bytes: a table of operations paired with the private
// record of one implementation, so that a reader draws bytes without knowing the
// source. The wrappers forward their arguments unchanged and add nothing.
#include <cstddef>

struct QV_InputStream;

struct QV_INPUT_STREAM_OPS {
    size_t (*read)(QV_InputStream* stream, void* buffer, size_t length);
    bool (*atEnd)(QV_InputStream* stream);
    bool (*hasError)(QV_InputStream* stream);
    bool (*close)(QV_InputStream* stream);
    // Closes the source where still open and releases the private record.
    void (*release)(QV_InputStream* stream);
};

struct QV_InputStream {
    const QV_INPUT_STREAM_OPS* ops;
    void* data;  // owned: released by the release operation
};

// Null when the record cannot be allocated; the creator then releases its data itself.
QV_InputStream* QV_InputStreamNew(const QV_INPUT_STREAM_OPS* ops, void* data);
void* QV_InputStreamGetData(QV_InputStream* stream);
size_t QV_InputStreamRead(QV_InputStream* stream, void* buffer, size_t length);
bool QV_InputStreamAtEnd(QV_InputStream* stream);
bool QV_InputStreamHasError(QV_InputStream* stream);
// Runs the release operation once, then frees the record.
void QV_InputStreamFree(QV_InputStream* stream);

#include "toolkit/devices/QV_InputStream.h"

#include <cstdlib>

QV_InputStream* QV_InputStreamNew(const QV_INPUT_STREAM_OPS* ops, void* data)
{
    auto* stream = static_cast<QV_InputStream*>(calloc(1, sizeof(QV_InputStream)));
    if (!stream)
        return nullptr;
    stream->ops = ops;
    stream->data = data;
    return stream;
}

void* QV_InputStreamGetData(QV_InputStream* stream) { return stream->data; }

size_t QV_InputStreamRead(QV_InputStream* stream, void* buffer, size_t length)
{
    return stream->ops->read(stream, buffer, length);
}

bool QV_InputStreamAtEnd(QV_InputStream* stream) { return stream->ops->atEnd(stream); }

bool QV_InputStreamHasError(QV_InputStream* stream) { return stream->ops->hasError(stream); }

void QV_InputStreamFree(QV_InputStream* stream)
{
    stream->ops->release(stream);
    free(stream);
}

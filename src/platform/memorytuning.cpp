/*
 * Tells glibc's malloc to keep up to 64 MB of freed heap and to serve requests under 32 MB from
 * the heap.
 */
#include "platform/memorytuning.h"

#include <malloc.h>

void KeepFreedMemoryForReuse()
{
    constexpr int kKeepBytes = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeepBytes);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

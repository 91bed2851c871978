// The SHA-256 of the bytes the page hashes, in pieces: the sheet records
// its input's hash as wedge-check does. The state is an opaque block of
// wedge_sha256_state_bytes() bytes, aligned for a 64-bit integer.

#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

size_t wedge_sha256_state_bytes(void);
void wedge_sha256_begin(void* state);
void wedge_sha256_add(void* state, const void* bytes, size_t size);
void wedge_sha256_end(void* state, unsigned char digest[32]);

#ifdef __cplusplus
}
#endif

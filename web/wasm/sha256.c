/* The page's SHA-256 is the one emscripten's C library holds for its
 * crypt(), taken by including that source, whose hash functions are its
 * own; its crypt entry is renamed here so that the library's stays the
 * library's. */

#include "web/wasm/sha256.h"

#define __crypt_sha256 wedge_sha256_crypt_unused
#include "crypt_sha256.c"

size_t wedge_sha256_state_bytes(void) { return sizeof(struct sha256); }

void wedge_sha256_begin(void* state) { sha256_init(state); }

void wedge_sha256_add(void* state, const void* bytes, size_t size) {
  sha256_update(state, bytes, size);
}

void wedge_sha256_end(void* state, unsigned char digest[32]) {
  sha256_sum(state, digest);
}

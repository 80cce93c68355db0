// Memory of boxed values: small blocks carved in turn from chunks that each thread fills, a chunk
// freed when its thread has moved on and the last of its blocks is freed. Values decoded or built
// together sit together, are allocated by a pointer bump and freed without the general
// allocator's merging of many small blocks.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "quorvane_sdk/model_support.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_BOX_PLAIN_ALLOCATION 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_BOX_PLAIN_ALLOCATION 1
#endif

namespace quorvane_sdk::detail {

#if defined(QUORVANE_BOX_PLAIN_ALLOCATION)

// Under the address sanitizer every block is its own allocation, so that it sees each one.
void* box_allocate(std::size_t size) { return ::operator new(size); }
void box_deallocate(void* p) noexcept { ::operator delete(p); }

#else

namespace {

struct Chunk {
  // Blocks not yet freed, plus kHeld while a thread still carves from the chunk.
  std::atomic<std::size_t> refs;
};

constexpr std::size_t kChunkBytes = 16 << 10;
constexpr std::size_t kLargeBlock = 2 << 10;  // larger blocks get a chunk of their own
constexpr std::size_t kHeld = std::size_t{1} << (sizeof(std::size_t) * 8 - 2);
constexpr std::size_t kAlign = alignof(Chunk*);
constexpr std::size_t kHeader = sizeof(Chunk*);  // each block is preceded by its chunk
static_assert(sizeof(Chunk) <= kHeader && kHeader % kAlign == 0);

void release(Chunk* c, std::size_t count) noexcept {
  if (c->refs.fetch_sub(count, std::memory_order_acq_rel) == count) {
    c->~Chunk();
    std::free(c);
  }
}

Chunk* new_chunk(std::size_t bytes, std::size_t refs) {
  void* p = std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return ::new (p) Chunk{refs};
}

// The chunk this thread carves from. Trivially destructible, so that it stays usable while the
// thread's other objects are destroyed at its exit; Leaver gives the chunk up then.
struct Carving {
  Chunk* chunk;
  char* next;
  char* end;
  std::size_t carved;
  bool gone;
};
thread_local Carving carving{};

void leave(Carving& c) noexcept {
  if (c.chunk) release(c.chunk, kHeld - c.carved);
  c.chunk = nullptr;
  c.next = c.end = nullptr;
  c.carved = 0;
}

struct Leaver {
  ~Leaver() {
    leave(carving);
    carving.gone = true;
  }
};

void hook_thread_exit() {
  thread_local Leaver leaver;
  (void)leaver;
}

void* place(Chunk* c, char* at) noexcept {
  *reinterpret_cast<Chunk**>(at) = c;
  return at + kHeader;
}

}  // namespace

void* box_allocate(std::size_t size) {
  const std::size_t bytes = kHeader + (size + kAlign - 1) / kAlign * kAlign;
  Carving& c = carving;
  if (bytes > kLargeBlock || c.gone) {
    Chunk* own = new_chunk(kHeader + bytes, 1);
    return place(own, reinterpret_cast<char*>(own) + kHeader);
  }
  if (static_cast<std::size_t>(c.end - c.next) < bytes) {
    hook_thread_exit();
    Chunk* fresh = new_chunk(kChunkBytes, kHeld);
    leave(c);
    c.chunk = fresh;
    c.next = reinterpret_cast<char*>(fresh) + kHeader;
    c.end = reinterpret_cast<char*>(fresh) + kChunkBytes;
  }
  void* p = place(c.chunk, c.next);
  c.next += bytes;
  ++c.carved;
  return p;
}

void box_deallocate(void* p) noexcept {
  if (!p) return;
  release(*reinterpret_cast<Chunk**>(static_cast<char*>(p) - kHeader), 1);
}

#endif

}  // namespace quorvane_sdk::detail

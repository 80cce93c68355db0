// Memory of boxed values: small blocks carved in turn from chunks that each thread fills, a chunk
// freed when its thread has moved on and the last of its blocks is freed. Values decoded or built
// together sit together, are allocated by a pointer bump and freed without the general
// allocator's merging of many small blocks.
//
// Each block is one word followed by the value. The word of a carved block holds the address of
// the value's operations in its low 48 bits and the block's distance from the start of its chunk
// in the bits above; a block that is an allocation of its own has the lowest bit set and the
// whole address in the rest.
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

namespace {

constexpr std::size_t kWord = sizeof(std::uintptr_t);
constexpr std::uintptr_t kOwn = 1;
constexpr int kAddressBits = 48;
static_assert(sizeof(std::uintptr_t) == 8, "the word holds an address and a distance");

std::size_t rounded(std::size_t size) noexcept { return (size + kWord - 1) / kWord * kWord; }

std::uintptr_t& word_of(void* p) noexcept { return *(static_cast<std::uintptr_t*>(p) - 1); }

// A block that is an allocation of its own.
void* own_block(std::size_t size, const BoxOps* ops) {
  auto* at = static_cast<std::uintptr_t*>(std::malloc(kWord + rounded(size)));
  if (!at) throw std::bad_alloc();
  *at = reinterpret_cast<std::uintptr_t>(ops) | kOwn;
  return at + 1;
}

void free_own_block(void* p) noexcept { std::free(&word_of(p)); }

}  // namespace

#if defined(QUORVANE_BOX_PLAIN_ALLOCATION)

// Under the address sanitizer every block is its own allocation, so that it sees each one.
void* box_allocate(std::size_t size, const BoxOps* ops) { return own_block(size, ops); }
void box_deallocate(void* p) noexcept {
  if (p) free_own_block(p);
}

#else

namespace {

struct Chunk {
  // Blocks not yet freed, plus kHeld while a thread still carves from the chunk.
  std::atomic<std::size_t> refs;
};

constexpr std::size_t kChunkBytes = 16 << 10;
constexpr std::size_t kLargeBlock = 2 << 10;  // larger blocks are allocations of their own
constexpr std::size_t kHeld = std::size_t{1} << (sizeof(std::size_t) * 8 - 2);
static_assert(sizeof(Chunk) % kWord == 0 && alignof(Chunk) <= kWord);
static_assert(kChunkBytes < (std::size_t{1} << (64 - kAddressBits)) * kWord,
              "a block's distance from its chunk fits above the address");

void release(Chunk* c, std::size_t count) noexcept {
  if (c->refs.fetch_sub(count, std::memory_order_acq_rel) == count) {
    c->~Chunk();
    std::free(c);
  }
}

Chunk* new_chunk() {
  void* p = std::malloc(kChunkBytes);
  if (!p) throw std::bad_alloc();
  return ::new (p) Chunk{kHeld};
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

}  // namespace

void* box_allocate(std::size_t size, const BoxOps* ops) {
  const std::size_t bytes = kWord + rounded(size);
  const auto address = reinterpret_cast<std::uintptr_t>(ops);
  Carving& c = carving;
  if (bytes > kLargeBlock || c.gone || (address >> kAddressBits) != 0) {
    return own_block(size, ops);
  }
  if (static_cast<std::size_t>(c.end - c.next) < bytes) {
    hook_thread_exit();
    Chunk* fresh = new_chunk();
    leave(c);
    c.chunk = fresh;
    c.next = reinterpret_cast<char*>(fresh) + sizeof(Chunk);
    c.end = reinterpret_cast<char*>(fresh) + kChunkBytes;
  }
  const auto distance = static_cast<std::uintptr_t>(c.next - reinterpret_cast<char*>(c.chunk));
  *reinterpret_cast<std::uintptr_t*>(c.next) = address | (distance / kWord) << kAddressBits;
  void* p = c.next + kWord;
  c.next += bytes;
  ++c.carved;
  return p;
}

void box_deallocate(void* p) noexcept {
  if (!p) return;
  std::uintptr_t& word = word_of(p);
  if (word & kOwn) {
    free_own_block(p);
    return;
  }
  char* at = reinterpret_cast<char*>(&word);
  release(reinterpret_cast<Chunk*>(at - (word >> kAddressBits) * kWord), 1);
}

#endif

}  // namespace quorvane_sdk::detail

#include "model/events/event_block_slabs.h"

#include <algorithm>
#include <new>

namespace {
constexpr std::size_t kBlockPrefix = 8;  // the owning slab, before each block
constexpr std::uint32_t kNotListed = 0xFFFFFFFFu;

constexpr std::size_t AlignTo8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }
}  // namespace

struct EventBlockSlabs::Slab {
  std::uint32_t blocks;     // capacity
  std::uint32_t carved;     // blocks handed out at least once
  std::uint32_t live;       // blocks handed out now
  std::uint32_t slabIndex;  // position in slabs_
  std::uint32_t openIndex;  // position in open_, or kNotListed
  std::uint32_t padding;
  void* returned;           // stack of returned blocks, linked through their first word
};

static_assert(sizeof(void*) <= kBlockPrefix);

EventBlockSlabs::EventBlockSlabs(std::size_t blockSize) : blockStride_(kBlockPrefix + AlignTo8(blockSize)) {}

EventBlockSlabs::~EventBlockSlabs() {
  for (Slab* slab : slabs_) ::operator delete(slab, std::align_val_t{8});
}

std::size_t EventBlockSlabs::MaxBlocksPerSlab() const noexcept {
  return std::max<std::size_t>(1, (kMaxSlabBytes - AlignTo8(sizeof(Slab))) / blockStride_);
}

EventBlockSlabs::Slab* EventBlockSlabs::NewSlab(std::size_t blocks) {
  // Room in both tables first, so that Give never needs to grow one.
  if (slabs_.size() == slabs_.capacity()) slabs_.reserve(std::max<std::size_t>(8, 2 * slabs_.size()));
  open_.reserve(slabs_.capacity());
  void* memory = ::operator new(AlignTo8(sizeof(Slab)) + blocks * blockStride_, std::align_val_t{8});
  auto* slab = ::new (memory) Slab{};
  slab->blocks = static_cast<std::uint32_t>(blocks);
  slab->openIndex = kNotListed;
  slabs_.push_back(slab);
  slab->slabIndex = static_cast<std::uint32_t>(slabs_.size() - 1);
  open_.push_back(slab);
  slab->openIndex = static_cast<std::uint32_t>(open_.size() - 1);
  return slab;
}

void EventBlockSlabs::Remove(std::vector<Slab*>& table, Slab* slab, std::uint32_t Slab::*index) noexcept {
  const std::uint32_t at = slab->*index;
  table[at] = table.back();
  table[at]->*index = at;
  table.pop_back();
  slab->*index = kNotListed;
}

void* EventBlockSlabs::Take(std::size_t blocksInUse) {
  if (open_.empty()) NewSlab(std::clamp<std::size_t>(blocksInUse, 1, MaxBlocksPerSlab()));
  Slab* slab = open_.back();
  char* prefixed;
  if (slab->returned != nullptr) {
    prefixed = static_cast<char*>(slab->returned) - kBlockPrefix;
    slab->returned = *static_cast<void**>(slab->returned);
  } else {
    prefixed = reinterpret_cast<char*>(slab) + AlignTo8(sizeof(Slab)) + slab->carved * blockStride_;
    *reinterpret_cast<Slab**>(prefixed) = slab;
    ++slab->carved;
  }
  ++slab->live;
  if (slab->returned == nullptr && slab->carved == slab->blocks) Remove(open_, slab, &Slab::openIndex);
  return prefixed + kBlockPrefix;
}

void EventBlockSlabs::Give(void* block) noexcept {
  if (block == nullptr) return;
  Slab* slab = *reinterpret_cast<Slab**>(static_cast<char*>(block) - kBlockPrefix);
  if (--slab->live == 0) {
    if (slab->openIndex != kNotListed) Remove(open_, slab, &Slab::openIndex);
    Remove(slabs_, slab, &Slab::slabIndex);
    ::operator delete(slab, std::align_val_t{8});
    return;
  }
  *static_cast<void**>(block) = slab->returned;
  slab->returned = block;
  if (slab->openIndex == kNotListed) {
    open_.push_back(slab);
    slab->openIndex = static_cast<std::uint32_t>(open_.size() - 1);
  }
}

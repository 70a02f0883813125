#include "samples/sample_cursor.h"

#include <algorithm>

#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"
#include "samples/sample_block.h"
#include "samples/sound_channel.h"

namespace {

// The walk both cursors share: one piece per block, `transfer` moving the
// samples of a piece between the pinned block and the request.
template <bool Writing>
std::int32_t Walk(SampleCursor& cursor, const LockToken& token, const SampleTransfer& request) {
  std::int32_t done = 0;
  auto* data = static_cast<std::uint8_t*>(request.data);
  const std::size_t requestStep = std::size_t(request.step > 1 ? request.step : 1) * BytesPerSample(request.format);
  while (cursor.block != nullptr && done < request.frames) {
    SampleBlock* block = cursor.block;
    const auto offset = std::int32_t(cursor.position - block->Start());
    const std::int32_t piece = std::min(request.frames - done, block->Frames() - offset);
    KernelArgs args;
    args.frames = piece;
    if constexpr (Writing) {
      auto* samples = static_cast<std::uint8_t*>(block->BeginWrite(token));
      args.source = data;
      args.sourceFormat = request.format;
      args.sourceExtra = request.step;
      args.destination = samples + std::size_t(offset) * block->BytesPerSample();
      args.destinationFormat = block->Format();
    } else {
      const auto* samples = static_cast<const std::uint8_t*>(block->BeginRead(token));
      args.source = samples + std::size_t(offset) * block->BytesPerSample();
      args.sourceFormat = block->Format();
      args.destination = data;
      args.destinationFormat = request.format;
      args.destinationExtra = request.step;
    }
    SampleKernels().FileConvertKernels[36 + FormatPairIndex(args.sourceFormat, args.destinationFormat)](args);
    const bool leaves = offset + piece == block->Frames();
    block->EndAccess(token, leaves && cursor.dropAfterUse);
    if (leaves) cursor.block = cursor.channel->NextBlock(block);
    cursor.position += piece;
    done += piece;
    data += std::size_t(piece) * requestStep;
  }
  return done;
}

}  // namespace

void SampleCursor::Reset(SoundChannel* on, bool drop) noexcept {
  channel = on;
  block = on != nullptr ? on->FirstBlock() : nullptr;
  position = 0;
  dropAfterUse = drop;
}

std::int32_t SampleReadCursor::Read(const LockToken& token, const SampleTransfer& request) {
  return Walk<false>(*this, token, request);
}

std::int32_t SampleWriteCursor::Write(const LockToken& token, const SampleTransfer& request) {
  return Walk<true>(*this, token, request);
}

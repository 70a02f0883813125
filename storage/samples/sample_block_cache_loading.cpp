// Bringing a Stored block's samples back into memory: from its spill file
// as they were written, or from its sound file, where one read fills the
// blocks of every channel at that position.

#include <algorithm>
#include <limits>

#include "engine/kernels/frame_split.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"
#include "storage/samples/sample_block_cache.h"

namespace {

// The format in which a sound file holds its samples, as the kernels name
// it; -1 when there is none.
std::int32_t FileSampleFormat(std::int32_t bytesPerSample, std::int32_t blockFormat) noexcept {
  // The width alone settles the format except at 4 bytes, which may be float or integer. There the
  // block's own format decides: a kFloat32 block reads the file as float, and any other block
  // reads it as kInt32.
  switch (bytesPerSample) {
    case 1: return kInt8;
    case 2: return kInt16;
    case 3: return kInt24;
    case 4: return blockFormat == kFloat32 ? kFloat32 : kInt32;
    case 8: return kFloat64;
    default: return -1;
  }
}

// One file sample as a little-endian signed value.
inline void NormaliseSample(const std::uint8_t* in, std::uint8_t* out, std::int32_t bytes, bool bigEndian,
                            bool unsigned8) noexcept {
  if (bytes == 1) {
    // Flipping the top bit moves the unsigned midpoint to zero: 128 becomes 0, 0 becomes -128 and
    // 255 becomes 127.
    out[0] = unsigned8 ? std::uint8_t(in[0] ^ 0x80) : in[0];
  } else if (bigEndian) {
    for (std::int32_t i = 0; i < bytes; ++i) out[i] = in[bytes - 1 - i];
  } else {
    for (std::int32_t i = 0; i < bytes; ++i) out[i] = in[i];
  }
}

}  // namespace

// Converts the part of one block that the buffer covers, for that block's channel. If the buffer
// holds frames 1000 to 1499 and the block frames 1200 to 1699, from is 1200 and to is 1500: 300
// frames are read from frame 200 of the buffer and written at the start of the block. The block's
// samples must be allocated already; no overlap, an unknown sample width or a file without
// channels leaves them untouched.
void SampleBlockCache::Deinterleave(const CacheFile& file, SampleBlock& block, const std::uint8_t* buffer,
                                    std::int64_t first, std::int32_t count) noexcept {
  const std::int64_t from = std::max(first, block.start_);
  const std::int64_t to = std::min(first + count, block.End());
  if (from >= to) return;
  const std::int32_t source = FileSampleFormat(file.bytesPerSample, block.format_);
  if (source < 0 || file.channels <= 0) return;
  const auto frameBytes = std::size_t(file.FrameBytes());
  const std::uint8_t* in = buffer + std::size_t(from - first) * frameBytes +
                           std::size_t(block.fileChannel_) * std::size_t(file.bytesPerSample);
  std::uint8_t* out = block.samples_ + std::size_t(from - block.start_) * std::size_t(block.bytesPerSample_);
  const auto frames = std::int32_t(to - from);
  const SampleConverterTable& kernels = SampleKernels();

  KernelArgs args;
  args.sourceFormat = source;
  args.destinationFormat = block.format_;
  // Little-endian signed samples need no preparation, so the kernel reads them straight out of the
  // interleaved frames, with the channel count telling it how they are spaced.
  if (!file.bigEndian && !(file.unsigned8 && file.bytesPerSample == 1)) {
    args.frames = frames;
    args.source = in;
    args.destination = out;
    args.sourceExtra = file.channels;
    kernels.fileConvert[36 + FormatPairIndex(source, block.format_)](args);
    return;
  }
  // Byte order or sign first: gather the channel in pieces, then convert.
  constexpr std::int32_t kPiece = 512;
  // FileSampleFormat has refused widths above 8 bytes, so a piece of 512 samples fits. A run of
  // 1300 frames is converted as 512, 512 and 276.
  alignas(8) std::uint8_t piece[kPiece * 8];
  const SampleKernel convert = kernels.fileConvert[FormatPairIndex(source, block.format_)];
  for (std::int32_t done = 0; done < frames; done += kPiece) {
    const std::int32_t n = std::min(kPiece, frames - done);
    for (std::int32_t j = 0; j < n; ++j) {
      NormaliseSample(in + std::size_t(done + j) * frameBytes, piece + std::size_t(j) * file.bytesPerSample,
                      file.bytesPerSample, file.bigEndian, file.unsigned8);
    }
    args.frames = n;
    args.source = piece;
    args.destination = out + std::size_t(done) * std::size_t(block.bytesPerSample_);
    convert(args);
  }
}

// Works through the read in tiles, so that the blocks of all channels are filled from one stretch
// of the buffer before moving on. Begin must be the first block concerned, and the file's blocks
// must be ordered by start, because the inner loop ends at the first block starting beyond the
// tile.
void SampleBlockCache::DeinterleaveInTiles(const CacheFile& file, SampleBlock* begin, const std::uint8_t* buffer,
                                           std::int64_t first, std::int32_t count, ReadTaker takes,
                                           std::int64_t rangeStart, std::int64_t rangeEnd) noexcept {
  constexpr std::int64_t kTileBytes = 32768;
  constexpr std::int64_t kFewestTileFrames = 256;
  // At least 1, because it divides the tile size below.
  const std::int64_t frameBytes = std::max<std::int64_t>(file.FrameBytes(), 1);
  // Frames of 4 bytes give tiles of 8192 frames. Frames of 256 bytes would give 128, so the lower
  // limit of 256 applies.
  const auto tileFrames = std::int32_t(std::max(kFewestTileFrames, kTileBytes / frameBytes));
  // Samples already in the blocks' format need no conversion: one pass
  // over a tile then fills every channel that covers it.
  const bool plain = !file.bigEndian && !(file.unsigned8 && file.bytesPerSample == 1) && file.channels >= 1 &&
                     file.channels <= kMaxSplitChannels;
  const std::int64_t end = first + count;
  for (std::int64_t at = first; at < end; at += tileFrames) {
    const auto n = std::int32_t(std::min<std::int64_t>(tileFrames, end - at));
    const std::uint8_t* tile = buffer + std::size_t(at - first) * std::size_t(frameBytes);
    std::uint8_t* split[kMaxSplitChannels] = {};
    bool splitting = false;
    for (SampleBlock* b = begin; b != nullptr && b->start_ < at + n; b = file.blocks.Next(b)) {
      if (b->End() <= at || !takes(*b, rangeStart, rangeEnd)) continue;
      // The one-pass split writes all n frames of the tile to one destination per channel. A block
      // that covers just part of the tile, needs another format or shares a channel already
      // claimed in this tile goes through Deinterleave instead.
      const bool whole = b->start_ <= at && b->End() >= at + n && b->fileChannel_ >= 0 &&
                         b->fileChannel_ < file.channels && split[b->fileChannel_] == nullptr &&
                         FileSampleFormat(file.bytesPerSample, b->format_) == b->format_;
      if (plain && whole) {
        split[b->fileChannel_] = b->samples_ + std::size_t(at - b->start_) * std::size_t(b->bytesPerSample_);
        splitting = true;
      } else {
        Deinterleave(file, *b, tile, at, n);
      }
    }
    if (splitting) SplitFrames(tile, file.channels, file.bytesPerSample, n, split);
  }
}

bool SampleBlockCache::ReadSoundRegion(CacheFile& file, const SampleBlock& block, std::uint8_t* buffer) {
  const std::uint64_t bytes = std::uint64_t(file.FrameBytes()) * std::uint64_t(block.frames_);
  // The read length is passed as 32 bits, so a larger region is refused rather than cut short by
  // the conversion.
  if (bytes > std::numeric_limits<std::uint32_t>::max()) return false;
  // Seek and read stay under one lock, since the file position belongs to a handle that other
  // readers use too.
  std::lock_guard<std::mutex> io(ioLock_);
  const auto position = std::uint64_t(file.dataOffset + file.FrameBytes() * block.start_);
  return Succeeded(file.file.Seek(position)) && Succeeded(file.file.Read(buffer, std::uint32_t(bytes)));
}

// Fills the requested block and every other Stored block lying wholly within the same frames, then
// admits them. The buffer must hold the frames of the requested block from its start to its end.
void SampleBlockCache::DistributeRead(const LockToken& token, CacheFile& file, SampleBlock& block,
                                      const std::uint8_t* buffer) {
  const std::int64_t readStart = block.start_;
  const std::int64_t readEnd = block.End();
  // Admitting the others must not spill the block that was asked for.
  ++block.pinCount_;
  SampleBlock* b = &block;
  // The blocks of other channels at the same start may come earlier in the file's list, so step
  // back to the first one that does not start before the read.
  while (SampleBlock* previous = file.blocks.Previous(b)) {
    if (previous->start_ < readStart) break;
    b = previous;
  }
  // The blocks lying wholly inside the read and not in memory yet.
  const ReadTaker takes = [](const SampleBlock& b, std::int64_t start, std::int64_t end) {
    return b.residence_ == BlockResidence::Stored && b.start_ >= start && b.End() <= end;
  };
  // Memory must be in place before the conversion writes to it. Residence is left alone until that
  // is done, because the same Stored test selects the blocks in all three passes.
  for (SampleBlock* t = b; t != nullptr && t->start_ < readEnd; t = file.blocks.Next(t)) {
    if (takes(*t, readStart, readEnd) && t->samples_ == nullptr) t->samples_ = AllocateSamples(t->SampleBytes());
  }
  DeinterleaveInTiles(file, b, buffer, readStart, std::int32_t(readEnd - readStart), takes, readStart, readEnd);
  for (; b != nullptr && b->start_ < readEnd; b = file.blocks.Next(b)) {
    // For a read of frames 0 to 999, a block of frames 500 to 1499 is passed over: it stays Stored
    // rather than becoming Resident half filled.
    if (!takes(*b, readStart, readEnd)) continue;
    b->residence_ = BlockResidence::Resident;
    // The file holds these samples, so SpillBlock may drop them again without writing anything.
    b->saved_ = true;
    AdmitBlock(token, *b);
  }
  --block.pinCount_;
}

// A block that is not Stored needs no reading and succeeds at once, even when Empty. A Stored
// block without a file fails. Spill files hold a single block's samples in its own format, so they
// are read directly; sound files are read into loadBuffer_ and shared out by DistributeRead.
bool SampleBlockCache::EnsureLoaded(const LockToken& token, SampleBlock& block) {
  if (block.residence_ != BlockResidence::Stored) return true;
  CacheFile* file = block.file_;
  if (file == nullptr) return false;
  const std::size_t bytes = block.SampleBytes();

  if (file->spill) {
    // Read into fresh memory first: what could not be read is never shown
    // as the block's samples, and the block stays Stored.
    std::uint8_t* samples = AllocateSamples(bytes);
    bool read = false;
    {
      std::lock_guard<std::mutex> io(ioLock_);
      read = Succeeded(file->file.Seek(std::uint64_t(block.fileOffset_))) &&
             Succeeded(file->file.Read(samples, std::uint32_t(bytes)));
    }
    if (!read) {
      FreeSamples(samples);
      return false;
    }
    FreeSamples(block.samples_);
    block.samples_ = samples;
    block.residence_ = BlockResidence::Resident;
    AdmitBlock(token, block);
    return true;
  }

  if (!file->file.IsOpen()) {
    std::lock_guard<std::mutex> io(ioLock_);
    if (!Succeeded(file->file.Open(kFileReadOnly | kFileRandomAccess))) {
      // Recorded on the file, and cleared again by the next read of it that succeeds.
      file->missing = true;
      return false;
    }
  }
  const auto frameBytes = std::size_t(file->FrameBytes());
  // Asking for at least kMaxFrames keeps the request the same for blocks up to that length, so the
  // buffer need not follow each block's size.
  Reserve(loadBuffer_, loadCapacity_, frameBytes * std::size_t(std::max(block.frames_, SampleBlock::kMaxFrames)));
  if (!ReadSoundRegion(*file, block, loadBuffer_.get())) {
    file->missing = true;
    return false;
  }
  file->missing = false;
  DistributeRead(token, *file, block, loadBuffer_.get());
  // DistributeRead reports nothing itself, so the block's residence tells whether it was filled.
  return block.residence_ == BlockResidence::Resident;
}

// Every shape of volume and pan ramp the players post, placed inside one
// block, across a block edge, at a block's start and up to its end, built
// block by block and compared frame by frame with the plain reading of the
// messages: each frame follows the last message at or before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/messages/engine_message_pool.h"
#include "tests/engine/streams/stream_test_nodes.h"

namespace {

constexpr std::int32_t kRampBlock = 16;
constexpr std::int32_t kRampBlocks = 8;
constexpr float kBaseVolume = 0.8f;
constexpr float kBasePan = 0.4f;

// One message of a shape: from `value` (a pan for pan shapes), moving to
// `to` over the `share` of the ramp's length that follows it; the last
// holds its value.
struct Step {
  double value;
  double to;
  double share;
};

struct Shape {
  const char* name;
  std::uint8_t kind;
  std::vector<Step> steps;
};

// Where a ramp of `length` frames starts, counted from a block's start.
struct Placement {
  const char* name;
  std::int64_t start;
  std::int64_t length;
};

struct Message {
  std::uint8_t kind;
  std::int64_t time;
  double value;      // as stored (1 - pan for pans)
  double increment;  // per frame, of the stored value
};

// The messages of a shape over [start, start + length): the steps share
// the frames, the last step's message holds at the ramp's end.
std::vector<Message> MessagesOf(const Shape& shape, std::int64_t start, std::int64_t length) {
  std::vector<Message> messages;
  const bool pan = shape.kind == kMessagePan;
  std::int64_t at = start;
  for (std::size_t i = 0; i < shape.steps.size(); ++i) {
    const Step& s = shape.steps[i];
    const bool last = i + 1 == shape.steps.size();
    const std::int64_t frames =
        last ? 0 : (i + 2 == shape.steps.size() ? start + length - at : std::int64_t(s.share * double(length)));
    const double from = pan ? EngineMessage::StoredPan(s.value) : s.value;
    const double to = pan ? EngineMessage::StoredPan(s.to) : s.to;
    messages.push_back({shape.kind, at, from, frames > 0 ? (to - from) / double(frames) : 0.0});
    at += frames;
  }
  return messages;
}

// The reference: per frame the last message at or before it, through the
// level's cubic law, the gain or the pan around the base pan.
std::vector<float> ReferenceFrames(const std::vector<Message>& messages, bool pan, std::int64_t frames) {
  std::vector<float> out;
  for (std::int64_t t = 0; t < frames; ++t) {
    const Message* m = nullptr;
    for (const Message& candidate : messages)
      if (candidate.time <= t) m = &candidate;
    if (m == nullptr) {
      out.push_back(pan ? kBasePan : kBaseVolume);
      continue;
    }
    const double v = m->value + double(t - m->time) * m->increment;
    if (pan) {
      out.push_back(float(std::clamp(EngineMessage::PanOfStored(v) - 0.5 + double(kBasePan), 0.0, 1.0)));
    } else {
      out.push_back(float(double(kBaseVolume) * (m->kind == kMessageLevel ? v * v * v : v)));
    }
  }
  return out;
}

// What a node builds from the messages, block by block: each frame's
// value, from the ramp or the block's constant.
std::vector<float> BuiltFrames(const std::vector<Message>& messages, bool pan, std::int64_t frames) {
  EngineMessagePool pool;
  StreamBuffer node(kFloat32, kLayoutMono);
  EXPECT_TRUE(node.Configure(BlockSettings(kRampBlock)));
  node.EnsureMessageQueue();
  node.SetBaseVolume(kBaseVolume);
  node.SetBasePan(kBasePan);
  int owner = 0;
  for (const Message& m : messages) {
    EngineMessage* posted = pool.Allocate();
    posted->kind = m.kind;
    posted->sampleTime = m.time;
    posted->payload.value = m.value;
    posted->increment = m.increment;
    posted->ramp = m.increment != 0.0 ? 1 : 0;
    EXPECT_NE(node.Post(posted, &owner), 0u);
  }
  std::vector<float> out;
  for (std::int64_t position = 0; position < frames; position += kRampBlock) {
    node.Queue()->Drain();
    FloatBlock block(1, kRampBlock, position);
    node.BuildRamps(block.block, kRampBlock);
    const RampBuffer& ramp = pan ? node.PanRamp() : node.VolumeRamp();
    for (std::int32_t j = 0; j < kRampBlock; ++j) out.push_back(ramp.active ? ramp.Frames()[j] : ramp.value);
  }
  return out;
}

TEST(RampShapes, EveryShapeFollowsItsMessagesWhereverItFallsAgainstTheBlocks) {
  const Shape shapes[] = {
      {"linear fade in", kMessageGain, {{0.0, 1.0, 1.0}, {1.0, 1.0, 0.0}}},
      {"linear fade out", kMessageGain, {{1.0, 0.0, 1.0}, {0.0, 0.0, 0.0}}},
      {"curved fade in", kMessageGain, {{0.0, 0.1, 0.4}, {0.1, 0.5, 0.3}, {0.5, 1.0, 0.3}, {1.0, 1.0, 0.0}}},
      {"curved fade out", kMessageGain, {{1.0, 0.6, 0.3}, {0.6, 0.2, 0.3}, {0.2, 0.0, 0.4}, {0.0, 0.0, 0.0}}},
      {"level ramp up", kMessageLevel, {{0.5, 1.0, 1.0}, {1.0, 1.0, 0.0}}},
      {"level ramp down", kMessageLevel, {{1.0, 0.25, 1.0}, {0.25, 0.25, 0.0}}},
      {"pan left to centre", kMessagePan, {{0.0, 0.5, 1.0}, {0.5, 0.5, 0.0}}},
      {"pan centre to right", kMessagePan, {{0.5, 1.0, 1.0}, {1.0, 1.0, 0.0}}},
      {"pan right to left", kMessagePan, {{1.0, 0.0, 1.0}, {0.0, 0.0, 0.0}}},
      {"pan curve to centre", kMessagePan, {{0.9, 0.7, 0.5}, {0.7, 0.5, 0.5}, {0.5, 0.5, 0.0}}},
  };
  // Offsets from the start of the third block.
  constexpr std::int64_t kAt = 2 * kRampBlock;
  const Placement placements[] = {
      {"inside one block", kAt + 3, 9},
      {"across a block edge", kAt + 10, 12},
      {"from a block's start", kAt, 7},
      {"up to a block's end", kAt + 6, kRampBlock - 6},
      {"one whole block", kAt, kRampBlock},
      {"over several blocks", kAt + 5, 3 * kRampBlock},
      {"from the stream's start", 0, 5},
  };
  constexpr std::int64_t kFrames = kRampBlocks * kRampBlock;
  for (const Shape& shape : shapes) {
    for (const Placement& p : placements) {
      SCOPED_TRACE(std::string(shape.name) + ", " + p.name);
      const bool pan = shape.kind == kMessagePan;
      const std::vector<Message> messages = MessagesOf(shape, p.start, p.length);
      const std::vector<float> expected = ReferenceFrames(messages, pan, kFrames);
      const std::vector<float> built = BuiltFrames(messages, pan, kFrames);
      for (std::int64_t t = 0; t < kFrames; ++t) ASSERT_FLOAT_EQ(built[std::size_t(t)], expected[std::size_t(t)]) << "frame " << t;
    }
  }
}

}  // namespace

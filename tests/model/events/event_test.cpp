#include "model/events/event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

#include "model/events/event_texts.h"
#include "model/objects/folder.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

struct EventDeleter {
  void operator()(Event* e) const { Event::Delete(e, true); }
};
using EventPtr = std::unique_ptr<Event, EventDeleter>;

TEST(EventKindTest, RangedIsBitThreeAndNames) {
  EXPECT_FALSE(IsRangedKind(EventKind::SysEx));
  EXPECT_TRUE(IsRangedKind(EventKind::Marker));
  EXPECT_TRUE(IsRangedKind(EventKind::Sound));
  EXPECT_STREQ(EventKindName(9), L"Note");
  EXPECT_STREQ(EventKindName(4), L"Unknown");
  EXPECT_EQ(CreateEvent(static_cast<EventKind>(4)), nullptr);
}

TEST(EventTest, ExtentByKind) {
  EventPtr tempo(CreateEvent(EventKind::Tempo)), param(CreateEvent(EventKind::Param)),
      note(CreateEvent(EventKind::Note));
  tempo->position = param->position = note->position = 100;
  note->length = 50;
  EXPECT_EQ(tempo->End(), 100);
  EXPECT_EQ(param->End(), 101);
  EXPECT_EQ(note->End(), 150);
  EXPECT_EQ(static_cast<NoteEvent*>(note.get())->releaseVelocity, 64);
}

TEST_F(ModelTest, CloneOfSoundEventCopiesPayloadAndCountsUse) {
  Sequence source(token);
  Track track{token};
  auto* sound = CreateEventOf<SoundEvent>();
  sound->Init(10, 20, 5, &source, &track);
  sound->SetName(L"Take 2");
  sound->sampleLength = 4410;
  sound->gain = -300;
  sound->pan = 40;
  sound->fadeInCurve[0] = 10;
  sound->fadeOutCurve[1] = 90;
  sound->fadeIn = 100;
  sound->fadeOut = 200;
  sound->bundle = 7;
  sound->playerCount = 2;
  EXPECT_EQ(source.GetUseCount(), 1);

  EventPtr copy(Event::Clone(sound));
  auto* c = static_cast<SoundEvent*>(copy.get());
  EXPECT_EQ(source.GetUseCount(), 2);
  EXPECT_STREQ(c->name, L"Take 2");
  EXPECT_NE(c->name, sound->name);
  EXPECT_EQ(c->sampleLength, 4410);
  EXPECT_EQ(c->gain, -300);
  EXPECT_EQ(c->pan, 40);
  EXPECT_EQ(c->fadeInCurve[0], 10);
  EXPECT_EQ(c->fadeOutCurve[1], 90);
  EXPECT_EQ(c->fadeIn, 100);
  EXPECT_EQ(c->fadeOut, 200);
  EXPECT_EQ(c->bundle, 7);
  EXPECT_EQ(c->playerCount, 0);
  EXPECT_EQ(c->track, &track);
  EXPECT_FALSE(c->ownerLink.IsLinked());

  EventPtr unbundled(Event::CloneWithoutBundle(sound));
  EXPECT_EQ(unbundled->bundle, 0);
  Event::Delete(sound, true);
  unbundled.reset();
  copy.reset();
  EXPECT_EQ(source.GetUseCount(), 0);
}

TEST_F(ModelTest, SourceReferencesMoveUseCounts) {
  Sequence first(token), second(token);
  EventPtr seq(CreateEvent(EventKind::Seq));
  auto* s = static_cast<SourceEvent*>(seq.get());
  s->Set(0, 10, 0, 1.0, &first, nullptr);
  EXPECT_EQ(s->flags & event_flags::kStretched, 0);
  s->Set(0, 10, 0, 0.5, &first, nullptr);
  EXPECT_NE(s->flags & event_flags::kStretched, 0);
  s->Set(0, 10, 0, std::nan(""), &first, nullptr);
  EXPECT_NE(s->flags & event_flags::kStretched, 0);
  EXPECT_EQ(first.GetUseCount(), 1);
  seq->SetSource(&second);
  EXPECT_EQ(first.GetUseCount(), 0);
  EXPECT_EQ(second.GetUseCount(), 1);
  s->DetachSource(static_cast<std::uint32_t>(second.GetId()));
  EXPECT_EQ(second.GetUseCount(), 0);
  EXPECT_EQ(s->Source(), nullptr);
  EXPECT_EQ(s->sourceId, static_cast<std::uint32_t>(second.GetId()));
}

TEST_F(ModelTest, DeleteWithoutDropKeepsUseCount) {
  Folder parameter;
  auto* p = CreateEventOf<ParamEvent>();
  p->Set(5, 3, &parameter, nullptr);
  EXPECT_EQ(parameter.GetUseCount(), 1);
  Event::Delete(p, false);
  EXPECT_EQ(parameter.GetUseCount(), 1);
}

TEST(TempoEventTest, DenominatorShiftFromLowByte) {
  struct Case {
    std::uint32_t denominator;
    std::uint8_t shift;
  };
  for (const Case c : {Case{1, 0}, Case{4, 2}, Case{6, 2}, Case{8, 3}, Case{0x104, 2}, Case{255, 7}, Case{0, 0}}) {
    EventPtr e(CreateEvent(EventKind::Tempo));
    auto* t = static_cast<TempoEvent*>(e.get());
    t->SetText(L"C Major");
    t->scaleNotes = 0xAB5;
    t->Set(0, 4, c.denominator, 1200000);
    EXPECT_EQ(t->denominatorShift, c.shift) << c.denominator;
    EXPECT_EQ(t->scaleNotes, -1);
    EXPECT_EQ(t->text, nullptr);
  }
}

TEST(TempoEventTest, DenominatorOfOutOfRangeShiftIsClamped) {
  EventPtr e(CreateEvent(EventKind::Tempo));
  auto* t = static_cast<TempoEvent*>(e.get());
  t->denominatorShift = 200;  // as a damaged file could give it
  EXPECT_EQ(t->Denominator(), 128u);
}

TEST(EventTextTest, TempoTextCases) {
  EventPtr e(CreateEvent(EventKind::Tempo));
  auto* t = static_cast<TempoEvent*>(e.get());
  wchar_t buffer[64];
  struct Case {
    std::uint8_t numerator;
    std::uint32_t tempo;
    std::int16_t scale;
    const wchar_t* text;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {0, 0, -1, nullptr, L"<Empty>"},
      {0, 0, -1, L"C Major", L"<Empty>"},  // a text without a scale is not shown
      {3, 0, -1, nullptr, L"3/8"},
      {0, 1200000, -1, nullptr, L"120 bpm"},
      {3, 1205000, -1, nullptr, L"3/8, 120.5 bpm"},
      {0, 0, 0xAB5, L"C Major", L"C Major"},
      {3, 0, 0xAB5, L"C Major", L"3/8, C Major"},
      {0, 900000, 0xAB5, L"C Major", L"90 bpm, C Major"},
      {3, 900000, 0xAB5, L"C Major", L"3/8, 90 bpm, C Major"},
  };
  for (const Case& c : cases) {
    t->numerator = c.numerator;
    t->denominatorShift = 3;
    t->tempo = c.tempo;
    t->scaleNotes = c.scale;
    t->SetText(c.text);
    EXPECT_GT(FormatTempoText(*t, buffer, 64), 0);
    EXPECT_STREQ(buffer, c.expected);
  }
  EXPECT_EQ(FormatTempoText(*t, buffer, 5), -1);  // does not fit
}

TEST(EventTextTest, ScaleNames) {
  EXPECT_EQ(ScaleName(0, 3), L"No scale");
  EXPECT_EQ(ScaleName(21, 3), L"Chromatic");
  EXPECT_EQ(ScaleName(2, 0), L"C Major");
  EXPECT_EQ(ScaleName(3, 10), L"Bb Minor");
  EXPECT_EQ(ScaleName(3, 22), L"A# Minor");
  EXPECT_EQ(ScaleShortName(5, 13), L"C# Asc. mel. minor");
  EXPECT_EQ(ScaleShortName(2, 1), L"Db Major");
  EXPECT_EQ(ScaleName(22, 0), L"");
}

TEST(EventTextTest, NoteNamesBothWays) {
  wchar_t buffer[8];
  struct Named {
    int note;
    const wchar_t* name;
  };
  for (const Named n : {Named{0, L"C-2"}, Named{60, L"C3"}, Named{127, L"G8"}, Named{13, L"C#-1"}}) {
    NoteNameText(n.note, buffer);
    EXPECT_STREQ(buffer, n.name);
    EXPECT_EQ(ParseNoteName(n.name), n.note) << n.name;
  }
  struct Parsed {
    const wchar_t* text;
    int note;
  };
  for (const Parsed p : {Parsed{L"c3", 60}, Parsed{L"Bb3", 70}, Parsed{L"H2", 59}, Parsed{L"b", 11},
                         Parsed{L"bb", 10}, Parsed{L"G9", 127}, Parsed{L"", 0}, Parsed{L"C-9", 0}})
    EXPECT_EQ(ParseNoteName(p.text), p.note) << p.text;
}

TEST(EventTextTest, FormatToBufferReportsOverflow) {
  wchar_t buffer[4];
  EXPECT_EQ(FormatToBuffer(buffer, 4, L"%d", 123), 3);
  EXPECT_EQ(FormatToBuffer(buffer, 4, L"%d", 1234), -1);
  EXPECT_EQ(FormatToBuffer(buffer, 0, L"%d", 1), -1);
}

TEST(SysExTest, ManufacturerNames) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {{0xF0, 0x41, 0x10, 0xF7}, L"Roland Corporation"},
      {{0xF0, 0x00, 0x20, 0x32, 0xF7}, L"Behringer GmbH"},
      {{0xF0, 0x00, 0x00, 0x0E, 0x01, 0xF7}, L"Alesis Studio Electronics"},
      {{0xF0, 0x45, 0x01, 0xF7}, L"Unrecognized manufacturer"},  // no name in the table
      {{0xF0, 0x00, 0x02, 0x01, 0xF7}, L"Unrecognized manufacturer"},  // unknown group
      {{0xF0, 0x00, 0x20, 0x7F, 0xF7}, L"Unrecognized manufacturer"},  // beyond the table
      {{0xF0, 0x7E, 0x00, 0xF7}, L""},                                 // universal
      {{0xF0, 0x41, 0x10, 0x00}, L""},                                 // no F7 at the end
      {{0xF0, 0xF7}, L""},                                             // too short
      {{0xF0, 0x00, 0xF7}, L"Unrecognized manufacturer"},              // three-byte id cut short
      {{0xF0, 0x00, 0x20, 0xF7}, L"Unrecognized manufacturer"},
  };
  for (const Case& c : cases) {
    EventPtr e(CreateEvent(EventKind::SysEx));
    auto* s = static_cast<SysExEvent*>(e.get());
    s->SetData(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
    EXPECT_STREQ(s->GetManufacturerName(), c.expected);
  }
  EventPtr empty(CreateEvent(EventKind::SysEx));
  EXPECT_STREQ(static_cast<SysExEvent*>(empty.get())->GetManufacturerName(), L"");
}

TEST(PointEventTest, InPlaceRecords) {
  PointEvent points[2];
  for (PointEvent& p : points) p.InitInPlace();
  EXPECT_EQ(points[0].Kind(), EventKind::Point);
  EXPECT_FALSE(points[1].ownerLink.IsLinked());
  points[0].Unlink();  // not linked: nothing happens
}

}  // namespace

/*
 * Checks the byte-level reader and writer that the animation files rest on: fixed-width
 * little-endian numbers and strings stored as a 16-bit byte count followed by UTF-8. Getters take
 * a buffer and a position and return the value, while setters return the number of bytes written,
 * so a caller can add that to its position. GetString also leaves the count it read in
 * m_iStringLength, which is state on the Parse object and survives until a later read succeeds.
 * Access outside the buffer must throw ParseError before anything is changed. The last test covers
 * the shared instance, which lives in the persistent scene and outlasts any rival script.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "fight/anim/parse.h"
#include "harness/harness.h"
#include "test_anim_fixtures.h"

using fight::Parse;
using fight::ParseError;
using animtest::Bytes;

TEST(AnimParse, ReadsEveryWidthLittleEndianAndSigned) {
  Parse p;
  // Low byte first: FE FF is 0xFFFE, which is -2 as a signed 16-bit value, and 10 27 is 0x2710,
  // which is 10000.
  const Bytes b{0xFE, 0xFF, 0x10, 0x27, 0x00, 0x80, 0xFF, 0x7F, 0x80};
  EXPECT_EQ(p.GetChar(b, 0), 0xFE);
  EXPECT_EQ(p.GetChar(b, 8), 0x80);  // unsigned
  EXPECT_EQ(p.GetShort(b, 0), -2);
  EXPECT_EQ(p.GetShort(b, 2), 10000);
  EXPECT_EQ(p.GetShort(b, 4), -32768);
  EXPECT_EQ(p.GetShort(b, 6), 32767);
  EXPECT_EQ(p.GetShort(b, 1), 0x10FF);  // any position, not only even ones

  const Bytes i{0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(p.GetInteger(i, 0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(p.GetInteger(i, 4), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(p.GetInteger(i, 8), -2);
  EXPECT_EQ(p.GetInteger(i, 12), 0x12345678);

  const Bytes l{0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x81};
  // The top byte 0x81 sets the sign bit, so GetLong returns a negative number; the cast lets it be
  // compared with the unsigned literal.
  EXPECT_EQ(static_cast<std::uint64_t>(p.GetLong(l, 0)), 0x8102030405060708ULL);
}

TEST(AnimParse, WritesReturnTheirWidthAndReadBack) {
  Parse p;
  // The 0xAA filler shows up any write that goes past its own width, as at b[1] after SetChar and
  // at b[9] after SetInteger.
  Bytes b(16, 0xAA);
  EXPECT_EQ(p.SetChar(0x1FF, b, 0), 1);  // low 8 bits only
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xAA);
  EXPECT_EQ(p.SetShort(-2, b, 1), 2);
  EXPECT_EQ(b[1], 0xFE);
  EXPECT_EQ(b[2], 0xFF);
  EXPECT_EQ(p.SetShort(10000, b, 3), 2);
  EXPECT_EQ(b[3], 0x10);
  EXPECT_EQ(b[4], 0x27);
  EXPECT_EQ(p.SetInteger(-123456789, b, 5), 4);
  EXPECT_EQ(p.GetInteger(b, 5), -123456789);
  EXPECT_EQ(b[9], 0xAA);
}

TEST(AnimParse, LongRoundTripsEveryMagnitude) {
  Parse p;
  // The list has values with an empty low half (1 << 32), with both halves in use, and with the
  // sign bit set, so losing or sign-extending one 32-bit half would show.
  for (std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} << 32, (std::int64_t{1} << 32) + 5,
                         std::int64_t{0x123456789ABCDEF0}, -(std::int64_t{1} << 40),
                         std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    // The value takes bytes 1 to 8, and bytes 0 and 9 are guards that must stay 0.
    Bytes b(10, 0);
    EXPECT_EQ(p.SetLong(v, b, 1), 8);
    EXPECT_EQ(p.GetLong(b, 1), v);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[9], 0);
  }
}

TEST(AnimParse, StringsAreCountedUtf8) {
  Parse p;
  Bytes b(12, 0);
  EXPECT_EQ(p.SetString("abc", b, 0), 5);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 5), (Bytes{0x03, 0x00, 0x61, 0x62, 0x63}));
  EXPECT_EQ(p.GetString(b, 0), "abc");
  EXPECT_EQ(p.m_iStringLength, 3);

  // Counts are bytes, not letters: é is two bytes, → three.
  const std::string text = "h\xC3\xA9\xE2\x86\x92";
  Bytes m(10, 0);
  EXPECT_EQ(p.SetString(text, m, 1), 8);
  EXPECT_EQ(m[1], 6);
  EXPECT_EQ(m[2], 0);
  EXPECT_EQ(p.GetString(m, 1), text);
  EXPECT_EQ(p.m_iStringLength, 6);
}

TEST(AnimParse, ZeroOrNegativeCountReadsEmpty) {
  Parse p;
  EXPECT_EQ(p.GetString(Bytes{0x00, 0x00}, 0), "");
  EXPECT_EQ(p.m_iStringLength, 0);
  EXPECT_EQ(p.GetString(Bytes{0xFB, 0xFF}, 0), "");  // -5: empty, and the count as it stood
  EXPECT_EQ(p.m_iStringLength, -5);
}

TEST(AnimParse, MalformedUtf8BecomesReplacement) {
  Parse p;
  // The count 4 covers 'a', FF, C3 and 'b'. C3 wants a continuation byte and 'b' is not one, so C3
  // alone is replaced and 'b' is kept. The literal is split before "b" because a hex escape would
  // take it as another digit.
  Bytes b = animtest::Le16({4});
  animtest::Append(b, std::string("a\xFF\xC3" "b"));  // a stray byte and a cut two-byte letter
  EXPECT_EQ(p.GetString(b, 0), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
  EXPECT_EQ(p.m_iStringLength, 4);
  EXPECT_EQ(fight::DecodeUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong: two bad bytes
  EXPECT_EQ(fight::DecodeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD");       // surrogate
  EXPECT_EQ(fight::DecodeUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");  // four bytes, fine
}

TEST(AnimParse, AccessOutsideTheBufferThrowsAndChangesNothing) {
  Parse p;
  Bytes b{1, 2, 3};
  EXPECT_THROW(p.GetChar(b, 3), ParseError);
  EXPECT_THROW(p.GetChar(b, -1), ParseError);
  EXPECT_THROW(p.GetShort(b, 2), ParseError);
  EXPECT_THROW(p.GetInteger(b, 0), ParseError);
  EXPECT_THROW(p.GetLong(b, 0), ParseError);
  // Adding the width to this position would overflow int, so the bounds check must not depend on
  // that sum.
  EXPECT_THROW(p.GetShort(b, std::numeric_limits<int>::max()), ParseError);
  EXPECT_THROW(p.SetShort(7, b, 2), ParseError);
  EXPECT_EQ(b, (Bytes{1, 2, 3}));

  // A marker value: both failed reads below must leave the stored length as it was.
  p.m_iStringLength = 99;
  EXPECT_THROW(p.GetString(Bytes{0x05, 0x00, 'a', 'b'}, 0), ParseError);   // text past the end
  EXPECT_THROW(p.GetString(Bytes{0x01, 0x08, 'a', 'b'}, 0), ParseError);   // 2049 bytes
  EXPECT_EQ(p.m_iStringLength, 99);
  Bytes small(4, 0);
  // "abc" needs 2 + 3 = 5 bytes and there are 4. The count alone would fit, so the whole size has
  // to be checked before the first byte is written.
  EXPECT_THROW(p.SetString("abc", small, 0), ParseError);
  EXPECT_EQ(small, Bytes(4, 0));
}

TEST(AnimParse, TextsOverTheLimitAreRefusedBothWays) {
  Parse p;
  const std::string longest(Parse::kMaxStringBytes, 'x');
  // Two bytes hold the count and two are spare. One letter too many still fits the buffer, so the
  // refusal below can come only from the string limit.
  Bytes b(Parse::kMaxStringBytes + 4, 0);
  EXPECT_EQ(p.SetString(longest, b, 0), Parse::kMaxStringBytes + 2);
  EXPECT_EQ(p.GetString(b, 0), longest);
  EXPECT_THROW(p.SetString(longest + "x", b, 0), ParseError);
}

TEST(AnimParse, InstanceIsOneSurvivingObject) {
  test::Harness h;
  Parse* a = Parse::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Parse::Instance(), a);
  EXPECT_EQ(a->gameObject()->name, "Parse");
  EXPECT_EQ(a->gameObject()->sceneId(), eng::kPersistentScene);

  eng::GameObject* other = h.world().CreateObject("Another");
  Parse* second = other->AddScript<Parse>();
  // The extra script removes itself by the end of this step. After that the pointer may no longer
  // be valid, so it is compared and never dereferenced.
  h.Step();
  EXPECT_EQ(other->GetScript<Parse>(), nullptr);
  EXPECT_NE(second, a);
  EXPECT_EQ(Parse::Instance(), a);
}

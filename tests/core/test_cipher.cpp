// The value cipher must match what is already stored on players' devices byte for byte. Every
// expected text below was made with the openssl command line, not with this code:
//   key/iv: K=$(printf 'M?k%%u!z~R' | xxd -p); K=$(printf '%-32s' $K | tr ' ' 0)
//           (= 4d3f6b2575217a7e5200000000000000: the pass phrase in 16 zero bytes)
//   value:  printf '%s' "$v" | openssl enc -aes-128-cbc -K $K -iv $K -base64 -A
//   key:    printf '%s' "$k" | openssl md5 -r
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/game_settings.h"
#include "core/global.h"
#include "core/pref_cipher.h"

namespace {

using core::PrefCipher;

const std::string kPass = core::GameSettings::kDefaultSecretKey;

TEST(CipherFormat, KeyNamesAreLowerHexMd5) {
  struct Row {
    const char* text;
    const char* md5;
  } rows[] = {
      {"m_iCoin", "4a04513563105bde749e791e85a9227e"},
      {"m_iDia", "7be6559a9cdab2abfc9f2b65eaf0afd7"},
      {"m_iLevel0", "010694465c961d610500d1360140d8e0"},
      {"m_iChar0", "469fa700f84c8c462149390a0433bc07"},
      {"m_iUnlock1", "e6f4b2c554eb47125272ad96d8337606"},
      {"m_iSkin0_0", "6088eac8f9c2f28524edb2543db06521"},
      {"m_iSkinEquip0", "8c3ddb25a648101faecf9cfc0b7f4205"},
      {"m_iUseCoin", "f4b54f32b6a8ab94bdf5689c54e22cb3"},
      {"m_iClearArea", "08661766f527786e9b35fdda6f6facfc"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(PrefCipher::Md5Hex(r.text), r.md5) << r.text;
    EXPECT_EQ(core::Global::GetMd5Hash(r.text), r.md5) << r.text;
  }
}

TEST(CipherFormat, ValuesMatchOpensslAndRoundTrip) {
  struct Row {
    int value;
    const char* base64;
  } rows[] = {
      {0, "cgvgrtVGgcze3IcRhA6gDg=="},
      {1, "EZGyY3V2uShEwjFDNouTyQ=="},
      {-1, "boePh5Ozfotkm8ctZw23Jg=="},
      {-250, "bJNnW+1WIhNfqXIRWrY65A=="},
      {2357, "cWoqMQBG/Ssr1oQ5NBzWgg=="},
      {2367, "0qdnOFnMbMHkX5KGe3da+g=="},
      {123456, "rQLBW2hLTAEQzX/XRMb1ng=="},
      {INT_MIN, "5Orp9aB0HO1zqViGV/ZXbQ=="},
  };
  for (const Row& r : rows) {
    const std::string text = std::to_string(r.value);
    EXPECT_EQ(PrefCipher::Encrypt(text, kPass), r.base64) << r.value;
    // Fixed key and IV: the same number always gives the same text.
    EXPECT_EQ(core::Global::Encrypt(text, kPass), r.base64) << r.value;
    auto back = PrefCipher::Decrypt(r.base64, kPass);
    ASSERT_TRUE(back) << r.value;
    EXPECT_EQ(*back, text);
  }
}

TEST(CipherFormat, PassPhraseIsCutAtSixteenBytes) {
  // K=30313233343536373839616263646566 ("0123456789abcdef"); printf 7 | openssl enc ...
  EXPECT_EQ(PrefCipher::Encrypt("7", "0123456789abcdefXYZ"), "3Gi3xfiJ4DQmqhA/otg0mA==");
  EXPECT_EQ(PrefCipher::Encrypt("7", "0123456789abcdefXYZ"), PrefCipher::Encrypt("7", "0123456789abcdef"));
}

TEST(CipherFormat, DamagedTextsDoNotDecipher) {
  const char* rows[] = {
      "A",                         // not whole Base64 groups
      "AA=A",                      // padding in the middle
      "A===",                      // too much padding
      "!!!!",                      // outside the alphabet
      "cgvgrtVGgcze3IcRhA6gDg",    // padding dropped
      " cgvgrtVGgcze3IcRhA6gDg==", // stray space
      "AAAA",                      // valid Base64, 3 bytes: no whole cipher block
      "UAZa+d2fS/LGj1ftRtt0aQ==",  // a whole block whose last byte is no PKCS#7 padding
  };
  for (const char* r : rows) EXPECT_FALSE(PrefCipher::Decrypt(r, kPass)) << r;
  // Another pass phrase does not silently give a number.
  auto other = PrefCipher::Decrypt("cgvgrtVGgcze3IcRhA6gDg==", "another phrase");
  EXPECT_TRUE(!other || !PrefCipher::ParseInt(*other));
}

TEST(CipherFormat, Base64IsTheStandardAlphabet) {
  EXPECT_EQ(PrefCipher::Base64Encode(""), "");
  EXPECT_EQ(PrefCipher::Base64Encode("\xfb\xff"), "+/8=");
  EXPECT_EQ(PrefCipher::Base64Decode("+/8="), std::string("\xfb\xff"));
  EXPECT_EQ(PrefCipher::Base64Decode("Zm9vYg=="), std::string("foob"));
  EXPECT_EQ(PrefCipher::Base64Decode(""), std::string());
}

TEST(CipherFormat, NumbersAreWholeDecimalInts) {
  struct Row {
    const char* text;
    std::optional<int> value;
  } rows[] = {
      {"0", 0},         {"-1", -1},          {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
      {"", std::nullopt}, {"-", std::nullopt}, {"+5", std::nullopt},  {" 5", std::nullopt},
      {"5 ", std::nullopt}, {"12x", std::nullopt}, {"0x10", std::nullopt}, {"2147483648", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(PrefCipher::ParseInt(r.text), r.value) << '"' << r.text << '"';
}

}  // namespace

#pragma once
// The value cipher of the stored progress: key names are the lower-case hex MD5 of a key text,
// values are AES-128-CBC (PKCS#7) ciphertext written as Base64. Key and IV are the same 16
// bytes: the pass phrase copied into 16 zero bytes (cut at 16 when longer). Saves already on
// players' devices use exactly this layout, so none of it may change.
#include <optional>
#include <string>
#include <string_view>

namespace core {

class PrefCipher {
 public:
  // 32 lower-case hex digits.
  static std::string Md5Hex(std::string_view text);

  // Base64 of the ciphertext of text; nullopt only when the crypto library itself fails.
  static std::optional<std::string> Encrypt(std::string_view text, std::string_view passPhrase);
  // The deciphered text; nullopt when base64 is not strict Base64, not whole cipher blocks, or
  // its padding is wrong (a damaged or foreign value).
  static std::optional<std::string> Decrypt(std::string_view base64, std::string_view passPhrase);

  static std::string Base64Encode(std::string_view bytes);
  // Strict: the standard alphabet, length a multiple of 4, '=' only as the last one or two.
  static std::optional<std::string> Base64Decode(std::string_view text);

  // A whole decimal int as the game writes it: optional '-', digits, nothing else, in range.
  static std::optional<int> ParseInt(std::string_view text);
};

}  // namespace core

/*
 * Encrypt enciphers with Crypt and then writes Base64; Decrypt undoes the two steps in reverse.
 * Both directions share Crypt, so their key, IV and padding rules stay the same. Failure is
 * reported as nullopt, except by Md5Hex and Base64Encode, which return an empty string. The only
 * state is the two algorithm handles, looked up on first use.
 */
#include "core/pref_cipher.h"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <memory>

#include "engine/log.h"

namespace core {
namespace {

// Fetched once: looking an algorithm up on every call costs more than ciphering a short value.
const EVP_CIPHER* Aes128Cbc() {
  // A local static is initialised once even when several threads arrive together. The fetched
  // handle is never freed, as it serves until the process ends.
  static const EVP_CIPHER* cipher = [] {
    const EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    return c ? c : EVP_aes_128_cbc();
  }();
  return cipher;
}

const EVP_MD* Md5() {
  static const EVP_MD* md = [] {
    const EVP_MD* m = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return m ? m : EVP_md5();
  }();
  return md;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

std::array<unsigned char, 16> KeyBytes(std::string_view passPhrase) {
  std::array<unsigned char, 16> key{};
  for (size_t i = 0; i < key.size() && i < passPhrase.size(); ++i)
    key[i] = static_cast<unsigned char>(passPhrase[i]);
  return key;
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Runs one whole cipher pass; nullopt on any failure (for decryption, a bad padding block).
std::optional<std::string> Crypt(std::string_view in, std::string_view passPhrase, bool encrypt) {
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  auto key = KeyBytes(passPhrase);
  if (EVP_CipherInit_ex(ctx.get(), Aes128Cbc(), nullptr, key.data(), key.data(), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Padding adds 1 to 16 bytes, so 16 spare bytes are enough. A 20-byte text gets 16 bytes from
  // the update and 16 from the final call; deciphering those 32 gives 16, then 4 once the padding
  // is removed.
  std::string out(in.size() + 16, '\0');
  int len1 = 0, len2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &len1, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1)
    return std::nullopt;
  if (EVP_CipherFinal_ex(ctx.get(), o + len1, &len2) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(len1 + len2));
  return out;
}

}  // namespace

std::string PrefCipher::Md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &len, Md5(), nullptr) != 1) {
    eng::LogError("MD5 digest failed");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xf]);
  }
  return out;
}

std::optional<std::string> PrefCipher::Encrypt(std::string_view text, std::string_view passPhrase) {
  auto cipher = Crypt(text, passPhrase, true);
  if (!cipher) return std::nullopt;
  return Base64Encode(*cipher);
}

std::optional<std::string> PrefCipher::Decrypt(std::string_view base64, std::string_view passPhrase) {
  auto bytes = Base64Decode(base64);
  // Enciphering pads even an empty text to a full block, so a ciphertext is never empty; other
  // lengths are turned away before the cipher runs.
  if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
  return Crypt(*bytes, passPhrase, false);
}

std::string PrefCipher::Base64Encode(std::string_view bytes) {
  // Each 3 bytes, or part of 3, become 4 characters: 16 bytes give 4 * (18 / 3) = 24. The extra
  // byte takes the terminating zero of EVP_EncodeBlock, which n does not count.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

std::optional<std::string> PrefCipher::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  // EVP_DecodeBlock by itself tolerates surrounding white space, so the characters are checked
  // first. In "====" only the last two count as padding, so the first is refused here.
  for (size_t i = 0; i < text.size() - pad; ++i)
    if (!IsBase64Char(text[i])) return std::nullopt;
  if (text.empty()) return std::string();
  // EVP_DecodeBlock counts the padding as zero bytes; trim them off afterwards.
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
  // "QQ==" decodes to 3 bytes; dropping pad = 2 leaves the single byte 'A'.
  out.resize(out.size() - pad);
  return out;
}

std::optional<int> PrefCipher::ParseInt(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use: "12," reads 12 but leaves the comma, so
  // it is refused. A number outside int sets ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace core

#include "workbook/xls/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

namespace workbook {
namespace {

// A converter from one code page to UTF-16LE. Single-byte code pages are
// turned into a table of their 256 characters once; double-byte ones keep an
// iconv descriptor, reset for every text.
class TCodePageDecoder {
 public:
  explicit TCodePageDecoder(const std::string& name) {
    if (name.empty()) return;
    FIconv = ::iconv_open("UTF-16LE", name.c_str());
    if (!Valid()) return;
    FSingleByte = true;
    for (int b = 0; b < 256; ++b) {
      char byte = char(b);
      char* in = &byte;
      size_t inLeft = 1;
      char buffer[8];
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      ::iconv(FIconv, nullptr, nullptr, nullptr, nullptr);
      const size_t result = ::iconv(FIconv, &in, &inLeft, &out, &outLeft);
      if (result == size_t(-1) && errno == EINVAL) FSingleByte = false;  // a lead byte
      // A byte the code page leaves undefined keeps its value, as Windows reads it.
      FTable[size_t(b)] =
          out - buffer == 2 ? char16_t(uint8_t(buffer[0]) | uint8_t(buffer[1]) << 8) : char16_t(b);
    }
  }
  ~TCodePageDecoder() {
    if (Valid()) ::iconv_close(FIconv);
  }

  bool Valid() const { return FIconv != reinterpret_cast<iconv_t>(-1); }

  std::u16string Decode(std::span<const uint8_t> bytes) {
    if (FSingleByte) {
      std::u16string out(bytes.size(), u'\0');
      for (size_t i = 0; i < bytes.size(); ++i) out[i] = FTable[bytes[i]];
      return out;
    }
    std::lock_guard<std::mutex> guard(FMutex);  // the descriptor keeps state
    return Convert(bytes);
  }

 private:
  std::u16string Convert(std::span<const uint8_t> bytes) {
    ::iconv(FIconv, nullptr, nullptr, nullptr, nullptr);
    std::u16string out;
    out.reserve(bytes.size());
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    size_t inLeft = bytes.size();
    char buffer[512];
    while (inLeft > 0) {
      char* o = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = ::iconv(FIconv, &in, &inLeft, &o, &outLeft);
      const int error = errno;
      Append(out, buffer, size_t(o - buffer));
      if (result != size_t(-1) || error == E2BIG) continue;
      // An undefined character, or a text ending inside one: one replacement,
      // go on after its first byte.
      out.push_back(u'\xFFFD');
      ++in;
      --inLeft;
      ::iconv(FIconv, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

  static void Append(std::u16string& out, const char* bytes, size_t size) {
    for (size_t i = 0; i + 1 < size; i += 2)
      out.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
  }

  iconv_t FIconv = reinterpret_cast<iconv_t>(-1);
  bool FSingleByte = false;
  std::mutex FMutex;
  std::array<char16_t, 256> FTable{};
};

TCodePageDecoder& DecoderFor(uint16_t codePage) {
  static std::mutex mutex;
  static std::map<uint16_t, std::unique_ptr<TCodePageDecoder>> decoders;
  std::lock_guard<std::mutex> guard(mutex);
  auto& decoder = decoders[codePage];
  if (!decoder) {
    std::string name = CodePageName(codePage);
    decoder = std::make_unique<TCodePageDecoder>(name.empty() ? "WINDOWS-1252" : name);
    if (!decoder->Valid()) decoder = std::make_unique<TCodePageDecoder>("WINDOWS-1252");
  }
  return *decoder;
}

}  // namespace

std::string CodePageName(uint16_t codePage) {
  switch (codePage) {
    case 0:
    case 367:  // ASCII; files that name it still hold Windows characters
    case 1252:
    case 32769:
    case 1200:  // UTF-16 names no 8-bit character set; read as Windows text
      return "WINDOWS-1252";
    case 10000:
    case 32768:
      return "MACINTOSH";
    case 10007:
      return "MAC-CYRILLIC";
    case 10017:
      return "MACUKRAINIAN";
    case 10029:
      return "MAC-CENTRALEUROPE";
    case 10079:
      return "MAC-IS";
    case 874:
      return "WINDOWS-874";
    case 932:
      return "CP932";
    case 936:
      return "CP936";
    case 949:
      return "CP949";
    case 950:
      return "CP950";
    case 1361:
      return "JOHAB";
    default:
      if ((codePage >= 1250 && codePage <= 1258) || (codePage >= 437 && codePage <= 869))
        return "CP" + std::to_string(codePage);
      return {};
  }
}

std::u16string DecodeCodePage(std::span<const uint8_t> bytes, uint16_t codePage) {
  bool ascii = true;
  for (uint8_t b : bytes)
    if (b >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return std::u16string(bytes.begin(), bytes.end());
  return DecoderFor(codePage).Decode(bytes);
}

}  // namespace workbook

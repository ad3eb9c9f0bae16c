/*
 * Three families of byte-order helpers. U16 to F64 build a value from bytes at a pointer, least
 * significant byte first. Set16 to SetF64 overwrite bytes in place. Put8 to PutF64 and PutBytes
 * append to a growing vector. Doubles travel as their 64-bit IEEE pattern, copied with memcpy.
 * None of these functions takes a length, so the pointer must have room for the full width.
 */
#pragma once
// Little-endian reading and writing of the integers and doubles that the
// compound-file and BIFF formats are made of. Readers check bounds before use.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace workbook::le {

inline uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
inline uint32_t U32(const uint8_t* p) {
  // Each byte is widened to uint32_t before it is shifted, so p[3] << 24 cannot overflow a signed
  // int.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t U64(const uint8_t* p) {
  return uint64_t(U32(p)) | (uint64_t(U32(p + 4)) << 32);
}
inline double F64(const uint8_t* p) {
  // memcpy moves the bits without breaking aliasing rules; for example, bytes 00 00 00 00 00 00 F0
  // 3F read as 1.0.
  const uint64_t bits = U64(p);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

inline void Set16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void Set32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void Set64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}

inline void SetF64(uint8_t* p, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  Set64(p, bits);
}

inline void Put8(std::vector<uint8_t>& out, uint8_t v) {
  out.push_back(v);
}
inline void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
inline void Put64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
inline void PutF64(std::vector<uint8_t>& out, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  Put64(out, bits);
}
// The values as consecutive 16-bit fields: the body of many BIFF records.
inline std::vector<uint8_t> U16s(std::initializer_list<uint16_t> values) {
  std::vector<uint8_t> out;
  out.reserve(values.size() * 2);
  for (uint16_t v : values) Put16(out, v);
  return out;
}
// Copies the n bytes exactly as they are, with no byte-order change.
inline void PutBytes(std::vector<uint8_t>& out, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + n);
}

}  // namespace workbook::le

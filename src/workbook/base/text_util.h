#pragma once
// Small text helpers of the workbook model: UTF-16 <-> UTF-8, comparison
// ignoring ASCII letter case, cutting without splitting a surrogate pair.
#include <string>
#include <string_view>

namespace workbook {

// Lone surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);

// The text with its ASCII letters in lower case (names in packages).
std::string AsciiLower(std::string_view text);

// Equal when they differ at most in the letter case of ASCII letters.
bool SameTextIgnoreCase(std::u16string_view a, std::u16string_view b);

// Length of the first max units of text, one less when that would split a
// surrogate pair.
size_t CutLength(std::u16string_view text, size_t max);

}  // namespace workbook

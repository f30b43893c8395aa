#include "platform/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sr::NumberText {

namespace {

// The digits of the shortest decimal that reads back as v, and the power of ten of the first.
// The C library's conversions are exact on glibc and musl alike, so both builds agree.
template <typename T>
void ShortestDigits(T v, std::string& digits, int& exponent) {
  constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
  char buf[48];
  for (int precision = 1; precision <= kMaxDigits; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
    T back = sizeof(T) == 4 ? static_cast<T>(std::strtof(buf, nullptr)) : static_cast<T>(std::strtod(buf, nullptr));
    if (back == v || precision == kMaxDigits) break;
  }
  // buf is "d.ddde±XX"
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <typename T>
std::string FormatAny(T v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  std::string sign = std::signbit(v) ? "-" : "";
  if (std::isinf(v)) return sign + "inf";
  if (v == 0) return sign + "0";
  std::string digits;
  int e = 0;
  ShortestDigits(std::fabs(v), digits, e);
  const int n = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  scientific += exp;

  std::string plain;
  if (e >= 0) {
    // A whole number too long for its shortest digits is written out exactly, as printf's %f
    // would: "22531205120", not "22531205000".
    if (n <= e + 1) {
      char whole[320];
      std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
      plain = whole;
    }
    else plain = digits.substr(0, static_cast<size_t>(e + 1)) + "." + digits.substr(static_cast<size_t>(e + 1));
  } else {
    plain = "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;
  }
  return sign + (plain.size() <= scientific.size() ? plain : scientific);
}

// Checks the grammar and says whether any digit of the significand is not zero.
bool WellFormed(std::string_view s, bool& nonZero) {
  size_t i = 0, n = s.size();
  nonZero = false;
  if (i < n && s[i] == '-') ++i;
  size_t digits = 0;
  for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) nonZero |= s[i] != '0';
  if (i < n && s[i] == '.')
    for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) nonZero |= s[i] != '0';
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

template <typename T>
Read ParseAny(std::string_view text, T& out) {
  bool nonZero = false;
  if (!WellFormed(text, nonZero)) return Read::Invalid;
  std::string copy(text);  // strtod wants the end marked
  T v = sizeof(T) == 4 ? static_cast<T>(std::strtof(copy.c_str(), nullptr))
                       : static_cast<T>(std::strtod(copy.c_str(), nullptr));
  if (std::isinf(v) || (v == 0 && nonZero)) return Read::OutOfRange;
  out = v;
  return Read::Ok;
}

}  // namespace

std::string Format(double v) { return FormatAny(v); }
std::string Format(float v) { return FormatAny(v); }
Read Parse(std::string_view text, double& out) { return ParseAny(text, out); }
Read Parse(std::string_view text, float& out) { return ParseAny(text, out); }

}  // namespace sr::NumberText

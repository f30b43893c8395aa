#include "engine/scenefile/JsonDocument.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

#include "platform/NumberText.h"

namespace sr {

namespace {

// Each nested container recurses, so this bounds the call stack. The root is depth 0, so 256
// nested containers pass and the 257th fails.
constexpr int kMaxDepth = 256;
constexpr size_t kLinearSearch = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which ParseEscape ensures.
// Continuation bytes carry six bits each: 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at p, or 0.
size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
  // p must be before end, since the first byte is read unchecked; both callers test that.
  unsigned char c = p[0];
  size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  // The length test comes before the loop, so a sequence cut off by the end of the text is refused
  // without reading past it.
  if (n == 0 || static_cast<size_t>(end - p) < n) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((p[k] & 0xC0) != 0x80) return 0;
  uint32_t cp = n == 2   ? (c & 0x1Fu) << 6 | (p[1] & 0x3Fu)
                : n == 3 ? (c & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu)
                         : (c & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
  // E0 80 AF would decode to 0x2F, which fits in one byte, so it is refused. Two-byte forms need
  // no such test, as the smallest lead taken, C2, already starts at 0x80.
  bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  return overlong || surrogate || cp > 0x10FFFF ? 0 : n;
}

}  // namespace

// Names sit in the even slots of kids_, each value right after its name. Null means either a
// missing name or a value that is not an object.
const JsonValue* JsonValue::find(std::string_view k) const {
  if (type_ != Type::Object) return nullptr;
  for (uint32_t i = 0; i < count_; ++i)
    if (kids_[2 * i].str() == k) return &kids_[2 * i + 1];
  return nullptr;
}

class JsonDocument::Reader {
 public:
  explicit Reader(JsonDocument& doc)
      : doc_(doc), begin_(doc.text_.data()), p_(begin_), end_(begin_ + doc.text_.size()) {}

  // Nodes are linked only on success, so after a false return the document's values must not be
  // read.
  bool Run(std::string& error, size_t& offset) {
    // A byte order mark is skipped but begin_ stays put, so offsets still count from the first
    // byte of the text.
    if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
    doc_.nodes_.reserve(doc_.text_.size() / 8 + 1);
    JsonValue root;
    SkipSpace();
    bool ok = ParseValue(root, 0);
    if (ok) {
      SkipSpace();
      if (p_ != end_) ok = Fail("unexpected text after the end of the document");
    }
    if (!ok) {
      error = error_;
      offset = static_cast<size_t>(errorAt_ - begin_);
      return false;
    }
    // The root goes in last, since root() returns the back of the vector, and before Link, since
    // the push may move the whole block.
    doc_.nodes_.push_back(root);
    Link();
    return true;
  }

 private:
  // A later call replaces an earlier message; ParseEscape uses this to turn a bad low half into an
  // unpaired surrogate error.
  bool Fail(const char* message, const char* at = nullptr) {
    error_ = message;
    errorAt_ = at ? at : p_;
    return false;
  }

  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool ParseValue(JsonValue& out, int depth) {
    if (p_ == end_) return Fail("unexpected end of file, expected a value");
    out.offset_ = static_cast<uint32_t>(p_ - begin_);
    switch (*p_) {
      case '{': return ParseObject(out, depth);
      case '[': return ParseArray(out, depth);
      case '"': return ParseString(out);
      case 't': return ParseLiteral(out, "true", JsonValue::Type::Bool, true);
      case 'f': return ParseLiteral(out, "false", JsonValue::Type::Bool, false);
      case 'n': return ParseLiteral(out, "null", JsonValue::Type::Null, false);
      default:
        if (*p_ == '-' || IsDigit(*p_)) return ParseNumber(out);
        return Fail("expected a value (object, array, string, number, true, false or null)");
    }
  }

  // Only the word's own length is compared, so "nullx" passes here and the caller then stops at
  // the x.
  bool ParseLiteral(JsonValue& out, std::string_view word, JsonValue::Type type, bool b) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return Fail("invalid literal (true, false and null are the only words JSON knows)");
    p_ += word.size();
    out.type_ = type;
    out.b_ = b;
    return true;
  }

  bool ParseNumber(JsonValue& out) {
    const char* start = p_;
    if (*p_ == '-') ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return Fail("invalid number", start);
    if (*p_ == '0' && p_ + 1 != end_ && IsDigit(p_[1])) return Fail("invalid number: leading zero", start);
    while (p_ != end_ && IsDigit(*p_)) ++p_;
    bool integer = true;
    if (p_ != end_ && *p_ == '.') {
      integer = false;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return Fail("invalid number: digits must follow '.'", start);
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      integer = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return Fail("invalid number: digits must follow the exponent", start);
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    out.type_ = JsonValue::Type::Number;
    if (integer) {
      auto r = std::from_chars(start, p_, out.i_);
      if (r.ec == std::errc()) {
        out.isInteger_ = true;
        return true;
      }
    }
    // Integers beyond 64 bits are kept as plain numbers, as other readers do.
    if (NumberText::Parse(std::string_view(start, static_cast<size_t>(p_ - start)), out.d_) != NumberText::Read::Ok)
      return Fail("number out of range", start);
    out.isInteger_ = false;
    return true;
  }

  // A string without escapes becomes a view straight into the text. The first backslash hands over
  // to ParseEscapedString, which has to copy.
  bool ParseString(JsonValue& out) {
    const char* open = p_++;
    const char* start = p_;
    // Fast path: most strings in a scene file are plain names.
    while (p_ != end_) {
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        SetString(out, start, static_cast<size_t>(p_ - start));
        ++p_;
        return true;
      }
      if (c == '\\') break;
      if (c < 0x20) return Fail("control character in a string (write it as an escape)");
      if (c < 0x80) {
        ++p_;
        continue;
      }
      size_t n = Utf8Length(reinterpret_cast<const unsigned char*>(p_),
                            reinterpret_cast<const unsigned char*>(end_));
      if (n == 0) return Fail("invalid UTF-8 in a string");
      p_ += n;
    }
    if (p_ == end_) return Fail("unterminated string", open);
    return ParseEscapedString(out, start);
  }

  bool ParseEscapedString(JsonValue& out, const char* start) {
    // Starts with the plain part already scanned and goes on from the backslash. A deque does not
    // move its strings when it grows at the end, so views handed out for earlier ones stay valid.
    std::string& s = doc_.unescaped_.emplace_back(start, p_);
    while (p_ != end_) {
      char c = *p_;
      if (c == '"') {
        ++p_;
        SetString(out, s.data(), s.size());
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20)
        return Fail("control character in a string (write it as an escape)");
      if (c != '\\') {
        size_t n = static_cast<unsigned char>(c) < 0x80
                       ? 1
                       : Utf8Length(reinterpret_cast<const unsigned char*>(p_),
                                    reinterpret_cast<const unsigned char*>(end_));
        if (n == 0) return Fail("invalid UTF-8 in a string");
        s.append(p_, n);
        p_ += n;
        continue;
      }
      if (!ParseEscape(s)) return false;
    }
    return Fail("unterminated string", start - 1);
  }

  bool ParseEscape(std::string& s) {
    const char* at = p_++;
    if (p_ == end_) return Fail("unterminated string");
    char e = *p_++;
    switch (e) {
      case '"': s += '"'; return true;
      case '\\': s += '\\'; return true;
      case '/': s += '/'; return true;
      case 'b': s += '\b'; return true;
      case 'f': s += '\f'; return true;
      case 'n': s += '\n'; return true;
      case 'r': s += '\r'; return true;
      case 't': s += '\t'; return true;
      case 'u': break;
      default: return Fail("invalid escape in a string", at);
    }
    uint32_t cp;
    if (!ReadHex4(cp, at)) return false;
    // Code points above 0xFFFF arrive as two escapes. For D83D and DE00 the halves give 0x3D << 10
    // and 0x200, which added to 0x10000 make 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      uint32_t low;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return Fail("unpaired surrogate in \\u escape", at);
      p_ += 2;
      if (!ReadHex4(low, at) || low < 0xDC00 || low > 0xDFFF)
        return Fail("unpaired surrogate in \\u escape", at);
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return Fail("unpaired surrogate in \\u escape", at);
    }
    AppendUtf8(s, cp);
    return true;
  }

  bool ReadHex4(uint32_t& cp, const char* at) {
    if (end_ - p_ < 4) return Fail("\\u needs four hex digits", at);
    cp = 0;
    for (int k = 0; k < 4; ++k) {
      int h = HexValue(p_[k]);
      if (h < 0) return Fail("\\u needs four hex digits", at);
      cp = cp * 16 + static_cast<uint32_t>(h);
    }
    p_ += 4;
    return true;
  }

  // The bytes are not copied, so s must point into text_ or into a finished string in unescaped_.
  void SetString(JsonValue& out, const char* s, size_t n) {
    out.type_ = JsonValue::Type::String;
    out.s_ = s;
    out.count_ = static_cast<uint32_t>(n);
  }

  // Elements go on scratch_ above mark. A nested container cuts back to its own mark before its
  // value is pushed, so at the end the slots above mark are just this array's elements.
  bool ParseArray(JsonValue& out, int depth) {
    if (depth >= kMaxDepth) return Fail("nested too deeply");
    ++p_;
    size_t mark = scratch_.size();
    SkipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return Close(out, JsonValue::Type::Array, mark, 0);
    }
    for (;;) {
      JsonValue v;
      if (!ParseValue(v, depth + 1)) return false;
      scratch_.push_back(v);
      SkipSpace();
      if (p_ == end_) return Fail("unexpected end of file in an array, expected ',' or ']'");
      if (*p_ == ']') break;
      if (*p_ != ',') return Fail("expected ',' or ']' after an array element");
      ++p_;
      SkipSpace();
    }
    ++p_;
    return Close(out, JsonValue::Type::Array, mark, scratch_.size() - mark);
  }

  bool ParseObject(JsonValue& out, int depth) {
    if (depth >= kMaxDepth) return Fail("nested too deeply");
    ++p_;
    size_t mark = scratch_.size();
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return Close(out, JsonValue::Type::Object, mark, 0);
    }
    // Small objects are searched in place; past a few members a set keeps the duplicate
    // check linear, so a huge object cannot stall the loader.
    std::unordered_set<std::string_view> names;
    for (;;) {
      if (p_ == end_ || *p_ != '"') return Fail("expected a member name in double quotes");
      JsonValue key;
      key.offset_ = static_cast<uint32_t>(p_ - begin_);
      if (!ParseString(key)) return false;
      const size_t members = (scratch_.size() - mark) / 2;
      // On reaching 16 members the names so far go into the set once; from then on each insert
      // both tests and records the new name.
      if (members == kLinearSearch)
        for (size_t k = mark; k < scratch_.size(); k += 2) names.insert(scratch_[k].str());
      const bool duplicate =
          members < kLinearSearch ? IsDuplicate(key.str(), mark) : !names.insert(key.str()).second;
      if (duplicate) return Fail("duplicate member name", begin_ + key.offset_);
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return Fail("expected ':' after a member name");
      ++p_;
      SkipSpace();
      JsonValue v;
      if (!ParseValue(v, depth + 1)) return false;
      // Name and value are pushed as a pair, which keeps names in the even slots that find, key
      // and IsDuplicate step through.
      scratch_.push_back(key);
      scratch_.push_back(v);
      SkipSpace();
      if (p_ == end_) return Fail("unexpected end of file in an object, expected ',' or '}'");
      if (*p_ == '}') break;
      if (*p_ != ',') return Fail("expected ',' or '}' after an object member");
      ++p_;
      SkipSpace();
    }
    ++p_;
    return Close(out, JsonValue::Type::Object, mark, (scratch_.size() - mark) / 2);
  }

  // A key given twice is always a slip in a hand-edited file; JSON readers disagree on which wins.
  bool IsDuplicate(std::string_view key, size_t mark) const {
    for (size_t k = mark; k < scratch_.size(); k += 2)
      if (scratch_[k].str() == key) return true;
    return false;
  }

  // Children move from the scratch stack to the document in one block, so a container's
  // elements sit side by side.
  bool Close(JsonValue& out, JsonValue::Type type, size_t mark, size_t count) {
    out.type_ = type;
    out.count_ = static_cast<uint32_t>(count);
    // For [1,[2,3]] the inner array closes first, with nodes 2 and 3 and first_ 0. The outer one
    // then adds 1 and the inner value, giving first_ 2, and the root lands at index 4. An index is
    // stored because the vector may still move.
    out.first_ = doc_.nodes_.size();
    doc_.nodes_.insert(doc_.nodes_.end(), scratch_.begin() + static_cast<long>(mark), scratch_.end());
    scratch_.resize(mark);
    return true;
  }

  // Needs the vector at its final size, or the pointers would dangle. kids_ overwrites first_ in
  // the same union, so this may run only once per parse.
  void Link() {
    JsonValue* base = doc_.nodes_.data();
    for (JsonValue& v : doc_.nodes_)
      if (v.type_ == JsonValue::Type::Array || v.type_ == JsonValue::Type::Object) v.kids_ = base + v.first_;
  }

  JsonDocument& doc_;
  const char* begin_;
  const char* p_;
  const char* end_;
  // One stack shared by all open containers, each owning the slots from its mark up to the next
  // one's.
  std::vector<JsonValue> scratch_;
  std::string error_;
  const char* errorAt_ = nullptr;
};

// Ends the life of references and views taken from an earlier parse. The text is kept on failure
// too, so LineAndColumn can place the error.
bool JsonDocument::Parse(std::string text, std::string& error, size_t& errorOffset) {
  text_ = std::move(text);
  nodes_.clear();
  unescaped_.clear();
  // Offsets and counts are stored in 32 bits, which a longer text would overflow.
  if (text_.size() > UINT32_MAX) {
    error = "file too large";
    errorOffset = 0;
    return false;
  }
  Reader reader(*this);
  return reader.Run(error, errorOffset);
}

namespace {

void EchoInto(const JsonValue& v, std::string& out, size_t limit) {
  if (out.size() > limit) return;
  switch (v.type()) {
    case JsonValue::Type::Null: out += "null"; return;
    case JsonValue::Type::Bool: out += v.boolean() ? "true" : "false"; return;
    case JsonValue::Type::Number: {
      std::string text = v.isInteger() ? std::to_string(v.integer()) : NumberText::Format(v.number());
      out.append(text);
      // "got 1" would puzzle whoever wrote 1.0 into an int field.
      if (!v.isInteger() && text.find_first_of(".e") == std::string_view::npos) out += ".0";
      return;
    }
    case JsonValue::Type::String:
      out += '"';
      out.append(v.str().substr(0, limit));
      out += '"';
      return;
    case JsonValue::Type::Array:
      out += '[';
      for (size_t k = 0; k < v.size() && out.size() <= limit; ++k) {
        if (k) out += ", ";
        EchoInto(v[k], out, limit);
      }
      out += ']';
      return;
    case JsonValue::Type::Object:
      out += '{';
      for (size_t k = 0; k < v.size() && out.size() <= limit; ++k) {
        if (k) out += ", ";
        out += '"';
        out.append(v.key(k));
        out += "\": ";
        EchoInto(v.value(k), out, limit);
      }
      out += '}';
      return;
  }
}

}  // namespace

// maxLength must be at least 3, or the subtraction wraps. With 40, a string of 50 ASCII characters
// is echoed as 42 bytes including quotes, then cut to 37 plus the dots.
std::string JsonEcho(const JsonValue& v, size_t maxLength) {
  std::string out;
  EchoInto(v, out, maxLength);
  if (out.size() > maxLength) out = out.substr(0, maxLength - 3) + "...";
  return out;
}

void JsonDocument::LineAndColumn(size_t offset, size_t& line, size_t& column) const {
  line = 1;
  column = 1;
  for (size_t k = 0; k < offset && k < text_.size(); ++k) {
    if (text_[k] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

}  // namespace sr

#pragma once
// A strict JSON reader (RFC 8259) for scene files. Scene loading is on the frame budget: a
// general-purpose DOM spends most of a 2,000-object load allocating map nodes, so this one
// keeps every value in one flat array and strings as views into the file text.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class JsonValue {
 public:
  enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isBool() const { return type_ == Type::Bool; }
  bool isNumber() const { return type_ == Type::Number; }
  // Written without fraction or exponent, and within 64 bits.
  bool isInteger() const { return type_ == Type::Number && isInteger_; }
  bool isString() const { return type_ == Type::String; }
  bool isArray() const { return type_ == Type::Array; }
  bool isObject() const { return type_ == Type::Object; }

  bool boolean() const { return b_; }
  int64_t integer() const { return isInteger_ ? i_ : static_cast<int64_t>(d_); }
  double number() const { return isInteger_ ? static_cast<double>(i_) : d_; }
  std::string_view str() const { return {s_, count_}; }

  // Arrays: elements. Objects: members.
  size_t size() const { return type_ == Type::Array || type_ == Type::Object ? count_ : 0; }
  const JsonValue& operator[](size_t i) const { return kids_[i]; }
  std::string_view key(size_t i) const { return kids_[2 * i].str(); }
  const JsonValue& value(size_t i) const { return kids_[2 * i + 1]; }
  const JsonValue* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  // Where the value starts in the file, for messages.
  uint32_t offset() const { return offset_; }

 private:
  friend class JsonDocument;
  Type type_ = Type::Null;
  bool b_ = false;
  bool isInteger_ = false;
  uint32_t count_ = 0;  // string length, element or member count
  uint32_t offset_ = 0;
  union {
    int64_t i_ = 0;
    double d_;
    const char* s_;
    const JsonValue* kids_;
    size_t first_;  // while parsing: index of the first child in nodes_
  };
};

class JsonDocument {
 public:
  JsonDocument() = default;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  // False with a message and the byte offset of the problem.
  bool Parse(std::string text, std::string& error, size_t& errorOffset);
  const JsonValue& root() const { return nodes_.back(); }
  const std::string& text() const { return text_; }
  void LineAndColumn(size_t offset, size_t& line, size_t& column) const;

 private:
  class Reader;
  std::string text_;
  std::vector<JsonValue> nodes_;
  std::deque<std::string> unescaped_;  // strings that had escapes; stable addresses
};

// A value as JSON text, shortened for messages: 1.5, "abc", [255, 0, 0].
std::string JsonEcho(const JsonValue& v, size_t maxLength = 40);

}  // namespace sr

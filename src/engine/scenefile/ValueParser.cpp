// Field values by kind. Each parser says what it expected and echoes what it got, so a level
// designer can fix the file from the message alone.
#include <climits>
#include <cmath>

#include "engine/scenefile/ObjectParser.h"

namespace sr {

namespace {

// Checked before the cast: a double beyond float's range has no float to become.
bool FitsFloat(double v) { return std::fabs(v) <= 3.40282346638528859812e+38; }

// Returns false in every case, so that a parser can fill in the message and fail in one statement.
bool Expect(std::string& why, const char* what, const JsonValue& got) {
  why = std::string("expected ") + what + ", got " + JsonEcho(got);
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes '#' plus 6 or 8 digits; the caller has already checked the '#'. "#FF8000" gives 1, 128/255
// (about 0.502) and 0. out is written after all digits have proved valid.
bool ParseHexColor(std::string_view s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  // The fourth value stays 1 when no alpha is given, which makes six-digit colours opaque.
  float ch[4] = {1, 1, 1, 1};
  // Seven characters give k = 0 to 2; nine also allow k = 3, which reads the digits at 7 and 8.
  for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
    int hi = HexDigit(s[1 + 2 * k]), lo = HexDigit(s[2 + 2 * k]);
    if (hi < 0 || lo < 0) return false;
    ch[k] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

// "@Path" with a non-empty path; false for anything else.
bool RefPath(const JsonValue& j, std::string& path) {
  if (!j.isString()) return false;
  std::string_view s = j.str();
  // A lone "@" has length 1 and is refused, so an empty path can mean null in the description.
  if (s.size() < 2 || s[0] != '@') return false;
  path = s.substr(1);
  return true;
}

std::string ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int argument";
    case ArgKind::String: return "a string argument";
  }
  return "?";
}

}  // namespace

// element matters for lists alone. On failure why holds the message, unless a nested template
// failed: then err_ and nestedFailure_ carry it. out may be partly filled by then.
bool ObjectParser::ParseValue(const JsonValue& j, FieldKind kind, FieldKind element, ValueDesc& out,
                              std::string& why) {
  out.kind = kind;
  switch (kind) {
    case FieldKind::ObjectRef: return ParseObjectRef(j, out, why);
    case FieldKind::ComponentRef: return ParseComponentRef(j, out, why);
    case FieldKind::Template: return ParseTemplateRef(j, out, why);
    case FieldKind::Event: return ParseEvent(j, out, why);
    case FieldKind::List: return ParseList(j, element, out, why);
    default: return ParseScalar(j, kind, out, why);
  }
}

bool ObjectParser::ParseScalar(const JsonValue& j, FieldKind kind, ValueDesc& out, std::string& why) {
  switch (kind) {
    case FieldKind::Bool:
      if (!j.isBool()) return Expect(why, "true or false", j);
      out.b = j.boolean();
      return true;
    case FieldKind::Int: {
      if (!j.isInteger()) return Expect(why, "an integer", j);
      // Checked before the cast, which would otherwise change the value silently: 2147483648 is
      // one above INT_MAX and is refused.
      if (j.integer() < INT_MIN || j.integer() > INT_MAX)
        return Expect(why, "an integer that fits in 32 bits", j);
      out.i = static_cast<int>(j.integer());
      return true;
    }
    case FieldKind::Float:
      if (!j.isNumber()) return Expect(why, "a number", j);
      if (!FitsFloat(j.number())) return Expect(why, "a number within float range", j);
      out.f = static_cast<float>(j.number());
      return true;
    case FieldKind::String:
      if (!j.isString()) return Expect(why, "a string", j);
      out.s = j.str();
      return true;
    case FieldKind::Vec2: {
      // Parsed into a local array, because ParseVector writes numbers as it goes and may fail
      // halfway; out.v2 changes on success only.
      float v[2] = {};
      if (!ParseVector(j, 2, v, why)) return false;
      out.v2 = {v[0], v[1]};
      return true;
    }
    case FieldKind::Vec3: {
      float v[3] = {};
      if (!ParseVector(j, 3, v, why)) return false;
      out.v3 = {v[0], v[1], v[2]};
      return true;
    }
    case FieldKind::Color: return ParseColor(j, out.color, why);
    default:
      why = std::string("fields of kind ") + FieldKindName(kind) + " cannot be written in a file";
      return false;
  }
}

// n must be 2 or 3, as the messages know no other length. The length has to match exactly, so a
// Vec3 field does not accept two numbers with the third left at zero.
bool ObjectParser::ParseVector(const JsonValue& j, size_t n, float* out, std::string& why) {
  const char* what = n == 2 ? "an array of 2 numbers" : "an array of 3 numbers";
  if (!j.isArray() || j.size() != n) return Expect(why, what, j);
  for (size_t k = 0; k < n; ++k) {
    if (!j[k].isNumber()) return Expect(why, what, j);
    if (!FitsFloat(j[k].number())) return Expect(why, n == 2 ? "2 numbers within float range" : "3 numbers within float range", j);
    out[k] = static_cast<float>(j[k].number());
  }
  return true;
}

bool ObjectParser::ParseColor(const JsonValue& j, Color& out, std::string& why) {
  const char* what = "a colour: [r,g,b], [r,g,b,a] in 0..1, \"#RRGGBB\" or \"#RRGGBBAA\"";
  if (j.isString()) {
    std::string_view s = j.str();
    // The '#' has to be tested here, since ParseHexColor starts reading at the second character.
    if (s.empty() || s[0] != '#' || !ParseHexColor(s, out)) return Expect(why, what, j);
    return true;
  }
  if (!j.isArray() || (j.size() != 3 && j.size() != 4)) return Expect(why, what, j);
  // An array of three leaves alpha at 1, as the six-digit form does.
  float ch[4] = {1, 1, 1, 1};
  for (size_t k = 0; k < j.size(); ++k) {
    // 0..255 values are the usual slip; catch them instead of clamping them to white.
    if (!j[k].isNumber() || j[k].number() < 0 || j[k].number() > 1) return Expect(why, what, j);
    ch[k] = static_cast<float>(j[k].number());
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

bool ObjectParser::ParseObjectRef(const JsonValue& j, ValueDesc& out, std::string& why) {
  // Null succeeds with the path left empty, which the builder reads as no target. Whether a path
  // names an object is found out when the scene is built.
  if (j.isNull()) return true;
  if (!RefPath(j, out.path)) return Expect(why, "an object reference \"@Path\" or null", j);
  return true;
}

bool ObjectParser::ParseComponentRef(const JsonValue& j, ValueDesc& out, std::string& why) {
  if (j.isNull()) return true;
  if (!RefPath(j, out.path)) return Expect(why, "a component reference \"@Path\", \"@Path:Type\" or null", j);
  // Splits at the last colon: "@Canvas/Panel:Image" becomes the path "Canvas/Panel" and the type
  // "Image". An object name containing a colon therefore needs an explicit type after it.
  size_t colon = out.path.rfind(':');
  if (colon == std::string::npos) return true;
  // The type has to be copied out before resize cuts it off the path.
  out.component = out.path.substr(colon + 1);
  out.path.resize(colon);
  // Catches "@:Image", which passes RefPath because something follows the '@'.
  if (out.path.empty()) return Expect(why, "a component reference \"@Path:Type\" with a path", j);
  // Checks that the type exists at all. Whether the target object has such a component is checked
  // by ConvertRef.
  if (!ComponentRegistry::Get().Find(out.component)) {
    why = "unknown component type '" + out.component + "' in " + JsonEcho(j);
    return false;
  }
  return true;
}

bool ObjectParser::ParseTemplateRef(const JsonValue& j, ValueDesc& out, std::string& why) {
  if (j.isNull()) return true;
  const char* what = "a template \"template:name\", an object \"@Path\" or null";
  if (RefPath(j, out.path)) return true;  // resolved once the whole file is read
  if (!j.isString()) return Expect(why, what, j);
  std::string_view s = j.str();
  constexpr std::string_view kPrefix = "template:";
  // The size test refuses "template:" with no name after it.
  if (s.size() <= kPrefix.size() || !s.starts_with(kPrefix)) return Expect(why, what, j);
  out.templateName = s.substr(kPrefix.size());
  // Built by the same function that LoadTemplateNested uses for its cache key, so the builder can
  // find the template by this string.
  out.templateFile = TemplateFile(out.templateName, scenesDir_);
  // A template may name itself (a spawner of its own kind): it is valid by being read right now.
  for (auto& t : templateStack_)
    if (t == out.templateName) return true;
  // The nested load gets its own error, because where it belongs depends on the outcome: a
  // template that was not found is the fault of this reference, a broken one is reported at its
  // own location.
  LoadError nested;
  bool notFound = false;
  // Loaded now so that mistakes surface while the file is parsed. The description is not kept in
  // the value; the builder fetches it again through the cache.
  if (!LoadTemplateNested(out.templateName, scenesDir_, nested, templateStack_, &notFound)) {
    if (notFound) {
      why = "unknown template '" + out.templateName + "' (" + nested.file + ": " + nested.message + ")";
      return false;
    }
    // The template exists but is broken: point at the broken spot, not at this reference.
    err_ = nested;
    // Tells callers that err_ already holds the final error, so they must not replace or decorate
    // it; ParseList leaves out its element prefix for this reason.
    nestedFailure_ = true;
    return false;
  }
  return true;
}

// An empty array is valid and gives no bindings. Null is refused, unlike for references.
bool ObjectParser::ParseEvent(const JsonValue& j, ValueDesc& out, std::string& why) {
  if (!j.isArray()) return Expect(why, "an array of bindings", j);
  out.bindings.resize(j.size());
  for (size_t k = 0; k < j.size(); ++k) {
    if (!ParseBinding(j[k], out.bindings[k], why)) {
      why = "binding " + std::to_string(k) + ": " + why;
      return false;
    }
  }
  return true;
}

bool ObjectParser::ParseBinding(const JsonValue& j, BindingDesc& out, std::string& why) {
  if (!j.isObject())
    return Expect(why, "{\"target\": \"@Path\", \"component\": \"Type\", \"method\": \"Name\", \"arg\": ...}",
                  j);
  // Keys are checked first, so a misspelt "metod" is named as unknown instead of being reported as
  // a missing method.
  for (size_t k = 0; k < j.size(); ++k) {
    std::string_view key = j.key(k);
    if (key != "target" && key != "component" && key != "method" && key != "arg") {
      why = "unknown key '" + std::string(key) + "' (expected target, component, method, arg)";
      return false;
    }
  }
  // Stands in for a key that is not there, so that Expect has a value to echo.
  const JsonValue absent{};
  const JsonValue *target = j.find("target"), *comp = j.find("component"), *method = j.find("method");
  if (!target || !RefPath(*target, out.target))
    return Expect(why, "\"target\": \"@Path\"", target ? *target : absent);
  if (!comp || !comp->isString())
    return Expect(why, "\"component\": a component type name", comp ? *comp : absent);
  if (!method || !method->isString())
    return Expect(why, "\"method\": a method name", method ? *method : absent);
  const std::string typeName(comp->str());
  const std::string methodName(method->str());
  // The type comes first because methods are looked up on it. Both pointers are kept, so the
  // builder does not have to search by method name again.
  out.type = ComponentRegistry::Get().Find(typeName);
  if (!out.type) {
    why = "unknown component type '" + typeName + "'";
    return false;
  }
  out.method = out.type->FindMethod(methodName);
  if (!out.method) {
    why = "unknown method '" + methodName + "' of " + typeName;
    return false;
  }

  const JsonValue* arg = j.find("arg");
  // A missing argument and one of an unsupported kind both become None here; badArg tells them
  // apart. With "arg": true, given is None and badArg is set, so the binding is refused even if
  // the method takes no argument.
  ArgKind given = !arg                       ? ArgKind::None
                  : arg->isInteger() ? ArgKind::Int
                  : arg->isString()         ? ArgKind::String
                                             : ArgKind::None;
  bool badArg = arg && given == ArgKind::None;
  // The kinds must match exactly: 5 for a method that takes a string is an error and is not
  // converted to "5".
  if (badArg || given != out.method->arg) {
    why = typeName + "." + methodName + " takes " + ArgKindName(out.method->arg) + ", the binding gives " +
          (badArg ? JsonEcho(*arg) : ArgKindName(given));
    return false;
  }
  out.arg.kind = given;
  if (given == ArgKind::Int) {
    // The kind test says nothing about size, so the range is checked before narrowing to int.
    if (arg->integer() < INT_MIN || arg->integer() > INT_MAX) return Expect(why, "an int argument", *arg);
    out.arg.i = static_cast<int>(arg->integer());
  }
  if (given == ArgKind::String) out.arg.s = arg->str();
  return true;
}

bool ObjectParser::ParseList(const JsonValue& j, FieldKind element, ValueDesc& out, std::string& why) {
  if (!j.isArray()) return Expect(why, "an array", j);
  if (element == FieldKind::List) {
    why = "lists of lists cannot be written in a file";
    return false;
  }
  if (j.size() > kMaxSceneEntries) {
    why = std::to_string(j.size()) + " entries, more than the " + std::to_string(kMaxSceneEntries) + " a list may have";
    return false;
  }
  out.list.resize(j.size());
  for (size_t k = 0; k < j.size(); ++k) {
    if (!ParseValue(j[k], element, FieldKind::Int, out.list[k], why)) {
      if (!nestedFailure_) why = "element " + std::to_string(k) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace sr

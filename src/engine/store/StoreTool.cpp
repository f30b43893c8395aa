#include "engine/store/StoreTool.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/store/StoreService.h"
#include "platform/NumberText.h"

namespace sr {
namespace {

constexpr const char* kUsage =
    "usage: stagerush store [--store PATH] list\n"
    "       stagerush store [--store PATH] get KEY\n"
    "       stagerush store [--store PATH] set KEY VALUE --kind int|float|string\n"
    "  list  prints KEY<TAB>kind<TAB>value for every key, sorted by key\n"
    "        (tab, newline and backslash in keys and strings are shown as \\t, \\n, \\\\)\n"
    "  get   prints the value of KEY; an absent key prints nothing and exits 1\n"
    "  set   writes VALUE under KEY with the given kind\n"
    "  Quote keys with spaces: \"Purchase 2\". Without --store the game's own store is used.\n"
    "  While a game runs, get and list read its store and set refuses: the game owns it.\n"
    "  Exit codes: 0 done, 1 absent key or store not usable, 2 usage error or bad value.\n";

// An option that was not given stays empty, which lets CheckShape tell a missing --kind from one
// with an empty value.
struct Command {
  std::optional<std::string> store;
  std::optional<std::string> kind;
  std::vector<std::string> words;
  bool help = false;
};

int Usage(std::ostream& err, const std::string& problem) {
  err << "store: " << problem << "\n" << kUsage;
  return 2;
}

bool Parse(const std::vector<std::string>& args, Command& cmd, std::string& problem) {
  bool optionsDone = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only a leading double dash makes an option, so "-5" is a plain word and can be given to set
    // as a value. A key that starts with two dashes has to follow "--".
    if (optionsDone || a.size() < 2 || a[0] != '-' || a[1] != '-') {
      cmd.words.push_back(a);
    } else if (a == "--") {
      optionsDone = true;
    } else if (a == "--help") {
      cmd.help = true;
    } else if (a == "--store" || a == "--kind") {
      // The next argument is taken whatever it looks like: "--kind --store" gives the kind
      // "--store", which MakeValue later turns down.
      if (i + 1 >= args.size()) {
        problem = a + " needs a value";
        return false;
      }
      (a == "--store" ? cmd.store : cmd.kind) = args[++i];
      if (a == "--store" && cmd.store->empty()) {
        problem = "--store needs a file name";
        return false;
      }
    } else {
      problem = "unknown option " + a;
      return false;
    }
  }
  return true;
}

std::string FormatValue(const StoredValue& v) {
  switch (v.kind) {
    case ValueKind::Int: return std::to_string(v.i);
    case ValueKind::Float: return NumberText::Format(v.f);
    case ValueKind::String: return v.s;
  }
  return {};
}

// The backslash is escaped as well, so a real tab and the two characters \t stay distinct in the
// output and each entry keeps to one line with two tabs.
std::string Escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  // The number must use up the whole text: "12abc" stops at the a and fails, as do an empty text,
  // a leading space and a leading plus sign. from_chars ignores the locale, so the decimal sign is
  // a point everywhere.
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end;
}

// Empty when the text fits the kind; otherwise what is wrong with it.
std::string MakeValue(const std::string& kind, const std::string& text, StoredValue& value) {
  if (kind == "int") {
    int32_t i = 0;
    if (ParseNumber(text, i)) {
      value = StoredValue::OfInt(i);
      return {};
    }
    int64_t wide = 0;
    if (ParseNumber(text, wide)) return "\"" + text + "\" is outside the int range -2147483648 to 2147483647";
    return "\"" + text + "\" is not an integer";
  }
  if (kind == "float") {
    // Read as a double: a value too small for a float becomes 0 instead of an error.
    double d = 0;
    if (NumberText::Parse(text, d) == NumberText::Read::Ok && std::fabs(d) <= FLT_MAX) {
      value = StoredValue::OfFloat(static_cast<float>(d));
      return {};
    }
    return "\"" + text + "\" is not a finite float";
  }
  if (kind == "string") {
    value = StoredValue::OfString(text);
    return {};
  }
  return "unknown kind \"" + kind + "\" (int, float or string)";
}

int List(const StoreTable& table, std::ostream& out) {
  for (const auto& [key, value] : table.Sorted())
    out << Escaped(key) << '\t' << KindName(value->kind) << '\t'
        << (value->kind == ValueKind::String ? Escaped(value->s) : FormatValue(*value)) << '\n';
  return 0;
}

int Get(const StoreTable& table, const std::string& key, std::ostream& out) {
  const StoredValue* value = table.Find(key);
  if (!value) return 1;
  // Strings are printed raw here, unlike in list, so a script gets the exact value followed by one
  // newline.
  out << FormatValue(*value) << '\n';
  return 0;
}

// Relies on CheckShape having passed: words[1], words[2] and the kind are used without a test.
int Set(StoreService& store, const Command& cmd, std::ostream& err) {
  StoredValue value;
  std::string problem = MakeValue(*cmd.kind, cmd.words[2], value);
  if (!problem.empty()) return Usage(err, problem);
  store.table().Set(cmd.words[1], std::move(value));
  // The process ends after this command, so the write is retried here rather than left to a later
  // frame.
  if (store.FlushBeforeExit(2.0)) return 0;
  err << "store: cannot write to " << store.path() << " (" << store.notSavedReason() << "); nothing was changed\n";
  return 1;
}

// Empty when the words make a whole command.
std::string CheckShape(const Command& cmd) {
  if (cmd.words.empty()) return "missing command (list, get or set)";
  const std::string& verb = cmd.words[0];
  // The counts include the verb itself, so set wants 3 words and its message says 2 arguments; 0
  // marks an unknown verb.
  size_t want = verb == "list" ? 1 : verb == "get" ? 2 : verb == "set" ? 3 : 0;
  if (want == 0) return "unknown command \"" + verb + "\"";
  if (cmd.words.size() != want) return verb + " takes " + std::to_string(want - 1) + " argument(s)";
  if (verb == "set" && !cmd.kind) return "set needs --kind int|float|string";
  if (verb != "set" && cmd.kind) return "--kind belongs to set";
  return {};
}

}  // namespace

int RunStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Command cmd;
  std::string problem;
  if (!Parse(args, cmd, problem)) return Usage(err, problem);
  if (cmd.help) {
    out << kUsage;
    return 0;
  }
  problem = CheckShape(cmd);
  if (problem.empty() && cmd.words[0] == "set") {
    StoredValue unused;
    problem = MakeValue(*cmd.kind, cmd.words[2], unused);  // before the file is touched
  }
  if (!problem.empty()) return Usage(err, problem);

  StoreService store;
  // Another program may be in the middle of a write, or another store tool hold the store.
  store.SetWriteWait(2000);
  store.SetLockWait(2000);
  std::string report;
  const std::string path = cmd.store.value_or(DefaultStorePath());
  const bool writing = cmd.words[0] == "set";
  // Open has already logged why; the tool adds only its verdict.
  if (!store.Open(path, report, writing ? StoreAccess::Write : StoreAccess::Read)) {
    if (store.inUse()) err << "store: " << store.inUseBy() << "; nothing was changed\n";
    else err << "store: cannot use the store at " << path << "\n";
    return 1;
  }
  const std::string& verb = cmd.words[0];
  if (verb == "list") return List(store.table(), out);
  if (verb == "get") return Get(store.table(), cmd.words[1], out);
  return Set(store, cmd, err);
}

}  // namespace sr

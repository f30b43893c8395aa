/*
 * Reads the build list from JSON and checks each entry before handing any over. Entries gather in
 * a local list that replaces the caller's only once all have passed, so a failure leaves the old
 * list in place.
 */
#include "engine/scenefile/BuildList.h"

#include "engine/scenefile/JsonFile.h"

namespace sr {

bool ReadBuildList(const std::string& path, std::vector<BuildEntry>& out, std::string& error) {
  JsonDocument doc;
  if (!ReadJsonFile(path, doc, error)) return false;
  const JsonValue* scenes = doc.root().find("scenes");
  if (!doc.root().isObject() || !scenes || !scenes->isArray()) {
    error = path + ": not a build list (expected {\"scenes\": [...]})";
    return false;
  }
  std::vector<BuildEntry> list;
  for (size_t k = 0; k < scenes->size(); ++k) {
    const JsonValue& e = (*scenes)[k];
    const JsonValue* index = e.find("index");
    const JsonValue* name = e.find("name");
    const JsonValue* file = e.find("file");
    if (!index || !index->isInteger() || !name || !name->isString() || !file || !file->isString()) {
      error = path + ": entry " + std::to_string(k) + " needs an integer index, a name and a file";
      return false;
    }
    BuildEntry b{static_cast<int>(index->integer()), std::string(name->str()), std::string(file->str())};
    // An entry's index must equal its position, so that a build index can subscript the list
    // directly: a third entry must say 2. Comparing the uncast value also refuses numbers that the
    // int cast would have changed.
    if (index->integer() != static_cast<int64_t>(k)) {
      error = path + ": scene '" + b.name + "' has index " + std::to_string(index->integer()) + ", expected " +
              std::to_string(k);
      return false;
    }
    list.push_back(std::move(b));
  }
  out = std::move(list);
  return true;
}

}  // namespace sr

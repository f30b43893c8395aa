#pragma once
// A template (prefab): the description of an object tree that can be copied into the scene.
// Set from a scene file as "template:car1" or "@Path/To/Object"; copied with Scenes::Instantiate.
#include <memory>
#include <string>

namespace sr {

struct ObjectDesc;  // the engine's parsed form of a scene-file object

class Template {
 public:
  Template() = default;
  Template(std::string name, std::shared_ptr<const ObjectDesc> desc)
      : name_(std::move(name)), desc_(std::move(desc)) {}
  const std::string& name() const { return name_; }
  explicit operator bool() const { return desc_ != nullptr; }
  const std::shared_ptr<const ObjectDesc>& desc() const { return desc_; }

 private:
  std::string name_;
  std::shared_ptr<const ObjectDesc> desc_;
};

}  // namespace sr

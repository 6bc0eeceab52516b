#pragma once
// Scenes and templates are plain builder functions registered by name, once,
// at start-up (RegisterScreens / RegisterTemplates); never self-registering.
#include <functional>
#include <map>
#include <string>
#include <vector>

class GameObject;

class SceneRegistry {
 public:
  using Builder = std::function<void()>;
  void Add(const std::string& name, Builder build) { m_scenes[name] = std::move(build); }
  const Builder* Find(const std::string& name) const {
    auto it = m_scenes.find(name);
    return it == m_scenes.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : m_scenes) out.push_back(k);
    return out;
  }

 private:
  std::map<std::string, Builder> m_scenes;
};

class TemplateRegistry {
 public:
  // Builds the template's objects under `parent` (nullptr: a root object) and
  // returns the template's root.
  using Builder = std::function<GameObject*(GameObject* parent)>;
  void Add(const std::string& name, Builder build) { m_templates[name] = std::move(build); }
  const Builder* Find(const std::string& name) const {
    auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Builder> m_templates;
};

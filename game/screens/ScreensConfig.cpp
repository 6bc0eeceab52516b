/*
 * Reads the screens' colours, button numbers, store link and invitation text from a JSON file,
 * refusing fields that are missing, mistyped, out of range or unknown. Current loads the file on
 * first use, Parse checks it section by section into a copy, and ParseColor turns each colour
 * string into channels. Two tables list the fixed fields, while the pack colours required follow
 * from PackInfo::All. The first problem found ends the parse. A loaded configuration is kept until
 * the program ends, so later edits to the file are not picked up.
 */
#include "game/screens/ScreensConfig.h"

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Assets.h"
#include "engine/ConfigFile.h"
#include "engine/JsonExcerpt.h"

namespace {
using nlohmann::json;

// Ties a key under "colors" to the field it fills; Parse requires each row's key in the file.
struct Named {
  const char* name;
  Color ScreensConfig::*member;
};

const Named kColors[] = {
    {"sky", &ScreensConfig::sky},
    {"text", &ScreensConfig::text},
    {"panelText", &ScreensConfig::panelText},
    {"play", &ScreensConfig::play},
    {"continue", &ScreensConfig::continueTint},
    {"toggle", &ScreensConfig::toggle},
    {"home", &ScreensConfig::home},
    {"close", &ScreensConfig::close},
    {"levelPassed", &ScreensConfig::levelPassed},
    {"levelOpen", &ScreensConfig::levelOpen},
    {"levelLocked", &ScreensConfig::levelLocked},
    {"overlay", &ScreensConfig::overlay},
};

// Like Named, for a number under "buttons"; min and max are themselves allowed values.
struct NamedNumber {
  const char* name;
  float ScreensConfig::*member;
  float min, max;
};

const NamedNumber kButtonNumbers[] = {
    {"hoverLighten", &ScreensConfig::hoverLighten, 0, 1},
    {"hoverScale", &ScreensConfig::hoverScale, 0.5f, 2},
    {"pressShade", &ScreensConfig::pressShade, 0, 1},
    {"pressScale", &ScreensConfig::pressScale, 0.5f, 2},
};

// Shortens a limit for error messages: 0.5 arrives as "0.500000" and leaves as "0.5", while 2
// arrives as "2.000000" and loses its zeros, then the point. The point stops the trimming, so a 10
// would keep its own zero.
std::string Number(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // tolower is undefined for negative values other than EOF, which a plain char may hold, hence
  // the cast to unsigned char.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

bool ScreensConfig::ParseColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float parts[4] = {0, 0, 0, 1};
  // Each channel takes two digits, and the length check above keeps i + 1 inside the text.
  // "#7A3B22" gives 122/255, 59/255 and 34/255, and alpha keeps its preset 1.
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    parts[k] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

bool ScreensConfig::Parse(std::string_view jsonText, const std::string& fileName, ScreensConfig& config,
                          std::string& error) {
  json root;
  if (!ConfigFile::ParseObject(jsonText, fileName, "screen settings", root, error)) return false;
  auto fail = [&](const std::string& why) {
    error = fileName + ": " + why;
    return false;
  };
  for (const auto& [key, value] : root.items())
    if (key != "colors" && key != "buttons" && key != "storePage" && key != "invite")
      return fail("field \"" + key + "\" is not a screens setting");
  // Values are gathered in a copy, so any failure below leaves the caller's config untouched.
  ScreensConfig result = config;
  auto colors = root.find("colors");
  if (colors == root.end() || !colors->is_object()) return fail("field \"colors\" must be an object of colours");
  std::set<std::string> known;
  // `whatFor` follows "is missing" where the name alone does not say what the colour is for.
  auto readColor = [&](const std::string& name, Color& out, const std::string& whatFor) {
    known.insert(name);
    const std::string field = "field \"colors." + name + "\"";
    auto v = colors->find(name);
    if (v == colors->end()) return fail(field + " is missing" + whatFor);
    if (!v->is_string() || !ParseColor(v->get<std::string>(), out))
      return fail(field + " must be a colour like \"#7A3B22\" (got " + JsonExcerpt(*v) + ")");
    return true;
  };
  for (const Named& c : kColors)
    if (!readColor(c.name, result.*(c.member), "")) return false;
  // Packs may share a colour name: it is then read again with the same result, and known still
  // holds it once.
  for (const PackInfo& pack : PackInfo::All())
    if (!readColor(pack.color, result.packColors[pack.color], " (the card of pack \"" + std::string(pack.key) + "\")"))
      return false;
  // Runs after both loops above, because only then does known hold the fixed names and the packs'
  // names.
  for (const auto& [key, value] : colors->items())
    if (!known.count(key)) return fail("field \"colors." + key + "\" is not a colour of the screens");
  auto buttons = root.find("buttons");
  if (buttons == root.end() || !buttons->is_object()) return fail("field \"buttons\" must be an object of numbers");
  // Emptied so that a colour's name is not accepted as a button setting.
  known.clear();
  for (const NamedNumber& n : kButtonNumbers) {
    known.insert(n.name);
    const std::string field = "field \"buttons." + std::string(n.name) + "\"";
    auto v = buttons->find(n.name);
    if (v == buttons->end()) return fail(field + " is missing");
    // The type test comes first because get<double> throws on a value such as a string.
    if (!v->is_number() || v->get<double>() < n.min || v->get<double>() > n.max)
      return fail(field + " must be a number from " + Number(n.min) + " to " + Number(n.max) + " (got " +
                  JsonExcerpt(*v) + ")");
    result.*(n.member) = v->get<float>();
  }
  for (const auto& [key, value] : buttons->items())
    if (!known.count(key)) return fail("field \"buttons." + key + "\" is not a setting of the buttons");
  auto page = root.find("storePage");
  if (page == root.end()) return fail("field \"storePage\" is missing");
  if (!page->is_string() || page->get<std::string>().empty())
    return fail("field \"storePage\" must be a link (got " + JsonExcerpt(*page) + ")");
  result.storePage = page->get<std::string>();
  auto invite = root.find("invite");
  if (invite == root.end()) return fail("field \"invite\" is missing");
  if (!invite->is_string() || invite->get<std::string>().empty())
    return fail("field \"invite\" must be the invitation's text (got " + JsonExcerpt(*invite) + ")");
  result.invite = invite->get<std::string>();
  config = std::move(result);
  return true;
}

Color ScreensConfig::PackColor(const PackInfo& pack) const {
  auto it = packColors.find(pack.color);
  // A colour name that was never loaded falls back to opaque white.
  return it != packColors.end() ? it->second : Color{1, 1, 1, 1};
}

const ScreensConfig& ScreensConfig::Current() {
  static std::unique_ptr<ScreensConfig> loaded;
  if (!loaded) {
    const std::string path = Assets::ConfigPath(kFile);
    ScreensConfig config;
    std::string error;
    std::string text;
    // The prefix of path, colon and space is cut off because AssetError receives the path
    // separately. Messages must therefore start with it, as those built by fail do.
    if (!ConfigFile::Read(path, text, error) || !Parse(text, path, config, error))
      throw AssetError(path, error.substr(path.size() + 2));
    // Reached only after a successful parse: a failed load leaves the pointer empty, so the next
    // call tries again.
    loaded = std::make_unique<ScreensConfig>(std::move(config));
  }
  return *loaded;
}

/*
 * Holds the link rules that openers share and the pointer to the registered one. ValidateUrl
 * returns the first reason that applies, and its later checks rely on the earlier ones. WebPageFor
 * rewrites only market links, whatever their letter case, and Current falls back to an opener
 * without a program.
 */
#include "platform/link/LinkOpener.h"

#include <cctype>
#include <string_view>

#include "engine/Log.h"
#include "platform/link/DesktopLinkOpener.h"

namespace {

LinkOpener* g_current = nullptr;

std::string InertProgram() {
  Log::Warn("open link: no link opener registered; links are only logged");
  return {};
}

}  // namespace

std::string LinkOpener::ValidateUrl(const std::string& url) {
  if (url.empty()) return "empty link";
  if (url.size() > kMaxUrlLength) return "link longer than " + std::to_string(kMaxUrlLength) + " characters";
  for (unsigned char c : url) {
    // Bytes from 0x80 up pass, so unescaped UTF-8 text is accepted.
    if (c <= 0x20 || c == 0x7f) return "link holds a space or control character";
  }
  size_t colon = url.find(':');
  if (colon == std::string::npos) return "link has no scheme";
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "market" && scheme != "http" && scheme != "https")
    return "scheme \"" + scheme + "\" is not one of market, http, https";
  // colon + 1 is at most url.size(), so compare doesn't throw even for "http:"; a match makes
  // colon + 3 a valid start below.
  if (url.compare(colon + 1, 2, "//") != 0) return "link must start with " + scheme + "://";
  const std::string rest = url.substr(colon + 3);
  const std::string host = rest.substr(0, rest.find_first_of("/?#"));
  if (scheme == "market" ? rest.empty() : host.empty()) return "link has nothing after " + scheme + "://";
  return {};
}

std::string LinkOpener::WebPageFor(const std::string& url) {
  constexpr std::string_view kMarket = "market://";
  if (url.size() < kMarket.size()) return url;
  std::string scheme = url.substr(0, kMarket.size());
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != kMarket) return url;
  const std::string rest = url.substr(kMarket.size());
  const bool details = rest.rfind("details", 0) == 0;
  return std::string("https://play.google.com/store/") + (details ? "apps/" : "") + rest;
}

std::string LinkOpener::ForLog(const std::string& url) {
  std::string out;
  for (unsigned char c : url.substr(0, 200)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  if (url.size() > 200) out += "...";
  return out;
}

LinkOpener& LinkOpener::Current() {
  if (g_current) return *g_current;
  // The arguments are evaluated once, when the static is first built, so the warning isn't
  // repeated; the empty program keeps Open from spawning anything.
  static DesktopLinkOpener inert(InertProgram(), "the game has no link opener");
  return inert;
}

void LinkOpener::SetCurrent(LinkOpener* opener) { g_current = opener; }

void LinkOpener::Unregister(const LinkOpener* opener) {
  if (g_current == opener) g_current = nullptr;
}

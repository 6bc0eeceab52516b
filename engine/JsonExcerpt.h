#pragma once
// A JSON value as an error message quotes it: its JSON text, cut to
// `maxChars` with "..." at the end. Safe on any value a reader may meet:
// bytes that are not UTF-8 (a command-line text) come out as U+FFFD, and a
// value nested a million deep costs no more stack than the excerpt is long.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars = 40);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifndef WINGLOFT_VERSION
#error "WINGLOFT_VERSION is set by the build"
#endif

namespace cli {

// Turns the arguments into calls of the apply functions in an option table, and builds the help
// lines, the version text and the usage error. FindHelpOrVersion is meant to run before Parse,
// which treats an option without an apply function as an error. It stops at "--", since what
// follows is operands. Parse and OptionLines work from the same kind of table, so one entry serves
// both scanning and help.
Early FindHelpOrVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--") == 0) break;
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) return Early::Help;
    if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-V") == 0) return Early::Version;
  }
  return Early::None;
}

// Options are applied as they are met, so a failure further on leaves the earlier ones in effect;
// operands are appended only once all options have succeeded.
bool Parse(int argc, char** argv, std::span<const Option> options,
           std::vector<std::string>* operands, std::string* error) {
  // getopt_long over the table. The leading ':' tells a missing value from an unknown option;
  // options may follow the operands (GNU permutation) up to "--".
  std::string shortOptions = ":";
  std::vector<struct option> longOptions;
  for (size_t i = 0; i < options.size(); ++i) {
    const Option& o = options[i];
    const int hasArg = o.valueName ? required_argument : no_argument;
    // Values from 256 up cannot collide with a short option's letter and carry the table index:
    // entry 2 comes back as 258.
    longOptions.push_back({o.longName, hasArg, nullptr, 256 + static_cast<int>(i)});
    if (o.shortName) {
      shortOptions += o.shortName;
      // A colon after a letter means it takes a value: -v without one and -o with one give ":vo:".
      if (o.valueName) shortOptions += ':';
    }
  }
  // getopt_long finds the end of the array by this all-zero entry.
  longOptions.push_back({nullptr, 0, nullptr, 0});
  // Stops getopt_long from printing its own messages; the caller gets them through `error`.
  opterr = 0;
  optind = 0;  // restarts the scan (GNU), so parsing twice in one process works
  for (;;) {
    const int c = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
    if (c == -1) break;
    const char* given = argv[optind - 1];
    if (c == '?') {
      *error = optopt ? std::string("unknown option -") + static_cast<char>(optopt)
                      : std::string("unknown option ") + given;
      return false;
    }
    if (c == ':') {
      *error = std::string("option ") + given + " needs a value";
      return false;
    }
    const Option* o = nullptr;
    if (c >= 256) {
      o = &options[c - 256];
    } else {
      for (const Option& candidate : options)
        if (candidate.shortName == c) o = &candidate;
    }
    if (!o) {
      *error = std::string("unknown option ") + given;
      return false;
    }
    // --help and --version have no action here: FindHelpOrVersion takes them whole, so only
    // an abbreviation of theirs gets this far.
    if (!o->apply) {
      *error = std::string("write ") + given + " in full, as --" + o->longName;
      return false;
    }
    if (!o->apply(o->valueName ? optarg : nullptr, error)) return false;
  }
  // By default getopt_long has moved the operands behind the options by now, so the rest of argv
  // from optind is operands.
  for (int i = optind; i < argc; ++i) operands->emplace_back(argv[i]);
  return true;
}

// Works in two passes, because the widest head must be known before any line is padded. With "-o,
// --out=FILE" (14) as the widest, "    --all" (9) gets 14 - 9 + 2 = 7 spaces.
std::string OptionLines(std::span<const Option> options) {
  std::vector<std::string> heads;
  size_t width = 0;
  for (const Option& o : options) {
    std::string head = o.shortName ? std::string("-") + o.shortName + ", " : "    ";
    head += std::string("--") + o.longName;
    if (o.valueName) head += std::string("=") + o.valueName;
    width = std::max(width, head.size());
    heads.push_back(std::move(head));
  }
  std::string out;
  for (size_t i = 0; i < options.size(); ++i) {
    std::string line = "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ');
    // Help texts may hold several lines; the following ones line up under the first.
    for (const char* p = options[i].help; *p; ++p) {
      line += *p;
      // The 4 is the indent of two plus the gap of two around the heads.
      if (*p == '\n') line += std::string(width + 4, ' ');
    }
    out += line + "\n";
  }
  return out;
}

std::string VersionText(const char* program) {
  return std::string(program) + " (Wingloft) " + WINGLOFT_VERSION +
         "\n"
         "Copyright (C) 2026-2027 The Wingloft developers\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// `usage` must end in its own newline, as "Try" follows it directly. The function does not exit;
// it returns the status for the caller to use.
int UsageError(const char* program, const char* usage, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n%sTry '%s --help' for more information.\n", program,
               message.c_str(), usage, program);
  return kExitUsage;
}

}  // namespace cli

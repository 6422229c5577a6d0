// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line conventions both programs share: GNU-style options from one table (the
// help text is made from it too), --help and --version acted on before anything else, "--"
// ending the options, usage errors on standard error with exit status 2.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace cli {

constexpr int kExitUsage = 2;

struct Option {
  const char* longName;   // without the dashes
  char shortName;         // 0 for none
  const char* valueName;  // nullptr for an option without a value
  const char* help;
  // Takes the value (nullptr when the option has none); false with a message refuses it.
  std::function<bool(const char* value, std::string* error)> apply;
};

enum class Early { None, Help, Version };

// --help (-h) or --version (-V) anywhere before "--": the first one found wins over every
// other argument, even a wrong one.
Early FindHelpOrVersion(int argc, char** argv);

// Parses the options of the table in order, collecting the operands ("-" is one). False with
// a message on an unknown option, a missing value, or a value the option refuses.
bool Parse(int argc, char** argv, std::span<const Option> options,
           std::vector<std::string>* operands, std::string* error);

// The table as help lines: "  -o, --output=FILE  text", aligned.
std::string OptionLines(std::span<const Option> options);

// "PROGRAM (Wingloft) VERSION" and the licence notice.
std::string VersionText(const char* program);

// Prints "PROGRAM: MESSAGE", the usage lines and the --help hint on standard error; returns
// kExitUsage.
int UsageError(const char* program, const char* usage, const std::string& message);

}  // namespace cli

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails on any include or library link that goes up: a file in one folder may include its own
# folder's headers and those of folders in lower layers, never a folder of its own layer or of
# one above; a folder's library targets link only libraries of lower layers.
#   check_layers.sh ROOT           check the tree at ROOT
#   check_layers.sh --rules        print what each folder may include
# Folders not listed (tests/, bench/, fuzz/, scripts/) are not checked.
set -euo pipefail

# The layer order, top first. This is the only place it is written.
layers=(
  "app assets/generator"
  "export"
  "view workshop paint"
  "flight"
  "aircraft"
  "common assets"
  "shell"
)

declare -A layer_of=()
folders=()
for i in "${!layers[@]}"; do
  for f in ${layers[$i]}; do
    layer_of[$f]=$i
    folders+=("$f")
  done
done

# The listed folder a path lies in (the longest match, so assets/generator before assets).
folder_of() {
  local path=$1 best=""
  for f in "${folders[@]}"; do
    if [[ $path == "$f"/* && ${#f} -gt ${#best} ]]; then best=$f; fi
  done
  printf '%s' "$best"
}

if [[ ${1:-} == --rules ]]; then
  for i in "${!layers[@]}"; do
    below=""
    for ((j = i + 1; j < ${#layers[@]}; ++j)); do below+=" ${layers[$j]}"; done
    for f in ${layers[$i]}; do echo "$f/ may include: $f/${below:+ }${below# }"; done
  done
  exit 0
fi

root=${1:?usage: check_layers.sh ROOT | --rules}
cd "$root"
violations=0
for f in "${folders[@]}"; do
  [[ -d $f ]] || continue
  while IFS= read -r -d '' file; do
    from=$(folder_of "$file")
    [[ $from == "$f" ]] || continue  # a deeper folder's file is checked as that folder's
    n=0
    while IFS= read -r line; do
      n=$((n + 1))
      [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
      target=${BASH_REMATCH[1]}
      to=$(folder_of "$target")
      [[ -n $to && $to != "$from" ]] || continue
      if ((layer_of[$to] <= layer_of[$from])); then
        if ((layer_of[$to] == layer_of[$from])); then why="beside"; else why="above"; fi
        echo "$file:$n: includes $target ($to/ is $why $from/)"
        violations=$((violations + 1))
      fi
    done <"$file"
  done < <(find "$f" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) -print0 | sort -z)
done

# Library links: each target belongs to the folder whose CMakeLists.txt adds it (the top-level
# one's to app/); a target_link_libraries call may name targets of lower layers only.
cmake_files=()
[[ -f CMakeLists.txt ]] && cmake_files+=(CMakeLists.txt)
for f in "${folders[@]}"; do
  [[ -d $f ]] && while IFS= read -r -d '' c; do cmake_files+=("$c"); done \
    < <(find "$f" -name CMakeLists.txt -print0 | sort -z)
done
# One command per line, comments dropped: "file<TAB>command(args...)".
commands=$(for c in "${cmake_files[@]}"; do
  awk -v file="$c" '{ sub(/#.*/, ""); text = text " " $0 }
    END { gsub(/[ \t]+/, " ", text); n = split(text, parts, ")");
          for (i = 1; i <= n; ++i) if (parts[i] ~ /\(/) print file "\t" parts[i] ")" }' "$c"
done)
declare -A target_folder=()
while IFS=$'\t' read -r file cmd; do
  [[ $cmd =~ ^\ *(add_library|add_executable)\(\ *([A-Za-z0-9_.+-]+) ]] || continue
  owner=$(folder_of "$file")
  target_folder[${BASH_REMATCH[2]}]=${owner:-app}
done <<<"$commands"
while IFS=$'\t' read -r file cmd; do
  [[ $cmd =~ ^\ *target_link_libraries\(\ *([A-Za-z0-9_.+-]+)(.*)\)$ ]] || continue
  target=${BASH_REMATCH[1]}
  from=${target_folder[$target]:-}
  [[ -n $from ]] || continue
  for lib in ${BASH_REMATCH[2]}; do
    to=${target_folder[$lib]:-}
    [[ -n $to && $to != "$from" ]] || continue
    if ((layer_of[$to] <= layer_of[$from])); then
      if ((layer_of[$to] == layer_of[$from])); then why="beside"; else why="above"; fi
      echo "$file: $target links $lib ($to/ is $why $from/)"
      violations=$((violations + 1))
    fi
  done
done <<<"$commands"

if ((violations)); then
  echo "$violations include(s) or link(s) against the layer order"
  exit 1
fi
echo "includes and links go downward only (${#folders[@]} folders in ${#layers[@]} layers)"

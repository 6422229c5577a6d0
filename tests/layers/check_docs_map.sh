#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The folder map (docs/architecture.md) matches the tree: every top-level folder and every
# folder of the layer order has its entry, and every folder the map names exists.
#   check_docs_map.sh ROOT
set -euo pipefail
root=${1:?usage: check_docs_map.sh ROOT}
here=$(cd "$(dirname "$0")" && pwd)
map="$root/docs/architecture.md"
[[ -f $map ]] || { echo "no $map"; exit 1; }
missing=0

# Top-level folders of the tree (hidden ones and build trees aside).
for dir in "$root"/*/; do
  name=$(basename "$dir")
  [[ $name == build* ]] && continue
  if ! grep -qF "\`$name/\`" "$map"; then
    echo "$name/ has no entry in docs/architecture.md"
    missing=$((missing + 1))
  fi
done
# Every folder of the layer order, in the picture of the layers.
while read -r folder _; do
  if ! grep -qE "^ +.*\b${folder%/}/" "$map"; then
    echo "$folder is not in the picture of the layers"
    missing=$((missing + 1))
  fi
done < <(bash "$here/check_layers.sh" --rules)
# Every folder a heading names exists.
while read -r named; do
  for part in ${named//, / }; do
    part=${part//\`/}
    if [[ ! -d $root/$part ]]; then
      echo "docs/architecture.md names $part, which is not in the tree"
      missing=$((missing + 1))
    fi
  done
done < <(sed -n 's/^### //p' "$map")

((missing == 0)) || exit 1
echo "docs/architecture.md matches the tree"
